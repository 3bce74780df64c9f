/*
 * Builds the main menu, draws the title screen behind it and runs the loop that starts each game
 * mode. A MainMenuSetup decides the menu's lines, and the value of the chosen line is matched to a
 * std::function in MainMenuHandlers. run_main_menu fills the file-level logo and version line
 * before its loop, because the redraw callback takes no arguments and reads them from there. The
 * same menu object serves every pass and is disposed after the loop. Without a graphical front end
 * the redraw is empty and the screen is cleared as text instead.
 */
#include "game/zkbrask.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/version.h"
#include "game/gamestarts.h"
#include "rules/characters.h"

namespace zk {

namespace {

constexpr const char* PROGRAM_TITLE = "Zonderak Brask v";
// build_main_menu spells this build text out again for its own menu line, so the two must be
// changed together.
constexpr const char* BIN_VERSION = " BIN: I18N 2023060501";

constexpr int LOGO_W = 500, LOGO_H = 218;

// The title screen's picture and version line, set up once by the main loop.
Sprite* g_logo = nullptr;
std::string g_title_line;

std::string menu_text(const char* key) {
    return I18N_MSGSTRING("zkbrask", key);
}

// A version line too wide for the title menu's box goes on under itself, in
// continuation lines, instead of running past the box's edge.
void add_version_line(RPGMENU* menu, const std::string& line, bool graphics) {
    // Text builds, and graphical ones without a front end, have no font to measure with, so the
    // line goes in whole as one item.
    GfxFrontEnd* gfx = graphics ? gfx_frontend() : nullptr;
    if (!gfx) {
        ADDRPGMENUITEM(menu, line, MM_VERSIONLINE);
        return;
    }
    const int width = MENUWIDTH(menu);
    std::string row;
    bool first = true;
    auto flush = [&] {
        // Rows after the first start with a NUL character, which sets them apart as continuations.
        // It is built with std::string(1, '\0') because a "\0" literal would convert to an empty
        // string.
        ADDRPGMENUITEM(menu, (first ? "" : std::string(1, '\0')) + row, MM_VERSIONLINE);
        first = false;
        row.clear();
    };
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(at, end - at);
        at = end + 1;
        const std::string longer = row.empty() ? word : row + " " + word;
        // Breaks fall only at spaces: if "(BIN: I18N" fits but adding "2023060501)" does not, the
        // first two words become one row and the last starts the next. The test for an empty row
        // lets a single word wider than the box stand alone, without an empty row before it.
        if (!row.empty() && gfx->TEXTLENGTH(FontKind::Game, longer) > width) {
            flush();
            row = word;
        } else {
            row = longer;
        }
    }
    // The loop leaves its last row pending. An empty line never enters the loop and still yields
    // one empty item here.
    flush();
}

// Calling an empty std::function throws, so a mode that has no handler is skipped and the menu
// comes back.
void run_handler(const std::function<void()>& handler) {
    if (handler) handler();
}

// MM_QUIT also passes through here once, since the loop tests it only after dispatching; it falls
// to the default and does nothing.
void dispatch(int32_t choice, const MainMenuHandlers& h) {
    switch (choice) {
    case MM_STARTRPG:
        run_handler(h.start_rpg_campaign);
        break;
    case MM_LOADRPG:
        run_handler(h.load_rpg_campaign);
        break;
    case MM_NEWUNIT:
        run_handler(h.new_unit);
        break;
    case MM_LOADUNIT:
        run_handler(h.load_unit);
        break;
    case MM_CREATECHARACTER:
        run_handler(h.create_character);
        break;
    case MM_EDITMAP:
        run_handler(h.edit_map);
        break;
    case MM_DESIGNFILES:
        run_handler(h.design_browser);
        break;
    case MM_COLORSELECTOR:
        run_handler(h.color_selector);
        break;
    default:
        break; // the version lines
    }
}

} // namespace

std::string first_missing_main_menu_message(SATT* table) {
    // Goes in array order: if both "SelectCampaignFile" and "RESTORE_Failed" lack text, the first
    // is returned.
    for (const char* key : MAIN_MENU_SCREEN_MESSAGES)
        if (SATTVALUE(table, key).empty()) return key;
    return "";
}

MainMenuSetup current_main_menu_setup() {
    MainMenuSetup s;
    s.graphics = is_graphics_build();
    s.brask_mode = ENABLE_BRASKMODE;
    s.edit_map = ENABLE_EDITMAP;
    s.alpha_keys = CHEAT_MAINMENU_ADDMENUKEY;
    s.version = VERSION_ORG;
    s.stamp = VERSION_TXT;
    return s;
}

RPGMENU* build_main_menu(const MainMenuSetup& setup) {
    RPGMENU* menu =
        setup.graphics
            ? CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_TITLESCREENMENU)
            : CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    if (setup.graphics) menu->MODE = RPMNOCANCEL;
    ADDRPGMENUITEM(menu, menu_text("Start RPG Campaign"), MM_STARTRPG);
    ADDRPGMENUITEM(menu, menu_text("Load RPG Campaign"), MM_LOADRPG);
    if (setup.brask_mode) {
        ADDRPGMENUITEM(menu, menu_text("New Brask Unit"), MM_NEWUNIT);
        ADDRPGMENUITEM(menu, menu_text("Load Brask Unit"), MM_LOADUNIT);
    }
    ADDRPGMENUITEM(menu, menu_text("Create Character"), MM_CREATECHARACTER);
    if (setup.edit_map) ADDRPGMENUITEM(menu, menu_text("Edit Map"), MM_EDITMAP);
    ADDRPGMENUITEM(menu, menu_text("View Design Files"), MM_DESIGNFILES);
    if (setup.graphics) ADDRPGMENUITEM(menu, menu_text("View Color Selector"), MM_COLORSELECTOR);
    add_version_line(menu, "(v" + setup.version + ")", setup.graphics);
    add_version_line(menu, "(BIN: I18N 2023060501)", setup.graphics);
    add_version_line(menu, "(MSG: " + setup.stamp + ")", setup.graphics);
    ADDRPGMENUITEM(menu, menu_text("Quit Game"), MM_QUIT);
    if (setup.alpha_keys) ALPHAKEYMENU(menu);
    return menu;
}

std::string title_version_line(const MainMenuSetup& setup) {
    return PROGRAM_TITLE + setup.version + BIN_VERSION + ", MSG: " + setup.stamp;
}

namespace {

void draw_title_screen(bool menu_box) {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    gfx->REDRAWOPENING();
    if (menu_box) gfx->INFOBOX(gfx->GETRECT(ZONE_TITLESCREENMENU));
    if (g_logo) {
        // The zone grows with the window; the picture keeps its size, centred in it.
        const Rect z = gfx->GETRECT(ZONE_TITLESCREENLOGO);
        // A zone 800 by 300 at the origin puts the picture at x = (800 - 500) / 2 = 150 and y =
        // (300 - 218) / 2 = 41. In a zone narrower than the picture the offset turns negative, and
        // it overhangs both sides equally.
        gfx->DRAWSPRITE(g_logo,
                        {z.x + (z.w - LOGO_W) / 2, z.y + (z.h - LOGO_H) / 2, LOGO_W, LOGO_H}, 0);
    }
    // The main loop empties the console; what the screens opened from the menu say
    // shows in a box of its own, which covers the version line's place.
    if (CONSOLE_HISTORY) {
        gfx->INFOBOX(gfx->GETRECT(ZONE_DIALOG));
        REDRAWCONSOLE();
        return;
    }
    const Rect v = gfx->GETRECT(ZONE_TITLESCREENVERSION);
    // Centred on the zone's left edge, the middle of the design screen: centred in the
    // zone, which reaches past the screen's right edge, the line was cut.
    gfx->QUICKTINYTEXT(g_title_line, v.x, v.y, ColourName::BRIGHTYELLOW);
}

} // namespace

void MAINMENUREDRAW() {
    draw_title_screen(true);
}

void title_screen_redraw() {
    draw_title_screen(false);
}

void run_main_menu(const MainMenuSetup& setup, const MainMenuHandlers& handlers) {
    const bool debug = is_debug_build();
    if (debug) ERRORMESSAGE_FORK("DEBUG: zkbrask(begin)");
    RPGMENU* menu = build_main_menu(setup);
    g_title_line = title_version_line(setup);
    GfxFrontEnd* gfx = setup.graphics ? gfx_frontend() : nullptr;
    if (gfx) g_logo = gfx->CONFIRMSPRITE("sys_logo.png", "", LOGO_W, LOGO_H);
    const Redraw redraw = gfx ? Redraw(MAINMENUREDRAW) : Redraw();

    // Any value but MM_QUIT will do here; it only lets the loop start.
    int32_t choice = MM_VERSIONLINE;
    while (choice != MM_QUIT) {
        if (debug) {
            ERRORMESSAGE_FORK("DEBUG_MESSAGE: Main Loop");
            ERRORMESSAGE_FORK(PROGRAM_TITLE + setup.version + BIN_VERSION);
            ERRORMESSAGE_FORK("(MSG: " + setup.stamp + ")");
        }
        if (!setup.graphics) CLRSCREEN();
        // Must come before the menu is shown: with history left over, draw_title_screen would draw
        // the console box and return before the version line.
        clear_console_history();
        PURGE_CHECK_DUPLICATENAMES();
        CMESSAGE(g_title_line, ZONE_MAP, ColourName::INFOHILIGHT);
        if (gfx) gfx->PREPOPENING();
        choice = SELECTMENU(menu, redraw);
        // The text title gives way to the mode chosen: a box opened over it would leave
        // pieces of the version line beside its frame.
        if (!setup.graphics) CLRSCREEN();
        dispatch(choice, handlers);
    }

    if (debug) ERRORMESSAGE_FORK("DEBUG_MESSAGE: Main Loop fin");
    DISPOSERPGMENU(menu);
    // Later redraws then skip the picture, as draw_title_screen tests for null.
    g_logo = nullptr;
    if (debug) ERRORMESSAGE_FORK("DEBUG: zkbrask(end)");
}

// Call this after the game start services and the front end are set up: whether loading a campaign
// and the colour selector are offered, and which redraw is used, is settled here.
MainMenuHandlers default_main_menu_handlers() {
    MainMenuHandlers h;
    GfxFrontEnd* gfx = gfx_frontend();
    const Redraw behind = gfx ? Redraw(MAINMENUREDRAW) : Redraw();
    const GameStartServices& services = game_start_services();
    h.start_rpg_campaign = [behind] { STARTRPGCAMPAIGN(behind); };
    // The lambda keeps a reference to the services, so that object must outlive the handlers.
    // Without a restore routine the handler stays empty and the choice just returns to the menu.
    if (services.RESTORECAMPAIGN)
        h.load_rpg_campaign = [behind, &services] { services.RESTORECAMPAIGN(behind); };
    h.new_unit = CREATENEWUNIT;
    h.load_unit = LOADUNIT;
    // This and the map editor are copied now, so a service installed later does not reach these
    // handlers.
    h.create_character = services.GENERATENEWPC;
    h.edit_map = services.EDITMAP;
    // The browser gets the bare opening picture as its backdrop, without the menu box or logo that
    // MAINMENUREDRAW adds.
    h.design_browser = [gfx] {
        DESIGNDIRBROWSER(gfx ? Redraw([gfx] { gfx->REDRAWOPENING(); }) : Redraw());
    };
    if (gfx) h.color_selector = [gfx] { gfx->DOCOSPLAY(); };
    return h;
}

} // namespace zk
