// Keys, text output, the message log, the pager and line input of the text front end.
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "text/text_frontend.h"

#include <algorithm>
#include <cstdio>

namespace zk {

namespace {

// A carriage return at the end of a word or line marks a forced line break for both wrapping loops
// below. The empty test has to come first, because back() on an empty string is undefined.
bool ends_with_cr(const std::string& s) {
    return !s.empty() && s.back() == '\r';
}

// Text of blanks alone gives an empty string; passing npos on to substr would throw.
std::string strip_leading_blanks(const std::string& s) {
    const size_t start = s.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : s.substr(start);
}

// The reserve the line breaker keeps free on every line (one cell).
constexpr const char* RESERVE_CHARACTER = "M";

// The next word of msg to print, and in gap the blanks that stood before it: a run of
// them stays as the text has it while the word stays on the same line, and is dropped
// where the line breaks.
std::string take_print_word(std::string& msg, std::string& gap, bool& multibyte) {
    // For a msg of nothing but blanks the search gives npos, the largest size_t, so min falls back
    // to the full length. The gap is copied before the extraction, which works on msg itself.
    gap = msg.substr(0, std::min(msg.size(), msg.find_first_not_of(" \t")));
    bool blanks = false;
    return EXTRACTWORDFORPRINT(msg, blanks, multibyte);
}

} // namespace

// Builds one line. On entry line holds the word carried over from the previous call, or a single
// blank at the start of a text; on return next_word holds the word that opens the next line, or is
// empty when the text is used up. Words are taken off msg as they are read, so a word that does
// not fit must travel in next_word or it is lost.
void cell_getnextline(std::string& line, std::string& msg, std::string& next_word, int width) {
    next_word.clear();
    // The start mark is removed so that line.empty() holds for the first word: it then gets no
    // separator and is accepted whatever its width.
    if (line == " ") line.clear();
    while (!ends_with_cr(line)) {
        bool multibyte = false;
        std::string gap;
        std::string w = take_print_word(msg, gap, multibyte);
        if (w.empty()) break;
        const std::string sep = line.empty() ? "" : gap;
        // Words joined without a gap are still measured as if a blank stood between them. With
        // width 20, "HELLO", one blank and "WORLD" measure 5 + 1 + 5 + 2 = 13 and fit; a line
        // joined with a blank can grow to 17 cells, since 17 + 2 is still below 20.
        if (display_width(line + (sep.empty() ? " " : sep) + w + RESERVE_CHARACTER + " ") < width ||
            line.empty()) {
            // A word wider than a whole line stands on a line of its own; the text goes
            // on on the next line.
            line += sep + w;
            if (display_width(line) >= width) {
                next_word = take_print_word(msg, gap, multibyte);
                break;
            }
            continue;
        }
        if (multibyte) {
            // A character that may not open a line is added to this one even past the width. The
            // carriage return put behind it makes the code after the loop finish the line and
            // fetch the next word.
            if (PROHIBITATIONHEAD.find(w) != std::string::npos) {
                line += w + "\r";
                break;
            }
            // A character that may not end a line is taken off this line and put in front of the
            // word that did not fit, so the two move down together.
            const std::string tail = TAILMBCHAR(line);
            if (!tail.empty() && PROHIBITATIONTRAIL.find(tail) != std::string::npos) {
                line.erase(line.size() - tail.size());
                w = tail + w;
            }
        }
        next_word = w;
        break;
    }
    // The break mark becomes a plain blank and is not printed. The following word is fetched here
    // because an empty next_word would tell cell_wrap that the text is over.
    if (ends_with_cr(line)) {
        line.back() = ' ';
        bool multibyte = false;
        std::string gap;
        next_word = take_print_word(msg, gap, multibyte);
    }
}

// Splits text into lines for a width in display cells; blank text gives no lines at all, which
// callers have to allow for. The loop runs on the carried word and not on msg: when the last word
// does not fit, msg is already empty, yet one more pass is needed to put that word on its own
// line.
std::vector<std::string> cell_wrap(const std::string& text, int width) {
    std::string msg = strip_leading_blanks(text);
    std::vector<std::string> lines;
    if (msg.empty()) return lines;
    std::string line = " ", next;
    do {
        cell_getnextline(line, msg, next, width);
        lines.push_back(line);
        line = next;
    } while (!line.empty());
    return lines;
}

// ---- Keys -------------------------------------------------------------------------------

int CellFrontEnd::RPGKEY() {
    // The grid is presented before waiting, so whatever the caller has drawn is on the screen
    // while the player decides.
    screen_.present();
    const ScreenKind kind = screen_.kind();
    for (;;) {
        int k = screen_.read_key();
        if (is_debug_build() && kind != ScreenKind::SdlGrid) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", k & 0xFF);
            ERRORMESSAGE_FORK(hex);
        }
        // Keys of this screen kind go back untranslated; the Backspace, Enter and alias rules
        // below apply to the other kinds.
        if (kind == ScreenKind::SdlGrid) return k;
        if (k == 0 && kind == ScreenKind::Window) continue; // a typed character of 128 and up
        // Backspace counts as Escape and Enter as space, so callers need to test just those two
        // for "cancel" and "go on". This happens before the alias lookup, which sees the already
        // translated key in its low eight bits.
        if (k == KBD_BS) k = KBD_ESC;
        if (k == KBD_LF || k == KBD_RET) k = ' ';
        return apply_kcode_alias(static_cast<uint8_t>(k));
    }
}

// Gives 0 to 7 clockwise from right, 8 for the spot itself and -1 for cancel. The directions are
// tested first, so a key bound to both a direction and a quit command moves. A key that matches
// nothing counts as 8, not as cancel.
int16_t CellFrontEnd::DIRKEY(TilePos, const Redraw&) {
    int k = 0;
    do {
        k = RPGKEY();
    } while (k == 0);
    auto is = [k](int command) { return k == KEYMAP[command].KCODE; };
    if (is(KMC_RIGHT)) return 0;
    if (is(KMC_DOWNRIGHT)) return 1;
    if (is(KMC_DOWN)) return 2;
    if (is(KMC_DOWNLEFT)) return 3;
    if (is(KMC_LEFT)) return 4;
    if (is(KMC_UPLEFT)) return 5;
    if (is(KMC_UP)) return 6;
    if (is(KMC_UPRIGHT)) return 7;
    if (is(KMC_ENTER) || is(KMC_ENTER2) || k == ' ') return 8;
    if (k == KBD_ESC || is(KMC_QUITGAME) || is(KMC_EJECT)) return -1;
    return 8;
}

void CellFrontEnd::ENDOFGAMEMOREKEY(const Redraw&) {
    DIALOGMSG(I18N_MSGSTRING("EndOfGameMoreKey", "Hit space bar"));
    // Discarding the waiting keys keeps one typed ahead from dismissing the prompt before it has
    // been read.
    if (screen_.kind() == ScreenKind::SdlGrid)
        screen_.present();
    else
        screen_.discard_keys();
    int k = 0;
    do {
        k = RPGKEY();
    } while (k != ' ' && k != KBD_ESC);
}

// ---- Text output ------------------------------------------------------------------------

void CellFrontEnd::WRITEMBCHARSTR(const std::string& arg, int xwidth) {
    std::string msg = arg;
    // A leading NUL marks a continuation piece made by MORETEXT and is not printed. A string that
    // is nothing but the mark writes nothing.
    if (msg.size() > 1 && msg[0] == '\0') msg.erase(0, 1);
    if (msg.empty() || msg[0] == '\0') return;
    if (screen_.kind() == ScreenKind::Console && TERMINAL_BIDIRTL) {
        msg = CONV_BIDIRTL(msg);
        if (xwidth > 0) {
            // Right-to-left text is set against the right edge of its field: from column 1 with a
            // field of 20, a text 5 cells wide starts at 1 + 20 - 5 = 16 and ends at column 20. An
            // xwidth of 0 leaves the cursor where it is.
            const int x = std::max(1, grid().wherex() + xwidth - display_width(msg));
            grid().gotoxy(x, grid().wherey());
        }
    }
    grid().write(to_grid(msg));
}

// A text wider than its zone is broken into centred lines, as many as the zone has
// rows; nothing is written outside the zone (a single line used to run on over the
// frames beside it and stay there).
void CellFrontEnd::CMESSAGE(const std::string& msg, const Area& area, Colour colour) {
    const CellBox b = box_of(area);
    // Both corners belong to the box, hence the + 1; the lower bound of 1 keeps a reversed box
    // from giving a zero or negative size.
    const int width = std::max(1, b.X2 - b.X1 + 1);
    const int rows = std::max(1, b.Y2 - b.Y1 + 1);
    std::vector<std::string> lines{msg};
    if (display_width(msg) > width) lines = cell_wrap(msg, width);
    if (int(lines.size()) > rows) lines.resize(size_t(rows));
    CLRZONE(area);
    grid().textcolor(cell_colour(colour));
    grid().textbackground(CI_BLACK);
    // In rows 1 to 5 three lines start at 3 - 1 = 2 and fill rows 2 to 4. With an even number of
    // lines the block sits lower: two lines take rows 3 and 4.
    int y = std::max(1, (b.Y1 + b.Y2) / 2 - (int(lines.size()) - 1) / 2);
    for (std::string line : lines) {
        line.resize(display_fit(line, width));
        const int w = display_width(line);
        // The cap at X2 - w + 1 matters for wide lines: in columns 1 to 21 a line of 21 cells
        // would start at 11 - 10 + 1 = 2 by centring alone and run over the edge, while the cap
        // gives 21 - 21 + 1 = 1.
        const int x =
            std::max<int>({1, b.X1, std::min((b.X1 + b.X2) / 2 - w / 2 + 1, b.X2 - w + 1)});
        grid().gotoxy(x, y++);
        WRITEMBCHARSTR(line, 0);
    }
}

// Flows text through a window of its own, carrying the word that did not fit into the next line
// much as cell_getnextline does. The width is one less than the window's columns, so a full line
// leaves the last column free. The first word of a line is taken without a width test.
void CellFrontEnd::GAMEMSG(const std::string& text, int x1, int y1, int x2, int y2, Colour colour) {
    CellGrid& g = grid();
    std::string msg = strip_leading_blanks(text);
    g.textcolor(cell_colour(colour));
    g.textbackground(CI_BLACK);
    g.window(x1, y1, x2, y2);
    g.clrscr();
    g.gotoxy(1, 1);
    const int width = x2 - x1;

    bool multibyte = false;
    std::string gap;
    std::string line = take_print_word(msg, gap, multibyte);
    bool prev_multibyte = false;
    while (!line.empty()) {
        std::string next;
        bool next_multibyte = false;
        while (!ends_with_cr(line)) {
            next = take_print_word(msg, gap, next_multibyte);
            if (next.empty()) break;
            // Single-byte words always stand apart; multibyte characters only where the
            // text has blanks between them.
            const std::string sep = !gap.empty()                           ? gap
                                    : (!prev_multibyte && !next_multibyte) ? " "
                                                                           : "";
            if (display_width(line + sep + next) > width) break;
            line += sep + next;
            // Clearing next marks the word as used. What is still in next after the loop is the
            // word that did not fit, and it opens the following line.
            prev_multibyte = next_multibyte;
            next.clear();
        }
        if (ends_with_cr(line)) {
            line.back() = ' ';
            next = take_print_word(msg, gap, next_multibyte);
        }
        WRITEMBCHARSTR(line, width);
        // The line feed comes only between lines, so the last line leaves the cursor on its own
        // row.
        if (!next.empty()) g.writeln();
        line = next;
        prev_multibyte = next_multibyte;
    }
    MAXCLIPZONE();
}

void CellFrontEnd::GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind) {
    const CellBox b = box_of(area);
    GAMEMSG(msg, b.X1, b.Y1, b.X2, b.Y2, colour);
}

std::string CellFrontEnd::MSGSTRING(const std::string& label) {
    // A missing label is reported, but the lookup still runs and its result goes to the caller.
    if (!FINDSATT(text_messages_, label)) report_missing_screen_message(label);
    return SATTVALUE(text_messages_, label);
}

void CellFrontEnd::DIALOGMSG(const std::string& text) {
    if (DEBUG_TRACEMACRO) ERRORMESSAGE_FORK("TRACE: DialogMSG() \"" + text + "\"");
    const std::string msg = strip_leading_blanks(text);
    if (msg.empty()) return; // nothing to tell: no bare mark in the log
    // The limit of 255 bytes includes the two of the mark, which leaves 253 for the message.
    add_console_history(("> " + msg).substr(0, 255));
    REDRAWCONSOLE();
}

// Rebuilds the whole log zone from the history instead of scrolling it, so it can also be called
// after another screen has covered the zone.
void CellFrontEnd::REDRAWCONSOLE() {
    CellGrid& g = grid();
    CLRZONE(ZONE_DIALOG);
    CLIPZONE(ZONE_DIALOG);
    g.gotoxy(1, 1);
    g.textcolor(colour_index(ColourName::INFOGREEN));
    g.textbackground(CI_BLACK);
    const CellBox d = zones_[7];
    const int max_width = d.X2 - d.X1;
    const int max_height = d.Y2 - d.Y1;
    const int n = NUMSATTS(CONSOLE_HISTORY);
    int index = 1;
    std::vector<std::string> shown;
    for (SATT* s = CONSOLE_HISTORY; s; s = s->NEXT, ++index) {
        // Skips entries too old to show before the costly wrapping. With 50 messages and
        // max_height 4, entries 46 to 50 remain: five, as many as the lines kept below, which is
        // enough when each gives at least one line.
        if (index < n - max_height) continue;
        std::vector<std::string> lines = cell_wrap(s->INFO, max_width);
        shown.insert(shown.end(), lines.begin(), lines.end());
    }
    const size_t keep = size_t(max_height + 1);
    // Long messages can wrap into more lines than are kept, and the oldest go first: of 8 lines
    // with keep 5, drawing starts at index 3.
    const size_t from = shown.size() > keep ? shown.size() - keep : 0;
    for (size_t i = from; i < shown.size(); ++i) {
        WRITEMBCHARSTR(shown[i], 0);
        g.writeln();
    }
    MAXCLIPZONE();
}

// ---- Pager ----------------------------------------------------------------------------

void CellFrontEnd::more_page(const std::vector<std::string>& lines, int& first) {
    CellGrid& g = grid();
    const int rows = zones_.rows;
    const int count = int(lines.size());
    // -1 asks for the last page. With 25 rows and 100 lines first becomes 78, and the lowest text
    // row, 23, shows index 78 + 23 - 2 = 99, the last line. The clamped value goes back to the
    // caller through the reference.
    if (first == -1) first = count - (rows - 3);
    first = std::clamp(first, 1, std::max(1, count));
    g.textcolor(CI_LIGHTGRAY);
    g.textbackground(CI_BLACK);
    for (int r = 1; r <= rows - 2; ++r) {
        g.gotoxy(1, r);
        // Each row is cleared even when no line belongs to it, so nothing of the previous page
        // shows through.
        g.clreol();
        const int i = first + r - 2;
        if (i < count) {
            std::string line = lines[size_t(i)];
            if (!line.empty() && line[0] == '\0') line.erase(0, 1);
            line.resize(display_fit(line, zones_.cols - 2));
            WRITEMBCHARSTR(line, 0);
        }
    }
}

void CellFrontEnd::MORETEXT(SATT* list, int first_line, const Redraw&) {
    CellGrid& g = grid();
    CLRSCREEN();
    g.gotoxy(1, zones_.rows);
    g.textcolor(CI_LIGHTGREEN);
    WRITEMBCHARSTR(MSGSTRING("MORETEXT_Prompt"), 0);
    const CellBox z = zones_[31];
    const int max_width = z.X2 - z.X1 + 1;
    const int max_height = z.Y2 - z.Y1 + 1;

    std::vector<std::string> lines;
    for (SATT* s = list; s; s = s->NEXT) {
        // A line's leading blanks are its indent (a tree of belongings, a list under a
        // heading): it and every piece it wraps into keep it, up to half the page.
        const std::string& text = s->INFO;
        std::string indent = text.substr(0, std::min(text.size(), text.find_first_not_of(" \t")));
        indent.resize(display_fit(indent, max_width / 2));
        const int room = max_width - display_width(indent);
        // The text goes in with its indent, because cell_wrap strips leading blanks itself; the
        // indent is put back on each piece. A blank text gives no pieces and is kept as one empty
        // line.
        std::vector<std::string> pieces = cell_wrap(text, room);
        if (pieces.empty()) lines.emplace_back();
        for (size_t i = 0; i < pieces.size(); ++i)
            lines.push_back((i == 0 ? "" : std::string(1, '\0')) + indent + pieces[i]);
    }

    if (SHOW_MENUSCROLLBAR) {
        // The menu serves as a scrolling view: its items share the value -1 and the choice made in
        // it is ignored.
        RPGMENU* menu = CREATERPGMENU(ColourName::LIGHTGRAY, ColourName::GREEN, ZONE_MORETEXT);
        for (const std::string& line : lines)
            ADDRPGMENUITEM(menu, line, -1);
        int first = first_line == -1 ? menu->NUMITEM - max_height : first_line;
        first = std::clamp(first, 1, std::max<int>(1, menu->NUMITEM));
        menu->TOPITEM = static_cast<int16_t>(first);
        SETITEMBYPOSITION(menu, first);
        SELECTMENU(*menu, {});
        DISPOSERPGMENU(menu);
    } else {
        int first = first_line;
        more_page(lines, first);
        // A page step is one less than the number of text rows, so one line stays in view: with 25
        // rows, 23 lines show and a step moves 22.
        const int page = zones_.rows - 3;
        for (;;) {
            const int k = RPGKEY();
            if (k == 0) continue;
            if (k == KBD_ESC || k == 'Q') break;
            const int before = first;
            if (k == KEYMAP[KMC_MENUUP].KCODE)
                --first;
            else if (k == KEYMAP[KMC_MENUDOWN].KCODE)
                ++first;
            else if (k == KEYMAP[KMC_PAGEUP].KCODE || k == KEYMAP[KMC_SCROLLUP].KCODE)
                first -= page;
            else if (k == KEYMAP[KMC_PAGEDOWN].KCODE || k == KEYMAP[KMC_SCROLLDOWN].KCODE)
                first += page;
            // Only the caller's -1 means the last page; a move stops at the top.
            first = std::max(1, first);
            // The lower bound is set just above, the upper one by more_page, which writes the
            // corrected value back into first.
            if (first != before) more_page(lines, first);
        }
    }
    CLRSCREEN();
}

void CellFrontEnd::DISPLAYCONSOLEHISTORY(GAMEBOARD* gb) {
    // MORETEXT leaves a cleared screen behind, so the map and the log both have to be drawn again.
    MORETEXT(CONSOLE_HISTORY, -1, {});
    map_.GFCOMBATDISPLAY(gb);
    REDRAWCONSOLE();
}

// ---- Line input -------------------------------------------------------------------------

std::string CellFrontEnd::GETSTRINGFROMUSER(const std::string& prompt, const Redraw&,
                                            const std::string& initial, bool* cancelled) {
    CellGrid& g = grid();
    bool gave_up = false;
    DRAWEXTBORDER(ZONE_TEXTINPUTBIGBOX, ColourName::LIGHTCYAN);
    CLRZONE(ZONE_TEXTINPUTBIGBOX);
    GAMEMSG(prompt, ZONE_TEXTINPUTPROMPT, ColourName::INFOGREEN, FontKind::Info);
    // Colours and clipping are set after the prompt, since GAMEMSG changes the colours and ends
    // with MAXCLIPZONE.
    g.textcolor(colour_index(ColourName::INFOHILIGHT));
    g.textbackground(CI_BLACK);
    g.set_cursor_visible(true);
    const CellBox in = zones_[36];
    const int max_width = std::min(127, in.X2 - in.X1 + 1);
    std::string text = initial.substr(0, display_fit(initial, max_width));
    CLIPZONE(ZONE_TEXTINPUT);
    g.gotoxy(1, 1);
    g.clreol();
    std::string result = from_grid(screen_.get_line(to_grid(text), max_width, gave_up));
    // Cancelling gives an empty string, just like an empty entry; only the cancelled flag tells
    // them apart, and callers that do not care may pass null.
    if (gave_up) result.clear();
    g.set_cursor_visible(false);
    // The box and its frame reach past the map zone, into columns that the screen
    // behind may never draw (the gap beside the creator's menu): they go with it.
    const CellBox box = box_of(ZONE_TEXTINPUTBIGBOX);
    CLRZONE(Area(Rect::cells(box.X1 - 1, box.Y1 - 1, box.X2 + 1, box.Y2 + 1)));
    if (screen_.kind() != ScreenKind::SdlGrid) CLRZONE(ZONE_MAP);
    MAXCLIPZONE();
    if (cancelled) *cancelled = gave_up;
    return result.substr(0, 255);
}

// Splits seconds into days, hours, minutes and seconds, with negative times counted as 0. For
// 93784 that is 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds.
std::string CellFrontEnd::TIMESTRING(int32_t comtime) {
    const int32_t t = std::max<int32_t>(comtime, 0);
    return REPLACEHASH(I18N_MSGSTRING("TIMESTRING"), BSTR(t / 86400),
                       WIDESTR(int16_t(t / 3600 % 24), 2), WIDESTR(int16_t(t / 60 % 60), 2),
                       WIDESTR(int16_t(t % 60), 2));
}

} // namespace zk
