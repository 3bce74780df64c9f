/*
 * Runs the starts reached from the main menu: a new or saved unit, a campaign for a saved or new
 * character, and the design browser. The modes and file readers are called through one shared
 * table, g_services, and an entry is tested before it is called, so an empty one skips its step. A
 * campaign passes through choose_adventure and then play_adventure; the adventure is read and
 * checked before a character is made or a character file is marked for erasing. Gears read here
 * are freed here, and play_adventure takes over both the adventure and the characters. The
 * graphical design browser shares its list and outer redraw with DDBREDRAW through two file-level
 * variables.
 */
#include "game/gamestarts.h"

#include "core/buildinfo.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/hooktables.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/texutil.h"
#include "core/version.h"
#include "frontend/menus.h"
#include "game/campaignfile.h"
#include "game/charfile.h"
#include "game/savefiles.h"
#include "game/talk.h"
#include "game/zkbrask.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/gearfile.h"
#include "rules/gearkinds.h"
#include "world/board.h"

namespace zk {

namespace {

// Together with CREDITS_S this addresses the numeric attribute in which CREATENEWUNIT puts the
// starting cash.
constexpr int16_t CREDITS_G = 4; // the experience group's credits slot
constexpr int16_t CREDITS_S = 2;
// Must differ from -1, which STARTRPGCAMPAIGN takes as leaving the menu.
constexpr int32_t NEWCHAR_VALUE = -2;

// Entries not set here, such as NAVIGATOR and HQMAIN, stay empty functions that test false until a
// module installs them.
GameStartServices default_services() {
    GameStartServices s;
    s.LOADFILE = [](const std::string& name, const std::string& folder) {
        return zk::LOADFILE(name, folder);
    };
    s.READCGEARS = [](const std::string& path) -> GEAR* {
        GearReadReport report;
        GEAR* list = load_gear_file(path, report);
        // A list from a file reported unreadable is freed rather than handed on. The return below
        // relies on DISPOSEGEAR leaving the pointer nil, which callers take as "could not be
        // read".
        if (report.unreadable) DISPOSEGEAR(list);
        return list;
    };
    s.EXPANDCHARACTER = [](GEAR* pc) {
        // The rule hook is looked up at each call, not when the table is built, so one installed
        // later in start-up is still found.
        if (design_rules().EXPANDCHARACTER) design_rules().EXPANDCHARACTER(pc);
    };
    s.MECHADESCRIPTION = [](GEAR* mecha) { return zk::MECHADESCRIPTION(mecha); };
    return s;
}

GameStartServices g_services = default_services();
// Initialising this constant is what runs the registration at start-up. The getter returns a
// reference, so it shows services installed afterwards. A new member of GameStartServices needs
// its own line in this list.
const bool g_services_registered = register_hooks<GameStartServices>(
    "GameStartServices", []() -> const GameStartServices& { return g_services; },
    {ZK_HOOK(GameStartServices, RESTORECAMPAIGN), ZK_HOOK(GameStartServices, GENERATENEWPC),
     ZK_HOOK(GameStartServices, EDITMAP), ZK_HOOK(GameStartServices, CHARACTERCREATOR),
     ZK_HOOK(GameStartServices, NAVIGATOR), ZK_HOOK(GameStartServices, HQMAIN),
     ZK_HOOK(GameStartServices, SAVEUNIT), ZK_HOOK(GameStartServices, READCGEARS),
     ZK_HOOK(GameStartServices, LOADFILE), ZK_HOOK(GameStartServices, EXPANDCHARACTER),
     ZK_HOOK(GameStartServices, MECHAPARTBROWSER), ZK_HOOK(GameStartServices, MECHADESCRIPTION)});

RPGMENU* new_menu(Zone zone) {
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, zone);
}

// Shows a text in the menu zone and waits for the player.
void show_and_wait(const std::string& text) {
    GAMEMSG(text, ZONE_MENU, ColourName::INFOGREEN);
    ENDOFGAMEMOREKEY();
}

// Without a graphical front end the menu gets an empty Redraw instead of a callback.
Redraw gfx_only(void (*redraw)()) {
    return gfx_frontend() ? Redraw(redraw) : Redraw();
}

// An adventure the campaign can start: an adventure gear whose first component is the
// scene to begin in.
bool playable(GEAR* adventure) {
    // In each pair is_live is tested first, so G is read only from a gear that passed it.
    return is_live(adventure) && adventure->G == GG_ADVENTURE && is_live(adventure->SUBCOM) &&
           adventure->SUBCOM->G == GG_SCENE;
}

// The adventure file the player picks (the only one without asking), read and checked.
// Nil when the player cancels, and nil with the player told why when there is no
// adventure, it cannot be read or it has no scene to begin in.
GEAR* choose_adventure() {
    RPGMENU* menu = new_menu(ZONE_HQMENU);
    BUILDFILEMENU(menu, std::string(ADVENTURE_FILE_BASE) + DEFAULT_SEARCH_PATTERN);
    std::string raw;
    if (menu->NUMITEM > 1) {
        RPMSORTALPHA(menu);
        DIALOGMSG(MSGSTRING("SelectCampaignFile"));
        // The name SELECTFILE returns is only tested for emptiness. The file is opened under its
        // raw name, which has to be fetched while the menu still exists.
        if (!SELECTFILE(menu).empty()) raw = chosen_file_raw_name(menu);
    } else if (menu->NUMITEM == 1) {
        raw = menu->FIRSTITEM->DESC;
    }
    // Noted before the menu is freed, because the empty raw name alone cannot tell "no files" from
    // "cancelled".
    const bool none = menu->NUMITEM < 1;
    DISPOSERPGMENU(menu);
    if (none) {
        ERRORMESSAGE("EnterCampaign: no adventure file in \"" + std::string(SERIES_DIRECTORY) +
                     "\".");
        tell_player(MSGSTRING("ENTERCAMPAIGN_NoAdventure"));
        return nullptr;
    }
    // Files were listed but none was picked, so this is a cancel and needs no message.
    if (raw.empty()) return nullptr;
    GEAR* adventure = g_services.LOADFILE ? g_services.LOADFILE(raw, SERIES_DIRECTORY) : nullptr;
    if (playable(adventure)) return adventure;
    // A file the design reader refused has been reported with its line already.
    if (adventure)
        ERRORMESSAGE_ABOUT_FILE("EnterCampaign: the adventure \"", raw,
                                "\" has no scene to begin in.");
    else
        ERRORMESSAGE_FORK("EnterCampaign: the adventure \"" + raw + "\" could not be read.");
    DISPOSEGEAR(adventure);
    tell_player(MSGSTRING("ENTERCAMPAIGN_BadAdventure"));
    return nullptr;
}

// Plays a checked adventure with the characters of pc; both are disposed. The character
// file the characters came from (if any) goes only once a campaign save holds them.
void play_adventure(GEAR* adventure, GEAR* pc, const std::string& character_file) {
    // The character creator gave nobody; the adventure is already owned here and still has to be
    // freed.
    if (!pc) {
        DISPOSEGEAR(adventure);
        return;
    }
    CAMPAIGN* camp = NEWCAMPAIGN();
    clear_address_book();
    // From here the campaign holds the adventure, and DISPOSECAMPAIGN at the end frees it with the
    // rest.
    camp->SOURCE = adventure;
    // The list may also hold gears that are not characters. Just the characters without any
    // subcomponent are expanded, so an existing body is left alone.
    for (GEAR* g = pc; g; g = g->NEXT)
        if (g->G == GG_CHARACTER && !g->SUBCOM && g_services.EXPANDCHARACTER)
            g_services.EXPANDCHARACTER(g);
    // Set before the navigator runs, because the saves happen while it plays, and cleared
    // afterwards so that a later campaign's save cannot erase this file. If no save succeeds, the
    // character file stays.
    erase_after_first_save(character_file);
    // The navigator receives pc by reference and may take the list over, leaving it nil; the
    // DISPOSEGEAR below frees whatever is left. The first scene exists because playable checked
    // for it.
    if (g_services.NAVIGATOR) g_services.NAVIGATOR(camp, camp->SOURCE->SUBCOM, pc);
    erase_after_first_save("");
    DISPOSECAMPAIGN(camp);
    DISPOSEGEAR(pc);
}

} // namespace

GameStartServices& game_start_services() {
    return g_services;
}

// The unit hangs from the campaign from the start, so disposing of the campaign frees both,
// whether the player gives up at the name or comes back from the headquarters.
void CREATENEWUNIT() {
    CAMPAIGN* camp = NEWCAMPAIGN();
    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    camp->SOURCE = unit;
    SETNATT(unit, CREDITS_G, CREDITS_S, NAV_STARTINGCASH);
    SETSATT(unit, std::string(VERSION_GENERATE_TAG) + " <" + VERSION_ALL + ">");

    const std::string name = ask_save_name(I18N_MSGSTRING("CreateNewUnit", "Enter a Name"));
    if (name.empty()) {
        DISPOSECAMPAIGN(camp);
        return;
    }
    ERRORMESSAGE_FORK("CreateNewUnit: \"" + name + "\".");
    SETSATT(unit, "name <" + name + ">");
    SET_CHECK_DUPLICATENAMES(name);
    // The unit is written once before the headquarters opens. The headquarters is opened whatever
    // the outcome of that save.
    if (g_services.SAVEUNIT)
        save_or_give_up([&] { return g_services.SAVEUNIT(unit); },
                        I18N_MSGSTRING("HQMain", "Not saved"));
    if (g_services.HQMAIN) g_services.HQMAIN(camp);
    DISPOSECAMPAIGN(camp);
}

void LOADUNITREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    title_screen_redraw();
    gfx->INFOBOX(gfx->GETRECT(ZONE_MENU));
}

// With no saved unit to list, this goes straight on to making a new one.
void LOADUNIT() {
    RPGMENU* menu = new_menu(ZONE_MENU);
    build_saves_menu(menu, SAVE_UNIT_BASE, DEFAULT_SEARCH_PATTERN);
    if (menu->NUMITEM < 1) {
        DISPOSERPGMENU(menu);
        CREATENEWUNIT();
        return;
    }
    RPMSORTALPHA(menu);
    DIALOGMSG(I18N_MSGSTRING("LoadUnit", "Select"));
    if (!SELECTFILE(menu, gfx_only(LOADUNITREDRAW)).empty()) {
        // The raw name builds the path, while its decoded form goes to the log.
        const std::string fname = chosen_file_raw_name(menu);
        ERRORMESSAGE_FORK("LoadUnit: \"" + TEXTDECODE(fname) + "\".");
        const std::string path = SAVE_GAME_DIRECTORY + fname;
        CAMPAIGN* camp = NEWCAMPAIGN();
        if (g_services.READCGEARS) camp->SOURCE = g_services.READCGEARS(path);
        // A file that vanished or cannot be read since the listing opens nothing; the
        // reader has told the player why.
        if (!camp->SOURCE)
            ERRORMESSAGE_FORK("LoadUnit: \"" + path + "\" could not be read.");
        else if (g_services.HQMAIN)
            g_services.HQMAIN(camp);
        // Reached after a failed read as well as after the headquarters, so the campaign is freed
        // on either path.
        DISPOSECAMPAIGN(camp);
    }
    DISPOSERPGMENU(menu);
}

void SRPGCREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    title_screen_redraw();
    gfx->INFOBOX(gfx->GETRECT(ZONE_TITLESCREENMENU));
}

// Choosing the new-character line, or having no saved character, leads to new_character. A saved
// character is read, checked against an existing campaign save and passed to ENTERCAMPAIGN, which
// then owns it.
void STARTRPGCAMPAIGN(const Redraw& redraw) {
    const bool graphics = gfx_frontend() != nullptr;
    RPGMENU* menu = new_menu(graphics ? ZONE_TITLESCREENMENU : ZONE_MENU);
    build_saves_menu(menu, SAVE_CHARACTER_BASE, DEFAULT_SEARCH_PATTERN);
    // The adventure is read and checked first: a character is made only for a campaign
    // that can start, so none is lost to an adventure that cannot.
    auto new_character = [] {
        GEAR* adventure = choose_adventure();
        if (!adventure) return;
        GEAR* pc = g_services.CHARACTERCREATOR ? g_services.CHARACTERCREATOR() : nullptr;
        play_adventure(adventure, pc, "");
    };
    if (menu->NUMITEM < 1) {
        DISPOSERPGMENU(menu);
        new_character();
        return;
    }
    RPMSORTALPHA(menu);
    // Added after the sort so that it stays below the file names.
    ADDRPGMENUITEM(menu, MSGSTRING("STARTRPG_NewChar"), NEWCHAR_VALUE);
    DIALOGMSG(I18N_MSGSTRING("StartRPGCampaign", "Select"));
    const int32_t choice = SELECTMENU(menu, redraw);
    RPGMENUITEM* item = choice == -1 ? nullptr : SETITEMBYVALUE(menu, choice);
    // The log names the file; the new-character line has none.
    const std::string chosen = !item ? "" : item->DESC.empty() ? item->MSG : TEXTDECODE(item->DESC);
    ERRORMESSAGE_FORK("StartRPGCampaign: \"" + chosen + "\".");

    if (choice == NEWCHAR_VALUE) {
        new_character();
    } else if (item) {
        const std::string path = SAVE_GAME_DIRECTORY + item->DESC;
        GEAR* pc = g_services.READCGEARS ? g_services.READCGEARS(path) : nullptr;
        // The result may be nil even here, so the unreadable case is tested after this call and
        // not after the read.
        pc = character_file_list(pc, path);
        if (!pc) {
            ERRORMESSAGE_FORK("StartRPGCampaign: \"" + path + "\" could not be read.");
        } else {
            SETSATT(pc, std::string(VERSION_START_TAG) + " <" + VERSION_ALL + ">");
            const std::string save = campaign_save_path(GEARNAME(pc));
            RPGMENU* saves = new_menu(ZONE_HQMENU);
            // A menu built from one exact path serves as the existence test: an entry means a
            // campaign save for this character's name is already there.
            BUILDFILEMENU(saves, save);
            const bool has_save = saves->NUMITEM > 0;
            DISPOSERPGMENU(saves);

            // Zero means go ahead and is the answer when there is nothing to overwrite. Cancel
            // gives 1 and leaving the menu gives -1, so both keep the old save and free the
            // character.
            int32_t answer = 0;
            if (has_save) {
                DIALOGMSG(I18N_MSGSTRING("StartRPGCampaign", "Do you overwrite?"));
                if (GfxFrontEnd* gfx = gfx_frontend()) {
                    gfx->INFOBOX(gfx->GETRECT(ZONE_DIALOG));
                    REDRAWCONSOLE();
                }
                RPGMENU* ask = new_menu(graphics ? ZONE_TITLESCREENMENU : ZONE_MENU);
                ADDRPGMENUITEM(ask, I18N_MSGSTRING("StartRPGCampaign", "Cancel"), 1);
                ADDRPGMENUITEM(ask, I18N_MSGSTRING("StartRPGCampaign", "Overwrite"), 0);
                answer = SELECTMENU(ask, gfx_only(SRPGCREDRAW));
                DISPOSERPGMENU(ask);
            }
            if (answer == 0) {
                ENTERCAMPAIGN(pc, path);
            } else {
                DISPOSEGEAR(pc);
            }
        }
    }
    DISPOSERPGMENU(menu);
}

// Takes pc over on either path. When no adventure is chosen, the character file has not been
// marked for erasing and stays on disk.
void ENTERCAMPAIGN(GEAR* pc, const std::string& character_file) {
    GEAR* adventure = choose_adventure();
    if (adventure)
        play_adventure(adventure, pc, character_file);
    else
        DISPOSEGEAR(pc);
}

namespace {

// The design browser's list and the redraw behind its menu.
GEAR* g_ddb_list = nullptr;
Redraw g_ddb_redraw;

// Positions start at 1: for 3 the loop steps twice and stops on the third gear. Zero, a negative
// number or a position past the end gives nil.
GEAR* gear_at(GEAR* list, int32_t position) {
    for (int32_t i = 1; list && i < position; ++i)
        list = list->NEXT;
    return position >= 1 ? list : nullptr;
}

void DDBREDRAW() {
    if (g_ddb_redraw) g_ddb_redraw();
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    gfx->INFOBOX(gfx->GETRECT(ZONE_FHQMENU));
    gfx->INFOBOX(gfx->GETRECT(ZONE_FHQINFO));
    // The highlighted line's value is a position in g_ddb_list. The Exit line carries -1 and so
    // leaves the information box empty.
    if (TEMPORARY_SELECTITEM && TEMPORARY_SELECTITEM->VALUE >= 0)
        if (GEAR* g = gear_at(g_ddb_list, TEMPORARY_SELECTITEM->VALUE))
            LONGFORMGEARINFO(g, nullptr, ZONE_FHQINFO);
}

// Every design file of the folder, read and joined into one list in listing order.
GEAR* all_designs() {
    GEAR* list = nullptr;
    if (!g_services.LOADFILE) return nullptr;
    // A file that cannot be read adds nothing, and one with several designs adds its whole chain.
    for (const FileName& f : list_files(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN))
        if (GEAR* part = g_services.LOADFILE(f.raw, DESIGN_DIRECTORY)) APPENDGEAR(list, part);
    return list;
}

} // namespace

void DESIGNDIRBROWSER(const Redraw& redraw) {
    // Without a text front end all designs are read at once into one menu; the text build picks a
    // file first and reads just that one.
    if (!text_frontend()) {
        g_ddb_list = all_designs();
        g_ddb_redraw = redraw;
        RPGMENU* menu = new_menu(ZONE_FHQMENU);
        int32_t pos = 0;
        for (GEAR* g = g_ddb_list; g; g = g->NEXT) {
            // Counts gears that get no line too, so the value still fits gear_at after sorting.
            // For a mecha, a weapon and a mecha the menu values are 1 and 3.
            ++pos;
            if (g->G == GG_MECHA) ADDRPGMENUITEM(menu, FULLGEARNAME(g), pos);
        }
        RPMSORTALPHA(menu);
        ADDRPGMENUITEM(menu, "  Exit", -1);
        int32_t n = 0;
        while (n != -1) {
            n = SELECTMENU(menu, DDBREDRAW);
            // The part browser's page takes the design page's place over the screen
            // behind; under it, the design page would describe whatever design has the
            // number of the part highlighted.
            if (n >= 0 && g_services.MECHAPARTBROWSER)
                if (GEAR* g = gear_at(g_ddb_list, n)) g_services.MECHAPARTBROWSER(g, redraw);
        }
        DISPOSERPGMENU(menu);
        DISPOSEGEAR(g_ddb_list);
        // Dropped along with the list, so that DDBREDRAW holds no callback from a finished call.
        g_ddb_redraw = {};
        if (GfxFrontEnd* gfx = gfx_frontend()) gfx->CLEANSPRITELIST();
        return;
    }
    RPGMENU* menu = new_menu(ZONE_HQMENU);
    BUILDFILEMENU(menu, std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN);
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, "  Exit", -1);
    while (!SELECTFILE(menu).empty()) {
        GEAR* list = g_services.LOADFILE
                         ? g_services.LOADFILE(chosen_file_raw_name(menu), DESIGN_DIRECTORY)
                         : nullptr;
        // A file with a single design skips the second menu. A nil list goes to VIEWMECHADESIGN,
        // which returns at once.
        if (list && list->NEXT)
            BROWSEDESIGNFILE(list);
        else
            VIEWMECHADESIGN(list);
        DISPOSEGEAR(list);
    }
    DISPOSERPGMENU(menu);
}

void BROWSEDESIGNFILE(GEAR* list) {
    RPGMENU* menu = new_menu(ZONE_HQMENU);
    int32_t pos = 0;
    // Only live gears are numbered here, for RETRIEVEGEARSIB. DESIGNDIRBROWSER numbers every gear
    // for gear_at, so the two schemes differ once a list holds a gear that is not live.
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g)) ADDRPGMENUITEM(menu, FULLGEARNAME(g), ++pos);
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, "  Cancel", -1);
    int32_t n = 0;
    while ((n = SELECTMENU(menu)) >= 0)
        VIEWMECHADESIGN(RETRIEVEGEARSIB(list, n));
    DISPOSERPGMENU(menu);
}

void VIEWMECHADESIGN(GEAR* gear) {
    if (!is_live(gear) || gear->G == GG_ABSOLUTELYNOTHING) return;
    if (TextFrontEnd* text = text_frontend())
        text->DISPLAYGEARINFO(gear, nullptr, ZONE_INFO, false);
    const std::string desc = SATTVALUE(gear->SA, "DESC");
    // A mecha without a DESC text goes straight to its generated description. Other gears have no
    // second page, so theirs is shown even when empty.
    if (!desc.empty() || gear->G != GG_MECHA) show_and_wait(desc);
    if (gear->G == GG_MECHA && g_services.MECHADESCRIPTION)
        show_and_wait(g_services.MECHADESCRIPTION(gear));
    CLRZONE(ZONE_MENU);
    CLRZONE(ZONE_INFO);
}

} // namespace zk
