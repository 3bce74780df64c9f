// What the scripts need from modules that are installed from outside the story
// core: the game modes above (conversation, lance, mecha choice), the story modules
// that are still to come (arch enemies, plots), and world routines that
// are not built yet. Each is a hook that its provider installs at start-up; an empty
// hook gives the neutral answer (nil, false, 0, the text unchanged) and an action
// hook that is missing makes the command report itself unavailable, so a script
// never stops on a missing service.
//
// The questions are asked as svc::NAME (...): when the module that answers one is
// built (in this layer or below), calling it directly replaces the hook.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct StoryServices {
    // ---- Story modules: arch enemies, plots ----
    std::function<bool(GEAR*, GEAR*)> ISARCHENEMY; // adventure, gear
    std::function<bool(GEAR*, GEAR*)> ISARCHALLY;
    std::function<std::string(GAMEBOARD*, GEAR*)> SCENEDESC;
    std::function<std::string(GEAR*, GEAR*, int, GAMEBOARD*)> ELEMENTNAME;
    std::function<int32_t(GEAR*, GEAR*, int, GAMEBOARD*)> ELEMENTLOCATION;

    // ---- Game modes and the conversation loop ----
    std::function<void(GAMEBOARD*, int32_t)> FORCEINTERACT; // a "!TALK" request
    std::function<void(GAMEBOARD*)> CHECKMECHAEQUIPPED;
    std::function<void(GAMEBOARD*, GEAR*)> REMOVELANCEMATE;
};

// The one set of installed services.
StoryServices& story_services();

namespace svc {

bool ISARCHENEMY(GEAR* ADV, GEAR* NPC);
bool ISARCHALLY(GEAR* ADV, GEAR* NPC);
std::string SCENEDESC(GAMEBOARD* GB, GEAR* SCENE);
// Empty when no plot module is installed (the caller keeps its own fallback text).
std::string ELEMENTNAME(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB);
int32_t ELEMENTLOCATION(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB);
} // namespace svc

} // namespace zk
