/*
 * Turns a running campaign into lines of text and back, and puts that text on disk for the
 * player's save, the autosave and the trace save. WRITECAMPAIGN and READCAMPAIGN mirror each other
 * field by field, so a change of order in one has to be made in the other. The current scene
 * travels as a number and can be resolved once the adventure, the last part of the file, has been
 * read. Both saves write the address book before the campaign, and the player's save then erases
 * the character file whose path waits in this module.
 */
#include "game/campaignfile.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/safe_write.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "core/version.h"
#include "frontend/frontend.h"
#include "game/menugear.h"
#include "game/savefiles.h"
#include "game/talk.h"
#include "rules/gearfile.h"
#include "rules/pilots.h"
#include "story/grab.h"

#include <charconv>
#include <cstdio>
#include <zlib.h>

namespace zk {

namespace {

// Path set by erase_after_first_save and consumed by campaign_save_succeeded. It lives in memory
// alone, so a wait does not outlast the program.
std::string g_character_file_to_erase;

// Each frozen map is announced by the first code and the list is closed by the second.
constexpr const char* FROZEN_MAP_CODE = "1";
constexpr const char* END_OF_MAPS_CODE = "-1";

std::string first_satt_line(const GEAR* g) {
    return g && g->SA ? g->SA->INFO : std::string();
}

// The line shown in the debug flavour after the scene number is written or read.
void trace_campaign(const char* routine, int32_t scene_number, CAMPAIGN* camp) {
    // The scene may be nil here, which first_satt_line turns into an empty text.
    if (!is_debug_build()) return;
    const std::string line = std::string("TRACE: ") + routine + "(): " + BSTR(scene_number) + "/" +
                             BSTR(COUNTGEARINDEX(camp->SOURCE, false)) + "/" +
                             BSTR(COUNTGEARINDEX(camp->SOURCE, true)) + ": " +
                             first_satt_line(camp->GB ? camp->GB->SCENE : nullptr);
    ERRORMESSAGE_FORK(line);
    DIALOGMSG(line);
}

// A whole decimal line within the bounds; false for anything else.
bool read_number(TextReader& f, int64_t lo, int64_t hi, int64_t& out) {
    std::string line;
    if (!f.next(line)) return false;
    const char* b = line.data();
    const char* e = b + line.size();
    // from_chars accepts no leading blanks, and blanks at the end would fail the test that the
    // whole line was used.
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t'))
        --e;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(b, e, v);
    // The bounds keep the callers' narrowing casts exact: a map scale of "40000" is refused here
    // instead of wrapping in int16_t. out stays untouched on failure.
    if (ec != std::errc() || end != e || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A map that READMAP had to repair counts as a failure, although it is stored in map all the same.
bool read_map(TextReader& f, LOCATION& map) {
    bool repaired = false;
    map = READMAP(f, &repaired);
    return !repaired;
}

// The list is handed over even when the report is incomplete, so that the gears read so far hang
// on the campaign and go with it in refuse.
bool read_gears(TextReader& f, GEAR*& list) {
    GearReadReport report;
    list = READCGEARS(f, report);
    return report.complete();
}

// Gives up a half-read campaign with the reason.
CAMPAIGN* refuse(CAMPAIGN*& camp, const std::string& why, const TextReader& f) {
    ERRORMESSAGE("ReadCampaign: the campaign file " + why + " (line " + BSTR(f.line_number()) +
                 "); it was not loaded.");
    DISPOSECAMPAIGN(camp);
    return nullptr;
}

// Reports as well as tests: true means the player has already been told. After false, the board
// and its scene can be used without another check.
bool save_refused(CAMPAIGN* camp) {
    if (camp && camp->GB && camp->GB->BRASKMODE) {
        DIALOGMSG(MSGSTRING("SAVEGAME_Cannot"));
        return true;
    }
    if (!camp || !camp->GB || !is_live(camp->GB->SCENE)) {
        DIALOGMSG(MSGSTRING("SAVEGAME_NoGood"));
        return true;
    }
    return false;
}

// Has to run before the text is built, or the file would lack the running version. The tag goes on
// the PC found on the board, not on the gear passed to the save.
void mark_version(CAMPAIGN* camp) {
    if (GEAR* pc = GG_LOCATEPC(camp->GB))
        SETSATT(pc, std::string(VERSION_RUNNING_TAG) + " <" + VERSION_ALL + ">");
}

// The whole text is built before the disk is touched. WRITECAMPAIGN writes nothing without a
// board, so callers go through save_refused first; otherwise an empty text would be saved.
bool write_campaign_file(CAMPAIGN* camp, const std::string& path) {
    TextWriter w;
    WRITECAMPAIGN(camp, w);
    return safe_write_file(path, w.text());
}

void save_failed() {
    DIALOGMSG(MSGSTRING("SAVEGAME_Failed"));
}

std::string time_text(CAMPAIGN* camp) {
    return TEXTENCODE_(TIMESTRING(camp->GB->COMTIME));
}

// The escaped pilot name of a save named with the clock: short enough that the longest
// file of that save, "PHONE" + name + stamp or the compressed "RPG" + name + stamp +
// ".gz", is a file name.
std::string stamped_save_name(const std::string& pilot_name, const std::string& stamp) {
    constexpr size_t LONGEST_ADDITION = 6; // "PHONE", or "RPG" and ".gz"
    // A stamp of 20 characters takes 26 and leaves MAX_FILE_NAME - 26 for the name. The comparison
    // below keeps the unsigned subtraction from wrapping to a huge length when the stamp alone
    // fills the limit.
    const size_t taken = LONGEST_ADDITION + stamp.size();
    return TEXTENCODE(name_for_file(pilot_name, taken < MAX_FILE_NAME ? MAX_FILE_NAME - taken : 0));
}

} // namespace

void WRITECAMPAIGN(CAMPAIGN* CAMP, TextWriter& F) {
    if (!CAMP || !CAMP->GB) return;
    GAMEBOARD* gb = CAMP->GB;
    F.line(BSTR(gb->COMTIME));
    F.line(BSTR(gb->SCALE));
    WRITEMAP(gb->MAP, F);
    // A pointer means nothing in a file, so the scene is kept as its place in the adventure's
    // tree, which LOCATEGEARBYNUMBER looks up again on reading.
    const int32_t scene_number = FINDGEARINDEX(CAMP->SOURCE, gb->SCENE);
    F.line(BSTR(scene_number));
    trace_campaign("WriteCampaign", scene_number, CAMP);
    WRITECGEARS(F, gb->MEKS);
    for (FROZENLOCATION* m = CAMP->MAPS; m; m = m->NEXT) {
        F.line(FROZEN_MAP_CODE);
        F.line(m->NAME);
        WRITEMAP(m->MAP, F);
    }
    // Written even when there are no frozen maps: without it the reader would run on into the
    // adventure looking for a code.
    F.line(END_OF_MAPS_CODE);
    WRITECGEARS(F, CAMP->SOURCE);
}

CAMPAIGN* READCAMPAIGN(TextReader& F) {
    CAMPAIGN* camp = NEWCAMPAIGN();
    // The board is attached at once, so that whatever is read afterwards already belongs to the
    // campaign when refuse frees it.
    camp->GB = NEWMAP();
    GAMEBOARD* gb = camp->GB;
    int64_t v = 0;
    if (!read_number(F, INT32_MIN, INT32_MAX, v)) return refuse(camp, "has no clock", F);
    gb->COMTIME = static_cast<int32_t>(v);
    // The campaign has a clock of its own, but the file stores just the board's, so both are set
    // from the one line.
    camp->COMTIME = gb->COMTIME;
    if (!read_number(F, INT16_MIN, INT16_MAX, v)) return refuse(camp, "has no map scale", F);
    gb->SCALE = static_cast<int16_t>(v);
    if (!read_map(F, gb->MAP)) return refuse(camp, "holds a damaged map", F);
    if (!read_number(F, INT32_MIN, INT32_MAX, v)) return refuse(camp, "has no scene number", F);
    const int32_t scene_number = static_cast<int32_t>(v);
    if (!read_gears(F, gb->MEKS)) return refuse(camp, "holds a damaged list of map gears", F);
    for (;;) {
        std::string code;
        if (!F.next(code)) return refuse(camp, "ends inside the frozen maps", F);
        if (code == END_OF_MAPS_CODE) break;
        // A line that is neither code is passed over, and the search for the next code goes on.
        if (code != FROZEN_MAP_CODE) continue;
        FROZENLOCATION* m = CREATEFROZENLOCATION(camp->MAPS);
        if (!F.next(m->NAME)) return refuse(camp, "ends inside a frozen map", F);
        if (m->NAME.size() > TEXT_LINE_LIMIT) m->NAME.resize(TEXT_LINE_LIMIT);
        if (!read_map(F, m->MAP)) return refuse(camp, "holds a damaged frozen map", F);
    }
    if (!read_gears(F, camp->SOURCE)) return refuse(camp, "holds a damaged adventure", F);
    // Checked before the scene is looked up, because the lookup needs a live tree to search.
    if (!is_live(camp->SOURCE) || camp->SOURCE->G != GG_ADVENTURE)
        return refuse(camp, "holds no adventure", F);
    // A number below 1 names no scene; the campaign is still accepted, with the scene as NEWMAP
    // left it.
    if (scene_number >= 1) {
        gb->SCENE = LOCATEGEARBYNUMBER(camp->SOURCE, scene_number);
        if (!is_live(gb->SCENE) || gb->SCENE->G != GG_SCENE) {
            // Cleared before the disposal, so that the board does not enter it pointing at a gear
            // that is no scene.
            gb->SCENE = nullptr;
            return refuse(camp, "names a scene that is not in its adventure", F);
        }
    }
    trace_campaign("ReadCampaign", scene_number, camp);
    return camp;
}

std::string campaign_save_path(const std::string& pilot_name) {
    return saved_file_path(SAVE_CAMPAIGN_BASE, pilot_name);
}

std::string address_book_path(const std::string& pilot_name) {
    return saved_file_path(SAVE_CAMPAIGN_ADDRESSBOOK_BASE, pilot_name);
}

bool PCSAVECAMPAIGN(CAMPAIGN* CAMP, GEAR* PC, bool PRINTMSG) {
    if (save_refused(CAMP)) return false;
    if (!is_live(PC)) {
        DIALOGMSG(MSGSTRING("SAVEGAME_NoGood"));
        return false;
    }
    mark_version(CAMP);
    const std::string name = PILOTNAME(PC);
    std::string campaign_path = campaign_save_path(name);
    std::string book_path = address_book_path(name);
    // The stamped names are for autosaves with the option on; each clock reading then gets its own
    // pair of files instead of replacing the last one.
    if (CHEAT_AUTOSAVE_WITH_TIMESTAMP && !PRINTMSG) {
        const std::string stamp = '_' + time_text(CAMP) + DEFAULT_FILE_ENDING;
        campaign_path = SAVE_CAMPAIGN_BASE + stamped_save_name(name, stamp) + stamp;
        book_path = SAVE_CAMPAIGN_ADDRESSBOOK_BASE + stamped_save_name(name, stamp) + stamp;
    }
    bool written;
    {
        // The player reads that the game was not saved before the box with the reason
        // waits for a key.
        HeldAlerts held;
        // The address book first: a campaign file on disk always has its book beside it.
        written =
            SAVESTRINGLIST(book_path, PHONE_NAME_LIST) && write_campaign_file(CAMP, campaign_path);
        if (!written) save_failed();
    }
    if (!written) return false;
    // Must stay behind the check of both files: it deletes the character file, which until then is
    // the character's other copy on disk.
    campaign_save_succeeded();
    if (PRINTMSG) DIALOGMSG(MSGSTRING("SAVEGAME_OK"));
    ERRORMESSAGE_FORK("SaveCampaign: \"" + book_path + "\".");
    return true;
}

// Shares the checks and the write order of PCSAVECAMPAIGN but leaves a waiting character file
// alone.
bool PCSAVECAMPAIGN_FOR_TRACE(CAMPAIGN* CAMP, GEAR* PC) {
    if (save_refused(CAMP)) return false;
    if (!is_live(PC)) {
        DIALOGMSG(MSGSTRING("SAVEGAME_NoGood"));
        return false;
    }
    mark_version(CAMP);
    const std::string stamp = "." + time_text(CAMP) + DEFAULT_FILE_ENDING;
    const std::string name = stamped_save_name(PILOTNAME(PC), stamp);
    const std::string path = SAVE_CAMPAIGN_BASE + name + stamp;
    bool written;
    {
        HeldAlerts held;
        // Its own address book beside it, as every other save has, so that a restore of
        // this save brings back the people the player could call.
        written = SAVESTRINGLIST(SAVE_CAMPAIGN_ADDRESSBOOK_BASE + name + stamp, PHONE_NAME_LIST) &&
                  write_campaign_file(CAMP, path);
        if (!written) save_failed();
    }
    if (!written) return false;
    // The plain file goes once its archive is written. When compression fails it stays as the
    // save, and the result is still true.
    if (COMPRESS(path)) {
        std::remove(path.c_str());
        ERRORMESSAGE_FORK("SaveCampaign: \"" + path + GZ_ARCHIVE_SUFFIX + "\".");
    } else {
        ERRORMESSAGE_FORK("SaveCampaign: \"" + path + "\".");
    }
    return true;
}

bool COMPRESS(const std::string& INFILENAME) {
    std::string plain;
    std::FILE* in = std::fopen(INFILENAME.c_str(), "rb");
    if (!in) {
        ERRORMESSAGE("SaveCampaign Failed : cannot read \"" + INFILENAME + "\"");
        return false;
    }
    char block[GZ_ARCHIVE_BUFLEN];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0)
        plain.append(block, n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before fclose.
    const bool read_ok = !std::ferror(in);
    std::fclose(in);
    if (!read_ok) {
        ERRORMESSAGE("SaveCampaign Failed : cannot read \"" + INFILENAME + "\"");
        return false;
    }
    // Compressed in memory, so that the .gz goes through the safe-write helper too.
    z_stream z{};
    // 15 selects zlib's largest window, 32 KiB, and adding 16 asks for a gzip header and trailer
    // instead of the zlib ones.
    constexpr int GZIP_WINDOW = 15 + 16;
    if (deflateInit2(&z, 9, Z_DEFLATED, GZIP_WINDOW, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        ERRORMESSAGE(std::string("SaveCampaign Failed : ") + (z.msg ? z.msg : "deflateInit2"));
        return false;
    }
    // deflateBound gives the worst-case size for this stream's settings, so it follows
    // deflateInit2 and lets a single deflate call with Z_FINISH do the whole job.
    std::string packed(deflateBound(&z, plain.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    const int rc = deflate(&z, Z_FINISH);
    // The length and the message are taken from the stream before deflateEnd closes it.
    packed.resize(z.total_out);
    const std::string error = z.msg ? z.msg : "deflate";
    deflateEnd(&z);
    if (rc != Z_STREAM_END) {
        ERRORMESSAGE("SaveCampaign Failed : " + error);
        return false;
    }
    return safe_write_file(INFILENAME + GZ_ARCHIVE_SUFFIX, packed);
}

// A second call replaces the path that was waiting, and an empty one cancels the wait.
void erase_after_first_save(const std::string& character_file) {
    g_character_file_to_erase = character_file;
}

void campaign_save_succeeded() {
    if (g_character_file_to_erase.empty()) return;
    std::remove(g_character_file_to_erase.c_str());
    // Forgotten after one attempt, whatever remove returned, so later saves do not delete a new
    // file of the same name.
    g_character_file_to_erase.clear();
}

} // namespace zk
