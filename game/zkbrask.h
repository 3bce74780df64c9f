// The main menu of every deliverable and its loop: shown until the player quits,
// each other choice runs one game mode and comes back.
#pragma once

#include "frontend/frontend.h"
#include "frontend/menus.h"

#include <functional>
#include <string>

namespace zk {

// Values of the main menu's lines.
constexpr int32_t MM_QUIT = -1;
constexpr int32_t MM_VERSIONLINE = 0;
constexpr int32_t MM_NEWUNIT = 1;
constexpr int32_t MM_LOADUNIT = 2;
constexpr int32_t MM_CREATECHARACTER = 3;
constexpr int32_t MM_STARTRPG = 4;
constexpr int32_t MM_LOADRPG = 5;
constexpr int32_t MM_EDITMAP = 6;
constexpr int32_t MM_DESIGNFILES = 7;
constexpr int32_t MM_COLORSELECTOR = 8;

// What decides which lines the menu has and how it behaves.
struct MainMenuSetup {
    bool graphics = false;   // the graphical build: colour selector, title screen, no cancel
    bool brask_mode = true;  // ENABLE_BRASKMODE
    bool edit_map = true;    // ENABLE_EDITMAP
    bool alpha_keys = false; // CHEAT_MAINMENU_ADDMENUKEY
    std::string version;     // the program version
    std::string stamp;       // the installed message tables' stamp
};

// The screen messages that the main menu's own starts show (a campaign for a new or a
// saved character, the restore); a screen message table without them is none the game
// can be played with.
inline constexpr const char* MAIN_MENU_SCREEN_MESSAGES[] = {
    "STARTRPG_NewChar",           "SelectCampaignFile", "ENTERCAMPAIGN_NoAdventure",
    "ENTERCAMPAIGN_BadAdventure", "NEWRPGCAMP_NoCamps", "RESTORE_Failed"};
// The first of them that the table lacks (or holds with an empty text); empty when it
// holds them all.
std::string first_missing_main_menu_message(SATT* table);

// The setup of the running program: build facts, options and version stamp.
MainMenuSetup current_main_menu_setup();

// The main menu as the setup asks for; the caller disposes it.
RPGMENU* build_main_menu(const MainMenuSetup& setup);

// "Zonderak Brask v" + version + " BIN: I18N 2023060501, MSG: " + stamp.
std::string title_version_line(const MainMenuSetup& setup);

// The handlers of the menu's choices; an empty handler returns to the menu.
struct MainMenuHandlers {
    std::function<void()> start_rpg_campaign;
    std::function<void()> load_rpg_campaign;
    std::function<void()> new_unit;
    std::function<void()> load_unit;
    std::function<void()> create_character;
    std::function<void()> edit_map;
    std::function<void()> design_browser;
    std::function<void()> color_selector;
};

// The handlers of the game modes present in this program.
MainMenuHandlers default_main_menu_handlers();

// Redraw of the title screen behind the main menu (graphical builds).
void MAINMENUREDRAW();
// The title screen without the main menu's box, behind the screens opened from it.
void title_screen_redraw();

// Shows the main menu until "Quit Game" is chosen.
void run_main_menu(const MainMenuSetup& setup, const MainMenuHandlers& handlers);

} // namespace zk
