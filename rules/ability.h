// The character model's moving parts: a bare character's body, resizing after a Body
// change, morale, reputation, stamina and mental points, the mapping range of a
// master and the one-line description of a mecha.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <string>

namespace zk {

void EXPANDCHARACTER(GEAR* PC);
void RESIZECHARACTER(GEAR* PC);
int16_t MAPPINGRANGE(GEAR* MEK, int SCALE);
void ADDMORALEDMG(GEAR* PC, int M);
void ADDREPUTATION(GEAR* PC, int R, int V);
void ADDSTAMINADOWN(GEAR* PC, int STRAIN);
void ADDMENTALDOWN(GEAR* PC, int STRAIN);
int16_t CURRENTSTAMINA(GEAR* MASTER);
int16_t CURRENTMENTAL(GEAR* MASTER);
std::string MECHADESCRIPTION(GEAR* MEK);
std::string MSG_MASSMETER(GEAR* PC);

} // namespace zk
