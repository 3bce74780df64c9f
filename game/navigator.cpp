#include "game/navigator.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/safe_write.h"
#include "core/textio.h"
#include "core/texutil.h"
#include "frontend/menus.h"
#include "game/campaignfile.h"
#include "game/charfile.h"
#include "game/savefiles.h"
#include "game/talk.h"
#include "game/zkbrask.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/interpreter.h"
#include "world/sceneplayer.h"
#include "world/teams.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace zk {

namespace {

// Set by the player's quit; read by the navigator once the scene has ended.
bool g_quit_requested = false;

constexpr size_t MIN_ARCHIVE_NAME = 11;

bool pending_encounter() {
    return is_live(SCRIPT_DYNAMICENCOUNTER);
}

// A name in the save folder that no listing matches (no ".txt" ending) and that no
// save can have, for the decompressed copy of a compressed save.
std::string scratch_copy_name() {
    std::string templ = SAVE_GAME_DIRECTORY + ".restore-XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return "";
    ::close(fd);
    return name.data();
}

// Clears what the campaign put on the characters before they go back to their file.
void strip_campaign_state(GEAR* pc) {
    static const int16_t groups[] = {NAG_VISIBILITY,    NAG_EPISODEDATA,  NAG_WEAPONMODIFIER,
                                     NAG_ACTION,        NAG_LOCATION,     NAG_DAMAGE,
                                     NAG_REACTIONSCORE, NAG_FACTIONSCORE, NAG_CONDITION,
                                     NAG_STATUSEFFECT,  NAG_NARRATIVE};
    for (int16_t g : groups)
        STRIPNATT(pc, g);
    SETNATT(pc, NAG_PERSONAL, NAS_FACTIONID, 0);
}

void save_surviving_character(GEAR*& pcs) {
    GEAR* next = nullptr;
    for (GEAR* g = pcs; g; g = next) {
        next = g->NEXT;
        if (!is_live(g)) continue;
        if (NATTVALUE(g, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE)
            REMOVEGEAR(pcs, g);
        else
            strip_campaign_state(g);
    }
    SAVECHAR(pcs);
}

CAMPAIGN* read_campaign_file(const std::string& path) {
    std::string text;
    if (!read_text_file(path, text)) {
        ERRORMESSAGE("RestoreCampaign Failed \"" + path + "\".");
        return nullptr;
    }
    TextReader reader(std::move(text));
    return READCAMPAIGN(reader);
}

} // namespace

bool NOLIVINGPLAYERS(GEAR* PLIST) {
    for (GEAR* g = PLIST; g; g = g->NEXT)
        if (is_live(g) && g->G == GG_CHARACTER && NOTDESTROYED(g) &&
            NATTVALUE(g, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTPRIMARY)
            return false;
    return true;
}

void CAMPAIGNUPKEEP(CAMPAIGN* CAMP) {
    if (!CAMP || !is_live(CAMP->SOURCE)) return;
    GEAR* next = nullptr;
    for (GEAR* g = CAMP->SOURCE->INVCOM; g; g = next) {
        next = g->NEXT;
        if (g->G == GG_SCENE) REMOVEGEAR(CAMP->SOURCE->INVCOM, g);
    }
}

void QUIT_CAMPAIGN(GAMEBOARD* GB) {
    if (GB) GB->QUITTHEGAME = true;
    g_quit_requested = true;
}

void NAVIGATOR(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES) {
    NAVIGATOR(CAMP, SCENE, PCFORCES, false);
}

void NAVIGATOR(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES, bool RESTOREMODE) {
    if (!CAMP) return;
    g_quit_requested = false;
    int16_t n = 0;
    do {
        if (is_live(SCENE)) n = SCENEPLAYER(CAMP, SCENE, PCFORCES, RESTOREMODE);
        RESTOREMODE = false;
        SCENE = nullptr;
        if (g_quit_requested) break;
        if (n > 0 && pending_encounter()) {
            const std::string line =
                "ERROR: ReturnCode flag duplicated. N:" + BSTR(n) +
                ", SCRIPT_DynamicEncounter:" + GEARNAME(SCRIPT_DYNAMICENCOUNTER) + ".";
            ERRORMESSAGE_FORK(line);
            DIALOGMSG(line);
        }
        if (n > 0) {
            CAMPAIGNUPKEEP(CAMP);
            SCENE = SEEKGEAR(CAMP->SOURCE, GG_SCENE, n);
        } else if (pending_encounter()) {
            SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER("Navigator()");
            SCENE = SCRIPT_DYNAMICENCOUNTER;
            SCRIPT_DYNAMICENCOUNTER = nullptr;
            INSERTINVCOM(CAMP->SOURCE, SCENE);
            n = 1;
        }
    } while (n >= 1 && !NOLIVINGPLAYERS(PCFORCES) && is_live(SCENE));
    g_quit_requested = false;
    // An encounter set up by this campaign never reaches the next one.
    DISPOSE_SCRIPT_DYNAMICENCOUNTER();
    // The scene's board is gone: the graphical wait shows the console on a clean screen,
    // so the player sees the prompt it is waiting for.
    if (NOLIVINGPLAYERS(PCFORCES))
        ENDOFGAMEMOREKEY(is_text_build() ? Redraw{} : Redraw{[] {
            CLRSCREEN();
            REDRAWCONSOLE();
        }});
}

bool DECOMPRESS(const std::string& INFILENAME, const std::string& OUTFILENAME) {
    gzFile in = gzopen(INFILENAME.c_str(), "r");
    if (!in) {
        ERRORMESSAGE("RestoreCampaign Failed \"" + INFILENAME + "\".");
        return false;
    }
    SafeWriter out(OUTFILENAME);
    char block[GZ_ARCHIVE_BUFLEN];
    bool ok = true;
    for (;;) {
        const int n = gzread(in, block, sizeof block);
        if (n == 0) break;
        if (n < 0) {
            int err = 0;
            ERRORMESSAGE(std::string("RestoreCampaign Failed : ") + gzerror(in, &err));
            ok = false;
            break;
        }
        out.write(std::string_view(block, static_cast<size_t>(n)));
    }
    if (gzclose(in) != Z_OK && ok) {
        ERRORMESSAGE("RestoreCampaign Failed \"" + INFILENAME + "\".");
        ok = false;
    }
    return ok && out.commit();
}

void RESTORECAMPAIGN(const Redraw& REDRAWER) {
    const bool graphics = gfx_frontend() != nullptr;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                  graphics ? ZONE_TITLESCREENMENU : ZONE_MENU);
    const int32_t next = build_saves_menu(menu, SAVE_CAMPAIGN_BASE, DEFAULT_SEARCH_PATTERN);
    build_saves_menu(menu, SAVE_CAMPAIGN_BASE, ARCHIVE_SEARCH_PATTERN, next);
    if (menu->NUMITEM < 1) {
        DISPOSERPGMENU(menu);
        // Read before the main menu comes back, which starts with an empty console; over
        // the title alone, since the box behind would stand empty without the file list.
        DIALOGMSG(MSGSTRING("NEWRPGCAMP_NoCamps"));
        ENDOFGAMEMOREKEY(graphics ? Redraw(title_screen_redraw) : REDRAWER);
        return;
    }
    RPMSORTALPHA(menu);
    DIALOGMSG(I18N_MSGSTRING("RestoreCampaign", "Select campaign"));
    const std::string shown = SELECTFILE(menu, REDRAWER);
    const std::string raw = shown.empty() ? "" : chosen_file_raw_name(menu);
    DISPOSERPGMENU(menu);
    if (raw.empty()) return;
    ERRORMESSAGE_FORK("RestoreCampaign: \"" + TEXTDECODE(raw) + "\".");

    const std::string chosen = SAVE_GAME_DIRECTORY + raw;
    const bool archive =
        raw.size() >= MIN_ARCHIVE_NAME && raw.compare(raw.size() - 3, 3, GZ_ARCHIVE_SUFFIX) == 0;
    CAMPAIGN* camp = nullptr;
    if (archive) {
        // Decompressed beside the saves under a name of its own, read, and removed:
        // the plain save of the same character is never touched.
        const std::string copy = scratch_copy_name();
        if (copy.empty()) {
            ERRORMESSAGE("RestoreCampaign Failed: no room for a copy of \"" + chosen + "\".");
        } else if (DECOMPRESS(chosen, copy)) {
            camp = read_campaign_file(copy);
        }
        if (!copy.empty()) std::remove(copy.c_str());
    } else {
        camp = read_campaign_file(chosen);
    }
    clear_address_book();
    if (!camp) {
        tell_player(MSGSTRING("RESTORE_Failed"));
        return;
    }
    if (!camp->GB->SCENE) {
        ERRORMESSAGE_ABOUT_FILE("RestoreCampaign: \"", chosen, "\" holds no scene to play.");
        DISPOSECAMPAIGN(camp);
        tell_player(MSGSTRING("RESTORE_Failed"));
        return;
    }
    // The address book of a save is named as the save, without its "RPG" and, for a
    // compressed save, its ".gz".
    const std::string book = raw.substr(3, raw.size() - 3 - (archive ? 3 : 0));
    LOADADDRESSBOOK(SAVE_CAMPAIGN_ADDRESSBOOK_BASE + book);

    GEAR* pcs = nullptr;
    NAVIGATOR(camp, camp->GB ? camp->GB->SCENE : nullptr, pcs, true);
    const bool won = is_live(camp->SOURCE) && camp->SOURCE->S != 0;
    DISPOSECAMPAIGN(camp);
    if (pcs && (won || ALWAYS_SAVE_CHARACTER) && !NOLIVINGPLAYERS(pcs))
        save_surviving_character(pcs);
    DISPOSEGEAR(pcs);
}

} // namespace zk
