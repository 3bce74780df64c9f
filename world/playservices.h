// What the scene player and the combat loop need of the layers above the world: the
// player's turn, the AI's turn, the script interpreter's trigger queue, the campaign
// save. The higher layers install these at start-up; an empty hook is a safe no-op
// (see each line), so the loop also runs in tests and in builds without that layer.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct PlayServices {
    // One turn of a player-controlled gear. Empty: the scene ends with a report line,
    // since nobody could ever take that turn.
    std::function<void(GEAR* mek, CAMPAIGN* camp)> GETPLAYERINPUT;
    // One step of a non-player gear. Empty: the gear waits.
    std::function<void(GEAR* mek, GAMEBOARD* gb)> GETAIINPUT;
    std::function<void(GEAR* mek, GAMEBOARD* gb)> CONFUSEDINPUT;
    // Invalidates the AI's path maps. Empty: nothing is cached.
    std::function<void()> CLEARHOTMAPS;
    // Drift of clouds and spread of fires. Empty: the weather stays still.
    std::function<void(GAMEBOARD* gb)> BROWNIANMOTION;
    // Drains the board's trigger queue through the scripts. Empty: the queue is left
    // alone (so a test can read it).
    std::function<void(GAMEBOARD* gb)> HANDLETRIGGERS;
    // Runs one trigger along a gear list at once. Empty: nothing runs.
    std::function<void(const std::string& trigger, GAMEBOARD* gb, GEAR* list, bool)>
        CHECKTRIGGERALONGPATH;
    // The script layer's redraw request (set when a script changed the combat display).
    std::function<bool()> redraw_requested;
    std::function<void()> clear_redraw_request;
    // The player character on the board. Empty: none.
    std::function<GEAR*(GAMEBOARD* gb)> GG_LOCATEPC;
    // Writes the campaign silently. Empty: no autosave.
    std::function<void(CAMPAIGN* camp, GEAR* pc, bool printmsg)> PCSAVECAMPAIGN;
    // Gives a gear sent home a team of its home scene. Empty: it keeps its team.
    std::function<void(GEAR* npc, GEAR* scene)> CHOOSETEAM;
    // Strips a wreck of its cash, returned. Empty: nothing is taken.
    std::function<int32_t(GAMEBOARD* gb, GEAR* wreck, int, int)> SHAKEDOWN;
    // The script layer's grabbed gear: read and cleared at scene change.
    std::function<GEAR*()> grabbed_gear;
    std::function<void()> clear_grabbed_gear;
};

// The installed services; the higher layers assign their members at start-up.
PlayServices& play_services();

} // namespace zk
