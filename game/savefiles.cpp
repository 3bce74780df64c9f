/*
 * Turns the names players give their units and characters into file names of bounded length, and
 * wraps the loading, listing and saving of those files in messages to the player. A typed name and
 * a name read from a file pass through the same cutting rule, so a name accepted at the prompt is
 * not cut again when its path is built. Loading hands back a whole gear list or nothing. The saves
 * menu changes only the shown text, so the name on disk has to be taken from the chosen line's
 * description.
 */
#include "game/savefiles.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "rules/gearfile.h"

#include <algorithm>

namespace zk {

std::string name_for_file(const std::string& name, size_t room) {
    size_t escaped = 0, fits = 0;
    for (size_t at = 0; at < name.size();) {
        // The lower bound keeps the loop advancing, and the upper one stops a lead byte at the
        // very end of the name from counting bytes beyond it.
        const size_t len =
            std::clamp<size_t>(LENGTHMBCHAR(static_cast<uint8_t>(name[at])), 1, name.size() - at);
        for (size_t i = at; i < at + len; ++i)
            escaped += TEXTENCODE(std::string(1, name[i])).size();
        // `fits` still marks the end of the last character that fitted, so the cut never splits
        // one. With room 5, "ab" followed by a character that escapes to six bytes gives "ab".
        if (escaped > room) break;
        at += len;
        fits = at;
    }
    return name.substr(0, fits);
}

std::string saved_file_path(const std::string& base, const std::string& name) {
    return base + TEXTENCODE(name_for_file(name) + DEFAULT_FILE_ENDING);
}

std::string clean_save_name(const std::string& typed, bool* was_cut) {
    std::string s;
    for (char c : typed)
        if (c != '<' && c != '>' && c != '\r' && c != '\n') s += c;
    DELETEWHITESPACE(s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    // Measured after the trimming, so was_cut reports only what the length limit took, not removed
    // brackets or blanks.
    const size_t whole = s.size();
    s = name_for_file(s);
    if (was_cut) *was_cut = s.size() < whole;
    // The cut can fall just behind a blank inside the name, which leaves a new trailing blank.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

std::string ask_save_name(const std::string& prompt, const Redraw& redraw, bool* cancelled) {
    std::string initial;
    for (;;) {
        bool cut = false;
        const std::string name =
            clean_save_name(GETSTRINGFROMUSER(prompt, redraw, initial, cancelled), &cut);
        if (!cut || (cancelled && *cancelled)) return name;
        initial = name;
    }
}

GEAR* load_saved_gears(const std::string& path) {
    GearReadReport report;
    GEAR* list = load_gear_file(path, report);
    std::string why;
    if (report.unreadable)
        why = "cannot be read";
    else if (report.truncated)
        why = "is cut short";
    else if (report.too_deep)
        why = "nests its gears too deep";
    else if (report.bad_number)
        why = "holds a number out of range";
    else if (!list)
        why = "holds no gear";
    if (why.empty()) return list;
    DISPOSEGEAR(list);
    ERRORMESSAGE_ABOUT_FILE("Saved file \"", path, "\" " + why + "; it was not loaded.");
    return nullptr;
}

int32_t build_saves_menu(RPGMENU* menu, const std::string& base, const std::string& pattern,
                         int32_t first_value) {
    const int32_t next = BUILDFILEMENU(menu, base + pattern, first_value);
    const std::string prefix = base.substr(base.find_last_of('/') + 1);
    const std::string ending = DEFAULT_FILE_ENDING;
    for (RPGMENUITEM* item = menu ? menu->FIRSTITEM : nullptr; item; item = item->NEXT) {
        // Lines that were in the menu before this call keep their text; only values from
        // first_value up to next belong to the files just added.
        if (item->VALUE < first_value || item->VALUE >= next) continue;
        std::string name = item->MSG;
        if (name.size() > prefix.size() && HEADMATCHESSTRING(prefix, name))
            name.erase(0, prefix.size());
        // Patterns match without regard to case, so the endings are found so too.
        for (const std::string& tail : {ending, ending + GZ_ARCHIVE_SUFFIX}) {
            if (name.size() > tail.size() &&
                HEADMATCHESSTRING(tail, name.substr(name.size() - tail.size()))) {
                // Only the length of ".txt" is erased, even when the longer tail matched:
                // "Wolf.txt.gz" becomes "Wolf.gz".
                name.erase(name.size() - tail.size(), ending.size());
                break;
            }
        }
        item->MSG = name;
    }
    return next;
}

std::string chosen_file_raw_name(RPGMENU* menu) {
    RPGMENUITEM* item = menu ? RPMLOCATEBYPOSITION(menu, menu->SELECTITEM) : nullptr;
    return item ? item->DESC : "";
}

bool save_or_give_up(const std::function<bool()>& save, const std::string& not_saved) {
    while (!save()) {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
        ADDRPGMENUITEM(menu, I18N_MSGSTRING("SaveFile", "Try Again"), 1);
        ADDRPGMENUITEM(menu, I18N_MSGSTRING("SaveFile", "Give Up"), -1);
        DIALOGMSG(I18N_MSGSTRING("SaveFile", "Not Saved"));
        const int32_t n = SELECTMENU(menu);
        DISPOSERPGMENU(menu);
        if (n != 1) {
            DIALOGMSG(not_saved);
            ERRORMESSAGE(not_saved);
            return false;
        }
    }
    return true;
}

void tell_player(const std::string& text) {
    DIALOGMSG(text);
    if (!gfx_frontend()) ENDOFGAMEMOREKEY();
}

} // namespace zk
