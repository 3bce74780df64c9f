// The AI's equipment choices: the best move mode, a mecha's form (fastest, or a heavy
// one for a fight) and the jettisoning of spent parts; and the services of the layers
// above that the AI calls for transformation, purging and reloading.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <functional>

namespace zk {

// Percent chance, by mecha form GS_BATTROID..GS_GROUNDCAR, that the heavy-form choice
// takes a mode giving that form.
extern const int16_t FORMVOLUME[9];

// Installed at start-up by the game modes (transformation, purging, ammunition). Until
// then a gear never transforms, purges or reloads.
struct AiServices {
    std::function<bool(GEAR* MEK, bool FLAG)> CHECKCONVERSIONSYSTEM;
    std::function<void(GAMEBOARD* GB, GEAR* MEK, int16_t N)> DOTRANSFORMATION;
    std::function<void(GAMEBOARD* GB, GEAR* MEK, int16_t N)> DOPURGEPARTS;
    std::function<bool(GEAR* WEAPON)> NEEDAMMO;
    std::function<bool(GAMEBOARD* GB, GEAR* USER, GEAR* WEAPON)> RELOADAMMO;
};
void install_ai_services(AiServices services);
const AiServices& ai_services();

// Reloads the part first when it takes ammunition.
void ai_reload_if_needed(GAMEBOARD* GB, GEAR* MEK, GEAR* PART);

void SELECTMOVEMODE(GEAR* MEK, GAMEBOARD* GB);
void SELECTFASTESTFORMMODE(GEAR* MEK, GAMEBOARD* GB);
void SELECTHEAVYFORMMODE(GEAR* MEK, GAMEBOARD* GB);
void SELECTPURGEPARTSMODE(GEAR* MEK, GAMEBOARD* GB);

} // namespace zk
