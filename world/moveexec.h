// Move orders turned into timed steps on the game clock: setting up an order, carrying
// out a step when it falls due (with crashes and falls), and delaying a gear's turn.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

constexpr int16_t EMR_CRASH = -1;
constexpr int16_t EMR_BLOCKED = -2;

void PREPACTION(GAMEBOARD* GB, GEAR* MEK, int ACTION);
int16_t ENACTMOVEMENT(GAMEBOARD* GB, GEAR* MEK);
void CRASH(GAMEBOARD* GB, GEAR* MEK);
void WAITAMINUTE(GAMEBOARD* GB, GEAR* MEK, int32_t D);
void WAITAMINUTE_PART(GAMEBOARD* GB, GEAR* MEK, int32_t D);
bool CHECK_WAITAMINUTE_PART(GAMEBOARD* GB, GEAR* MEK);
int32_t TEAMTV(GEAR* MLIST, int TEAM);
int16_t CRASHTARGET(int A0, int A1, int ORDER);

// A gear has left the map: "NU" + its team and "TD" + its board number are queued, the
// same in every build.
void queue_gear_left_map(GAMEBOARD* GB, GEAR* MEK);

// A due step carried out by the world, with or without a screen: ENACTMOVEMENT, then
// the sight update after a step on the map, or the "Left" report and the unit triggers
// after a step off it, or the report of a crash.
MoveReport enact_due_move(GAMEBOARD* GB, GEAR* MEK);
// enact_due_move, then the installed front end shows it (PROCESSMOVEMENT); true when
// the screen needs a repaint.
bool carry_out_move(GAMEBOARD* GB, GEAR* MEK);

} // namespace zk
