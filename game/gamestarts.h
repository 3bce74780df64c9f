// The game starts the main menu calls directly: a new or saved Brask unit, a new
// campaign for a saved or a new character, and the browser of the design files.
// The modes they open (headquarters, character creator, navigator, part browser)
// and the readers of saved and design files are reached through the services
// below, which the modules that provide them install at start-up; a mode whose
// service is absent is skipped and the player is back at the main menu.
// game_start_services() starts with the services the lower layers already give.
#pragma once

#include "frontend/frontend.h"

#include <functional>
#include <string>

namespace zk {

struct CAMPAIGN;

struct GameStartServices {
    // The modes the main menu opens directly.
    std::function<void(const Redraw& redraw)> RESTORECAMPAIGN;
    std::function<void()> GENERATENEWPC;
    std::function<void()> EDITMAP;
    // A new character from the character creator, nil when the player gave up.
    std::function<GEAR*()> CHARACTERCREATOR;
    // Plays the campaign from its first scene with the player's characters; it may
    // take the list over (leaving pc nil).
    std::function<void(CAMPAIGN* camp, GEAR* first_scene, GEAR*& pc)> NAVIGATOR;
    // The headquarters of a Brask unit (the campaign's source).
    std::function<void(CAMPAIGN* camp)> HQMAIN;
    // Writes the unit file; false when it could not be written.
    std::function<bool(GEAR* unit)> SAVEUNIT;
    // The gear list of a saved unit or character file, nil when unreadable; the
    // saved-gear reader unless replaced.
    std::function<GEAR*(const std::string& path)> READCGEARS;
    // The gear list of a design-format file in a folder, nil when unreadable;
    // the design-file loader unless replaced.
    std::function<GEAR*(const std::string& name, const std::string& folder)> LOADFILE;
    // Gives a bodiless character its full body (the rules' body expansion unless
    // replaced).
    std::function<void(GEAR* pc)> EXPANDCHARACTER;
    // The part browser over a design (graphical design browser).
    std::function<void(GEAR* mecha, const Redraw& redraw)> MECHAPARTBROWSER;
    // The description texts the text build's design viewer shows.
    std::function<std::string(GEAR* mecha)> MECHADESCRIPTION;
};

GameStartServices& game_start_services();

constexpr int32_t NAV_STARTINGCASH = 250000;

void CREATENEWUNIT();
void LOADUNIT();
void LOADUNITREDRAW();
// redraw: the screen behind (graphical builds).
void STARTRPGCAMPAIGN(const Redraw& redraw);
void SRPGCREDRAW();
// Picks an adventure file, reads and checks it, and plays it with the characters of pc;
// pc is disposed. The character file the characters came from (if any) is erased after
// the first campaign save that succeeds; an adventure that cannot start is reported and
// erases nothing. (A new character is made only after the adventure is read.)
void ENTERCAMPAIGN(GEAR* pc, const std::string& character_file = "");
void DESIGNDIRBROWSER(const Redraw& redraw);
void BROWSEDESIGNFILE(GEAR* list);
void VIEWMECHADESIGN(GEAR* gear);

} // namespace zk
