// What the world asks of the story layer about people: how well two characters get on,
// whether one is attracted to another, what a character could tell about the place,
// how a character words a line, and a fresh character identifier. The story layer
// installs these at start-up; an empty hook is neutral (every pair gets on at 0, nobody
// attracts anybody, nothing is known, a line is said as written, no identifier: 0).
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct StoryHooks {
    std::function<int(GEAR* PC, GEAR* NPC)> PERSONALITYCOMPATABILITY;
    std::function<bool(GEAR* A, GEAR* B)> ISSEXY;
    // The rumours NPC could tell (PC may be nil); the caller frees the list.
    std::function<SATT*(GAMEBOARD* GB, GEAR* PC, GEAR* NPC)> CREATERUMORLIST;
    std::function<std::string(const std::string& MSG, GEAR* NPC)> FORMATCHATSTRINGBYGENDER;
    std::function<int32_t(GAMEBOARD* GB, GEAR* ADVENTURE)> NEWCID;
};

StoryHooks& story_hooks();

} // namespace zk
