/*
 * Plays the player's side of the front end from a queue of prepared steps and records what is
 * shown or asked. The builder calls append steps; each question draws through its redraw callback,
 * notes itself or its answer in the transcript, and takes one step from the front of the queue. A
 * step of the wrong kind is used up as well, so the answers after it shift against the questions.
 * Mismatches and an empty queue both go through fail(), which keeps the first reason and bounds
 * how long a caller may go on asking.
 */
#include "frontend/scripted.h"

#include "core/gears.h"
#include "core/textlist.h"

#include <cstdio>
#include <cstdlib>

namespace zk {

namespace {

// A game loop that keeps asking this often after the script failed is stuck.
constexpr long MAX_REQUESTS_AFTER_FAILURE = 10000;

// A named zone gives its name, any other area its rectangle as x, y, width, height: "(2,3,40,10)".
std::string area_text(const Area& area) {
    if (area.is_zone()) return zone_name(area.zone);
    return '(' + std::to_string(area.rect.x) + "," + std::to_string(area.rect.y) + "," +
           std::to_string(area.rect.w) + "," + std::to_string(area.rect.h) + ")";
}

// The text as the player sees it: without the continuation marker.
std::string shown_text(const std::string& msg) {
    return (!msg.empty() && msg[0] == '\0') ? msg.substr(1) : msg;
}

// Printable ASCII is quoted and the rest is numbered: 65 gives 'A', 27 gives #27.
std::string step_text(int code) {
    if (code >= 32 && code < 127) return std::string("'") + char(code) + "'";
    return '#' + std::to_string(code);
}

} // namespace

// The builders append at the back and return the object, so a test can chain its answers in the
// order the questions will come.
ScriptedFrontEnd& ScriptedFrontEnd::key(int code) {
    script_.push_back({Kind::Key, code, 0, ""});
    return *this;
}
ScriptedFrontEnd& ScriptedFrontEnd::choose(const std::string& text) {
    script_.push_back({Kind::Choose, 0, 0, text});
    return *this;
}
ScriptedFrontEnd& ScriptedFrontEnd::choose_value(int32_t value) {
    script_.push_back({Kind::ChooseValue, 0, value, ""});
    return *this;
}
ScriptedFrontEnd& ScriptedFrontEnd::choose_starting(const std::string& text) {
    script_.push_back({Kind::ChooseStarting, 0, 0, text});
    return *this;
}
ScriptedFrontEnd& ScriptedFrontEnd::cancel() {
    script_.push_back({Kind::Cancel, 0, 0, ""});
    return *this;
}
ScriptedFrontEnd& ScriptedFrontEnd::type(const std::string& text) {
    script_.push_back({Kind::Type, 0, 0, text});
    return *this;
}

std::string ScriptedFrontEnd::transcript_text() const {
    std::string out;
    for (const auto& line : transcript_)
        out += line + "\n";
    return out;
}

// Later failures are noted in the transcript, but failure_ keeps the first, since the following
// ones are often only its consequences. The counter includes the first failure and is never reset,
// so call 10001 prints the transcript and aborts.
void ScriptedFrontEnd::fail(const std::string& why) {
    note("FAILED: " + why);
    if (!failed_) {
        failed_ = true;
        failure_ = why;
    }
    if (++requests_after_failure_ > MAX_REQUESTS_AFTER_FAILURE) {
        std::fprintf(stderr, "Scripted front end: the game keeps asking after: %s\n%s",
                     failure_.c_str(), transcript_text().c_str());
        std::abort();
    }
}

// On false the step is left untouched and the failure is already reported, so callers just return
// their cancel value.
bool ScriptedFrontEnd::take(Step& step, const char* what) {
    if (script_.empty()) {
        fail(std::string("script ran dry at ") + what);
        return false;
    }
    step = script_.front();
    script_.pop_front();
    return true;
}

void ScriptedFrontEnd::CLRZONE(const Area& area) {
    note("CLRZONE " + area_text(area));
}
void ScriptedFrontEnd::CLRSCREEN() {
    note("CLRSCREEN");
}

// Only a key step fits here: a cancel step is marked as a failure, although the caller gets 27
// (escape) either way.
int ScriptedFrontEnd::RPGKEY() {
    Step step;
    if (!take(step, "a key")) return 27;
    if (step.kind != Kind::Key) {
        fail("a key was asked, the script answers otherwise");
        return 27;
    }
    note("KEY " + step_text(step.code));
    return step.code;
}

// A scripted cancel gives -1 without a failure; a dry script or a wrong step gives the same -1
// with one.
int16_t ScriptedFrontEnd::DIRKEY(TilePos from, const Redraw& redraw) {
    if (redraw) redraw();
    note("DIRKEY from " + std::to_string(from.X) + "," + std::to_string(from.Y));
    Step step;
    if (!take(step, "a direction")) return -1;
    if (step.kind == Kind::Cancel) return -1;
    if (step.kind != Kind::Key) {
        fail("a direction was asked, the script answers otherwise");
        return -1;
    }
    return static_cast<int16_t>(step.code);
}

void ScriptedFrontEnd::ENDOFGAMEMOREKEY(const Redraw& redraw) {
    if (redraw) redraw();
    note(redraw ? "MORE over its screen" : "MORE");
    Step step;
    // take() has reported a dry script itself, so the kind is checked only when a step was really
    // taken.
    if (take(step, "the more prompt") && step.kind != Kind::Key)
        fail("the more prompt was shown, the script answers otherwise");
}

// TEMPORARY_SELECTITEM points at the highlighted item only while the callback runs, and is cleared
// so that no later reader follows it to a disposed item. An empty menu returns before the redraw.
void ScriptedFrontEnd::DISPLAYMENU(RPGMENU& menu, const Redraw& redraw) {
    if (menu.NUMITEM < 1) return;
    RPMREPOSITION_CENTER(&menu);
    TEMPORARY_SELECTITEM = RPMLOCATEBYPOSITION(&menu, menu.SELECTITEM);
    if (redraw) redraw();
    TEMPORARY_SELECTITEM = nullptr;
}

// The menu is recorded before any step is taken, so its shot and transcript line exist even when
// the answer fails. The result is the chosen value, or -1 for a cancel and for every failure.
int32_t ScriptedFrontEnd::SELECTMENU(RPGMENU& menu, const Redraw& redraw) {
    MenuShot shot;
    shot.zone = menu.MENU_ZONE;
    shot.mode = menu.MODE;
    std::string line = "MENU " + area_text(menu.MENU_ZONE) + ":";
    for (RPGMENUITEM* item = menu.FIRSTITEM; item; item = item->NEXT) {
        shot.texts.push_back(shown_text(item->MSG));
        shot.values.push_back(item->VALUE);
        line += " [" + shown_text(item->MSG) + "=" + std::to_string(item->VALUE) + "]";
    }
    for (RPGMENUKEY* k = menu.FIRSTKEY; k; k = k->NEXT)
        shot.keys.emplace_back(k->K, k->VALUE);
    menus_.push_back(shot);
    note(line);

    // Both flags are up only for the drawing and are lowered before the answer is read, so none of
    // the returns below can leave them set.
    ISMENUACTIVE = true;
    menu.ACTIVE = true;
    DISPLAYMENU(menu, redraw);
    menu.ACTIVE = false;
    ISMENUACTIVE = false;

    Step step;
    if (!take(step, "a menu")) return -1;
    // A menu that cannot be cancelled ignores the cancel keys and reads on.
    while (step.kind == Kind::Key && (step.code == 27 || step.code == 8) &&
           menu.MODE == RPMNOCANCEL) {
        note("  -> cancel key ignored");
        if (!take(step, "a menu")) return -1;
    }
    // Positions count from 1, as SELECTITEM does; pos advances together with item in the search
    // below.
    int pos = 1;
    switch (step.kind) {
    case Kind::Cancel:
        note("  -> cancel");
        return -1;
    case Kind::Key: {
        // The earliest added binding of a key wins, as in the real loops.
        const RPGMENUKEY* hit = nullptr;
        // There is no break because the list is newest first: with 'a' bound to 1 and then to 2,
        // the loop meets 2, then 1, and keeps 1. The cast lets codes above 127 match where char is
        // signed.
        for (RPGMENUKEY* k = menu.FIRSTKEY; k; k = k->NEXT)
            if (static_cast<unsigned char>(k->K) == step.code) hit = k;
        if (hit) {
            note("  -> hot key " + step_text(step.code) + " = " + std::to_string(hit->VALUE));
            return hit->VALUE;
        }
        // Tested after the hot keys, so a menu that binds 27 or 8 itself returns that binding's
        // value instead of cancelling.
        if ((step.code == 27 || step.code == 8) && menu.MODE != RPMNOCANCEL) {
            note("  -> cancel key");
            return -1;
        }
        // Return takes the highlighted line, as in the real loops.
        if (step.code == 13) {
            if (RPGMENUITEM* item = RPMLOCATEBYPOSITION(&menu, menu.SELECTITEM)) {
                note("  -> return on " + shown_text(item->MSG) + " = " +
                     std::to_string(item->VALUE));
                return item->VALUE;
            }
        }
        fail("key " + step_text(step.code) + " does nothing in this menu");
        return -1;
    }
    case Kind::Choose:
    case Kind::ChooseValue:
    case Kind::ChooseStarting:
        // The first match from the top wins when items share a text or value. Texts are compared
        // without the continuation marker, and rfind from position 0 is a prefix test: "Sw" fits
        // "Sword" but not "Big Sword".
        for (RPGMENUITEM* item = menu.FIRSTITEM; item; item = item->NEXT, ++pos) {
            const std::string shown = shown_text(item->MSG);
            bool hit = step.kind == Kind::Choose           ? shown == step.text
                       : step.kind == Kind::ChooseStarting ? shown.rfind(step.text, 0) == 0
                                                           : item->VALUE == step.value;
            if (hit) {
                // The highlight moves to the chosen line, so a return key in a later run of the
                // same menu takes that line unless the game moves it.
                menu.SELECTITEM = static_cast<int16_t>(pos);
                note("  -> " + shown_text(item->MSG) + " = " + std::to_string(item->VALUE));
                return item->VALUE;
            }
        }
        fail(step.kind == Kind::ChooseValue ? "no menu item has value " + std::to_string(step.value)
                                            : "no menu item reads \"" + step.text + "\"");
        return -1;
    case Kind::Type:
        fail("a menu was shown, the script types \"" + step.text + "\"");
        return -1;
    }
    return -1;
}

// Leading blanks and tabs are dropped and a blank message leaves no entry: "  Hit" is noted as
// "MSG Hit" and goes to the console history as "> Hit".
void ScriptedFrontEnd::DIALOGMSG(const std::string& msg) {
    size_t start = msg.find_first_not_of(" \t");
    if (start == std::string::npos) return;
    note("MSG " + msg.substr(start));
    add_console_history("> " + msg.substr(start));
}

// The object owns table_, so the previous list is disposed before the new one replaces it. Texts
// given through set_message stay and still come first.
void ScriptedFrontEnd::load_messages(const std::string& file) {
    DISPOSESATT(table_);
    table_ = LOADSTRINGLIST(file);
}

ScriptedFrontEnd::~ScriptedFrontEnd() {
    DISPOSESATT(table_);
}

// Texts from set_message are tried first, by exact label, and hide the table's. Without a table an
// unknown label gives the empty text unreported; with one, a missing label is reported before the
// lookup's result is returned.
std::string ScriptedFrontEnd::MSGSTRING(const std::string& label) {
    auto it = messages_.find(label);
    if (it != messages_.end()) return it->second;
    if (!table_) return std::string();
    if (!FINDSATT(table_, label)) report_missing_screen_message(label);
    return SATTVALUE(table_, label);
}

void ScriptedFrontEnd::CMESSAGE(const std::string& msg, const Area& area, Colour colour) {
    note("CMESSAGE " + area_text(area) + " " + colour_name(colour.name) + ": " + msg);
}

void ScriptedFrontEnd::GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind) {
    note("GAMEMSG " + area_text(area) + " " + colour_name(colour.name) + ": " + msg);
}

// Unlike the more prompt, the pager accepts a cancel step as well as any key.
void ScriptedFrontEnd::MORETEXT(SATT* lines, int first_line, const Redraw& redraw) {
    if (redraw) redraw();
    note("MORETEXT from " + std::to_string(first_line) + ", " + std::to_string(NUMSATTS(lines)) +
         " lines");
    Step step;
    if (take(step, "the pager") && step.kind != Kind::Key && step.kind != Kind::Cancel)
        fail("the pager was shown, the script answers otherwise");
}

std::string ScriptedFrontEnd::GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                                                const std::string& initial, bool* cancelled) {
    if (redraw) redraw();
    note("PROMPT " + prompt + (initial.empty() ? "" : " [" + initial + "]"));
    // Set before any return, so the dry script, the cancel and the wrong step all report a cancel;
    // only a typed answer clears it. The pointer may be null.
    if (cancelled) *cancelled = true;
    Step step;
    if (!take(step, "a text entry")) return "";
    if (step.kind == Kind::Cancel) {
        note("  -> cancel");
        return "";
    }
    if (step.kind != Kind::Type) {
        fail("a text entry was asked, the script answers otherwise");
        return "";
    }
    if (cancelled) *cancelled = false;
    note("  -> \"" + step.text + "\"");
    // At most 255 characters are returned, while the transcript holds the full text: of 300 typed,
    // the game gets the first 255.
    return step.text.substr(0, 255);
}

// The plain number keeps transcripts independent of any clock format: 90 reads "90".
std::string ScriptedFrontEnd::TIMESTRING(int32_t comtime) {
    return std::to_string(comtime);
}

} // namespace zk
