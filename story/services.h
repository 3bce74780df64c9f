// What the scripts need from modules that are installed from outside the story
// core: the game modes above (conversation, lance, mecha choice), the story modules
// that are still to come (reactions, factions, plots, chat), and a few world and rule
// routines that are not built yet. Each is a hook that its provider installs at start-up; an empty
// hook gives the neutral answer (nil, false, 0, the text unchanged) and an action
// hook that is missing makes the command report itself unavailable, so a script
// never stops on a missing service.
//
// Call them as svc::NAME (...): when the real routine arrives below the story layer,
// dropping the prefix and including its header is the whole change.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct StoryServices {
    // ---- World: board identifiers, team counts, explosions, scene player, timing ----
    std::function<GEAR*(GAMEBOARD*, int32_t)> LOCATEMEKBYUID;
    std::function<int(GAMEBOARD*, int32_t)> NUMACTIVEMASTERS;
    std::function<int(GAMEBOARD*, int32_t)> NUMOPERATIONALMASTERS;
    std::function<int(GAMEBOARD*, int32_t, int)> TEAMSKILL;
    std::function<void(GAMEBOARD*)> RANDOMEXPLOSION;
    std::function<void(int16_t)> SET_SCRIPT_GATE_TO_SEEK;
    std::function<void(GAMEBOARD*, GEAR*, int32_t)> WAITAMINUTE;

    // ---- Rules: the drain of maximum hit points after a mental shock ----
    // True when the drain changed the gear; the message to show is written to msg.
    std::function<bool(GAMEBOARD*, GEAR*, int, std::string&)> CHECK_DRAINMAXHP;

    // ---- Story modules: reactions, factions, arch enemies, plots, chat ----
    std::function<int(GEAR*, GEAR*, GEAR*)> REACTIONSCORE; // scene, PC, NPC
    std::function<bool(GEAR*, GEAR*)> ISSEXY;
    std::function<GEAR*(GEAR*, int32_t)> SEEKFACTION; // scene, faction identifier
    std::function<bool(GEAR*)> FACTIONISINACTIVE;
    std::function<bool(GEAR*, GEAR*)> ISARCHENEMY; // adventure, gear
    std::function<bool(GEAR*, GEAR*)> ISARCHALLY;
    std::function<std::string(GAMEBOARD*, GEAR*)> SCENEDESC;
    std::function<std::string(GEAR*, GEAR*, int, GAMEBOARD*)> ELEMENTNAME;
    std::function<int32_t(GEAR*, GEAR*, int, GAMEBOARD*)> ELEMENTLOCATION;
    std::function<std::string(const std::string&, GEAR*)> FORMATCHATSTRINGBYGENDER;
    std::function<std::string(GEAR*)> IDLECHATTER;

    // ---- Game modes and the conversation loop ----
    std::function<void(GAMEBOARD*, int32_t)> FORCEINTERACT; // a "!TALK" request
    std::function<void(GAMEBOARD*)> CHECKMECHAEQUIPPED;
    std::function<void(GAMEBOARD*, GEAR*)> REMOVELANCEMATE;
};

// The one set of installed services.
StoryServices& story_services();

namespace svc {
GEAR* LOCATEMEKBYUID(GAMEBOARD* GB, int32_t UID);
int NUMACTIVEMASTERS(GAMEBOARD* GB, int32_t TEAM);
int NUMOPERATIONALMASTERS(GAMEBOARD* GB, int32_t TEAM);
int TEAMSKILL(GAMEBOARD* GB, int32_t TEAM, int SKILL);
void SET_SCRIPT_GATE_TO_SEEK(int16_t SCENE);
void WAITAMINUTE(GAMEBOARD* GB, GEAR* MEK, int32_t T);

bool CHECK_DRAINMAXHP(GAMEBOARD* GB, GEAR* MEK, int OLDMAX, std::string& MSG);

int REACTIONSCORE(GEAR* SCENE, GEAR* PC, GEAR* NPC);
bool ISSEXY(GEAR* PC, GEAR* NPC);
GEAR* SEEKFACTION(GEAR* SCENE, int32_t FID);
bool FACTIONISINACTIVE(GEAR* FAC);
bool ISARCHENEMY(GEAR* ADV, GEAR* NPC);
bool ISARCHALLY(GEAR* ADV, GEAR* NPC);
std::string SCENEDESC(GAMEBOARD* GB, GEAR* SCENE);
// Empty when no plot module is installed (the caller keeps its own fallback text).
std::string ELEMENTNAME(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB);
int32_t ELEMENTLOCATION(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB);
std::string FORMATCHATSTRINGBYGENDER(const std::string& MSG, GEAR* NPC);
std::string IDLECHATTER(GEAR* NPC);
} // namespace svc

} // namespace zk
