// What the world asks of the story layer about people: how well two characters get on,
// and how a character words a line. The story layer installs these at start-up; an
// empty hook is neutral (every pair gets on at 0, a line is said as written).
#pragma once

#include "core/gears.h"

#include <functional>
#include <string>

namespace zk {

struct StoryHooks {
    std::function<int(GEAR* PC, GEAR* NPC)> PERSONALITYCOMPATABILITY;
    std::function<std::string(const std::string& MSG, GEAR* NPC)> FORMATCHATSTRINGBYGENDER;
};

StoryHooks& story_hooks();

} // namespace zk
