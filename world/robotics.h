// Robot building: the Robotics skill turns a heap of parts into a robot companion. Its
// statistics come from the builder's skill and the worth of the parts; a good enough
// build becomes a sentient character. The robot gets a body, skills, the weapons it
// could mount, extra limbs and a unique generated name.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

constexpr int NUM_ROBOT_SKILL = 11;
constexpr int NUMLETTER = 30;
constexpr int16_t NAS_ROBOTICS = 38;
// The skills a new robot's ranks are announced in (index 0 unused).
constexpr int16_t ROBOT_SKILL[NUM_ROBOT_SKILL + 1] = {0,  11, 12, 15, 16, 18,
                                                      20, 23, 25, 29, 31, 32};
// The letters of robot names: C, P, D and R come up twice as often.
inline constexpr const char* LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZCPDR";

// Builds a robot from the sibling list INGREDIENTS. The new robot is not placed
// anywhere; nil when nothing viable came of it. From the call on the list belongs to
// this routine (the weapons built in become the robot's, the rest is freed), except
// when PC is not a live gear with a pilot: then nothing happens at all.
GEAR* USEROBOTICS(GAMEBOARD* GB, GEAR* PC, GEAR* INGREDIENTS);

} // namespace zk
