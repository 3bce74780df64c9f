// Zones, colours and frames of the text front end.
#include "core/encoding.h"
#include "core/gears.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "text/text_frontend.h"

#include <algorithm>
#include <iconv.h>
#include <map>

namespace zk {

// The position in this table is the palette index a cell stores, and nearest_index returns it as
// such, so the order must not change.
const PaletteRGB CELL_PALETTE[16] = {
    {0, 0, 0},    {0, 0, 192},     {0, 128, 0},     {0, 128, 128},   {192, 0, 0}, {128, 0, 128},
    {128, 96, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},  {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

// Folds the many named colours of the game into the sixteen palette entries. The switch has no
// default, which lets a compiler warn when a new name is not handled. RGB has no index of its own
// and ends at light gray; cell_colour deals with such colours before it calls this.
uint8_t colour_index(ColourName name) {
    switch (name) {
    case ColourName::STDBLACK:
    case ColourName::BLACK:
        return CI_BLACK;
    case ColourName::STDWHITE:
    case ColourName::WHITE:
        return CI_WHITE;
    case ColourName::MENUITEM:
    case ColourName::CYAN:
        return CI_CYAN;
    case ColourName::MENUSELECT:
    case ColourName::LIGHTCYAN:
        return CI_LIGHTCYAN;
    case ColourName::TERRAINGREEN:
    case ColourName::INFOGREEN:
    case ColourName::STATUSOK:
    case ColourName::GREEN:
        return CI_GREEN;
    case ColourName::PLAYERBLUE:
    case ColourName::LIGHTBLUE:
        return CI_LIGHTBLUE;
    case ColourName::ALLYPURPLE:
    case ColourName::LIGHTMAGENTA:
        return CI_LIGHTMAGENTA;
    case ColourName::ENEMYRED:
    case ColourName::STATUSCRITICAL:
    case ColourName::RED:
        return CI_RED;
    case ColourName::NEUTRALGREY:
    case ColourName::TEXTBOXGREY:
    case ColourName::LIGHTGRAY:
        return CI_LIGHTGRAY;
    case ColourName::DARKGREY:
    case ColourName::STATUSKO:
    case ColourName::DARKGRAY:
        return CI_DARKGRAY;
    case ColourName::INFOHILIGHT:
    case ColourName::STATUSPERFECT:
    case ColourName::LIGHTGREEN:
        return CI_LIGHTGREEN;
    case ColourName::NEUTRALBROWN:
    case ColourName::BRIGHTYELLOW:
    case ColourName::STATUSFAIR:
    case ColourName::YELLOW:
        return CI_YELLOW;
    case ColourName::BORDERBLUE:
    case ColourName::HBBORDERBLUE:
    case ColourName::BLUE:
        return CI_BLUE;
    case ColourName::STATUSBAD:
    case ColourName::LIGHTRED:
        return CI_LIGHTRED;
    case ColourName::MAGENTA:
        return CI_MAGENTA;
    case ColourName::BROWN:
        return CI_BROWN;
    case ColourName::RGB:
        break;
    }
    return CI_LIGHTGRAY;
}

// Picks the palette entry with the smallest squared distance. For (200, 0, 0) the darker red at
// index 4 is 64 away and the bright red at 12 is 3025 away, so 4 wins.
uint8_t nearest_index(uint8_t r, uint8_t g, uint8_t b) {
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = long(r) - CELL_PALETTE[i].r, dg = long(g) - CELL_PALETTE[i].g,
                   db = long(b) - CELL_PALETTE[i].b;
        const long d = dr * dr + dg * dg + db * db;
        // A negative best_d means nothing has been measured yet. The strict comparison keeps the
        // lower index when two entries are equally near.
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return static_cast<uint8_t>(best);
}

// Measures text in the system encoding, before to_grid. Text already converted for the grid has to
// be measured with text_cells and the grid's own encoding.
int display_width(const std::string& s) {
    return text_cells(s, SENC);
}

// The result is a byte count for cutting a string in the system encoding, and it falls between
// characters.
size_t display_fit(const std::string& s, int max_cells) {
    return fit_cells(s, max_cells, SENC);
}

// The zones are worked out from the grid's size, so the screen must have its grid before the front
// end is built on it. The screen is held by reference and has to outlive this object.
CellFrontEnd::CellFrontEnd(TextScreen& screen) : screen_(screen) {
    zones_ = CHECKDIMENSIONS(screen.grid().cols(), screen.grid().rows(), 0, 0);
}

CellFrontEnd::~CellFrontEnd() {
    DISPOSESATT(text_messages_);
    // A conversion that could not be opened is kept in the map as iconv_t(-1), which must not be
    // passed to iconv_close.
    for (auto& [key, cd] : converters_)
        if (cd != iconv_t(-1)) iconv_close(cd);
}

void CellFrontEnd::load_messages() {
    // Frees the earlier list, so that the messages can be read again without leaking it.
    DISPOSESATT(text_messages_);
    text_messages_ = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
}

// Named colours become palette indices on every screen. A colour given as RGB keeps its exact
// value on the SDL grid and goes to the nearest palette entry elsewhere.
CellColour CellFrontEnd::cell_colour(Colour colour) const {
    if (!colour.is_rgb()) return colour_index(colour.name);
    if (screen_.kind() == ScreenKind::SdlGrid) return rgb_cell(colour.r, colour.g, colour.b);
    return nearest_index(colour.r, colour.g, colour.b);
}

// Text between the system encoding and UTF-8, for the screens that draw UTF-8 whatever
// the terminal encoding is. Characters that do not convert become question marks.
std::string CellFrontEnd::convert(const std::string& text, const std::string& from,
                                  const std::string& to) const {
    // One descriptor is kept for each pair of encodings, since opening one for each string would
    // be slow. A failed open is stored too and is not tried again.
    const auto key = std::make_pair(from, to);
    auto it = converters_.find(key);
    if (it == converters_.end())
        it = converters_.emplace(key, iconv_open(to.c_str(), from.c_str())).first;
    iconv_t cd = it->second;
    // With no converter for this pair the text goes through unchanged.
    if (cd == iconv_t(-1)) return text;
    // The descriptor is shared by all calls for this pair, so any shift state left by an earlier
    // string is reset first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four output bytes for each input byte, plus a little room for short strings: 3 bytes of
    // input get a buffer of 20.
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* dst = out.data();
    size_t out_left = out.size();
    while (in_left > 0) {
        // iconv moves the pointers and counts itself. Success means the whole input is used up; a
        // failure leaves them at the byte where it stopped, and the lines below step over that one
        // byte and try again. A multibyte character that fails can therefore leave more than one
        // question mark.
        if (iconv(cd, &in, &in_left, &dst, &out_left) != size_t(-1)) break;
        // A full buffer also makes iconv fail; without this test the question mark would be
        // written past the end.
        if (out_left == 0) break;
        *dst++ = '?';
        --out_left;
        ++in;
        --in_left;
    }
    // Whatever is left in out_left was not written, so it is cut from the end.
    out.resize(out.size() - out_left);
    return out;
}

namespace {

bool is_ascii(const std::string& text) {
    // The cast matters where char is signed: the byte 0xE9 would be negative there and pass as
    // less than 0x80. An empty string counts as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

} // namespace

// Turns text in the system encoding into the grid's bytes. The cheap cases come first: ASCII, then
// a UTF-8 grid, where SENC decides whether iconv is needed, then equal charsets. The terminal
// converter is left for the rest.
std::string CellFrontEnd::to_grid(const std::string& text) const {
    if (is_ascii(text)) return text; // the same in every encoding we support
    const CellGrid& g = screen_.grid();
    if (g.encoding() == UTF8) return SENC == UTF8 ? text : convert(text, SYSTEM_CHARSET, "UTF-8");
    if (SYSTEM_CHARSET == TERMINAL_CHARSET) return text;
    char buf[288];
    const uint16_t n = CONV_TOTENC(text.data(), text.size(), buf, sizeof buf);
    // The length comes from the converter's return value, so the buffer needs no terminating zero.
    return std::string(buf, n);
}

// The reverse of to_grid, with the same order of cases; a change to the cases in one has to be
// made in the other.
std::string CellFrontEnd::from_grid(const std::string& text) const {
    if (is_ascii(text)) return text;
    const CellGrid& g = screen_.grid();
    if (g.encoding() == UTF8) return SENC == UTF8 ? text : convert(text, "UTF-8", SYSTEM_CHARSET);
    if (SYSTEM_CHARSET == TERMINAL_CHARSET) return text;
    char buf[288];
    const uint16_t n = CONV_FROMTENC(text.data(), text.size(), buf, sizeof buf);
    return std::string(buf, n);
}

// Gives absolute, 1-based cells with both edges included. A zone is looked up in the layout, and a
// rectangle is taken as it stands, narrowed to 16 bits.
CellBox CellFrontEnd::box_of(const Area& area) const {
    if (area.is_zone()) return zones_[text_zone_number(area.zone)];
    const Rect& r = area.rect;
    return CellBox{static_cast<int16_t>(r.x), static_cast<int16_t>(r.y),
                   static_cast<int16_t>(r.x2()), static_cast<int16_t>(r.y2())};
}

// From here gotoxy counts from the zone's corner, and wrapping and clearing keep to the zone.
// Callers go back to the whole screen with MAXCLIPZONE, which the drawing by absolute coordinates
// depends on.
void CellFrontEnd::CLIPZONE(const Area& area) {
    const CellBox b = box_of(area);
    grid().window(b.X1, b.Y1, b.X2, b.Y2);
}

void CellFrontEnd::MAXCLIPZONE() {
    grid().window(1, 1, zones_.cols, zones_.rows);
}

void CellFrontEnd::CLRZONE(const Area& area) {
    CLIPZONE(area);
    // A console-style clear fills with the current background, so black is set before clrscr.
    grid().textbackground(CI_BLACK);
    grid().clrscr();
    // The window ends up as the whole screen, not as it was before the call, so a caller that had
    // clipped to a zone must clip again.
    MAXCLIPZONE();
}

void CellFrontEnd::CLRSCREEN() {
    grid().textbackground(CI_BLACK);
    // The window is widened before the clear; otherwise the cells outside a zone still in force
    // would stay.
    MAXCLIPZONE();
    grid().clrscr();
}

bool CellFrontEnd::codepage_glyphs() const {
    return TERMINAL_CHARSET == "ISO8859-1";
}

namespace {
// These values index the character tables below, so all of them must keep this order.
enum BoxPart { UL, UR, LL, LR, HORIZ, VERT, SEP };
constexpr char PLAIN_BOX[] = {'+', '+', '+', '+', '-', '|', '~'};
// The code-page frames: single lines on the SDL grid and the console, double
// horizontal lines in the character-grid window.
constexpr char32_t SINGLE_BOX[] = {0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502, 0x2500};
constexpr char32_t DOUBLE_BOX[] = {0x2552, 0x2555, 0x2558, 0x255B, 0x2550, 0x2502, U'~'};
} // namespace

// Writes one frame part at the cursor in the current colours. Outside the code-page charset it is
// a plain ASCII character; inside it, a marked glyph with that same character as its fallback.
void CellFrontEnd::box_glyph(int which) {
    if (!codepage_glyphs()) {
        grid().write(std::string(1, PLAIN_BOX[which]));
        return;
    }
    const char32_t* set = screen_.kind() == ScreenKind::Window ? DOUBLE_BOX : SINGLE_BOX;
    grid().write_glyph(set[which], PLAIN_BOX[which]);
}

void CellFrontEnd::DRAWZONEBORDER(int x1, int y1, int x2, int y2, Colour colour) {
    CellGrid& g = grid();
    // The corners are given in screen coordinates, so any zone window has to be lifted before
    // gotoxy.
    MAXCLIPZONE();
    g.textcolor(cell_colour(colour));
    g.textbackground(CI_BLACK);
    auto at = [&](int x, int y, int part) {
        // Parts beyond the screen are left out. A console-style gotoxy clamps into the window, so
        // without this test the side of a frame at column 0 would be drawn over column 1.
        if (x < 1 || y < 1 || x > g.cols() || y > g.rows()) return;
        g.gotoxy(x, y);
        box_glyph(part);
    };
    at(x1, y1, UL);
    at(x2, y1, UR);
    at(x1, y2, LL);
    at(x2, y2, LR);
    // The sides run between the corners: a box from column 5 to 8 gets horizontal parts at 6 and
    // 7. A box one or two cells wide has none.
    for (int x = x1 + 1; x <= x2 - 1; ++x) {
        at(x, y1, HORIZ);
        at(x, y2, HORIZ);
    }
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        at(x1, y, VERT);
        at(x2, y, VERT);
    }
}

void CellFrontEnd::DRAWZONEBORDER(const Area& area, Colour colour) {
    const CellBox b = box_of(area);
    DRAWZONEBORDER(b.X1, b.Y1, b.X2, b.Y2, colour);
}

// The frame lies one cell outside the area, so the area's contents stay: columns 2 to 10 get a
// frame at 1 and 11. Sides that fall off the screen are skipped by DRAWZONEBORDER.
void CellFrontEnd::DRAWEXTBORDER(const Area& area, Colour colour) {
    const CellBox b = box_of(area);
    DRAWZONEBORDER(b.X1 - 1, b.Y1 - 1, b.X2 + 1, b.Y2 + 1, colour);
}

void CellFrontEnd::DRAWMAPBORDER(bool n, bool e, bool s, bool w) {
    // The frame goes first because the arrows replace parts of it, and they take over the colour
    // it leaves set.
    DRAWEXTBORDER(ZONE_MAP, ColourName::CYAN);
    const CellBox b = zones_[1];
    CellGrid& g = grid();
    // Arrows on every screen: a "+" mark reads as a stray junction of the plain frame,
    // whose corners are "+" too. Where a screen has no arrow it shows the fallback.
    auto mark = [&](int x, int y, char32_t arrow, char fallback) {
        if (x < 1 || y < 1 || x > g.cols() || y > g.rows()) return;
        g.gotoxy(x, y);
        g.write_glyph(arrow, fallback);
    };
    // Going back two cells centres the five arrows: columns 1 to 50 give 23, so they stand at 23
    // to 27.
    const int cx = (b.X1 + b.X2) / 2 - 2;
    // The side arrows use offsets 1 to 4: rows 1 to 20 give 8, so they stand on rows 9 to 12.
    const int cy = (b.Y1 + b.Y2) / 2 - 2;
    for (int i = 0; i < 5; ++i) {
        if (n) mark(cx + i, b.Y1 - 1, 0x25B2, '^');
        if (s) mark(cx + i, b.Y2 + 1, 0x25BC, 'v');
    }
    for (int i = 1; i <= 4; ++i) {
        if (w) mark(b.X1 - 1, cy + i, 0x25C4, '<');
        if (e) mark(b.X2 + 1, cy + i, 0x25BA, '>');
    }
}

void CellFrontEnd::DRAWBPBORDER() {
    DRAWEXTBORDER(ZONE_EQPMENU, ColourName::WHITE);
    DRAWEXTBORDER(ZONE_INVMENU, ColourName::WHITE);
}

void CellFrontEnd::DRAWCHARGENBORDER() {
    DRAWEXTBORDER(ZONE_MAP, ColourName::PLAYERBLUE);
    DRAWEXTBORDER(ZONE_CHARGENPROMPT, ColourName::BLUE);
}

void CellFrontEnd::SETUPHQDISPLAY() {
    grid().textbackground(CI_BLACK);
    // Clears the window in force, so the whole screen is emptied when the caller has left it
    // unclipped; the message log is then drawn again.
    grid().clrscr();
    REDRAWCONSOLE();
}

namespace {
void setup_box(CellFrontEnd& fe, Colour colour) {
    // The frame lies on the zone's own outer cells, so the clear must come before it.
    fe.CLRZONE(ZONE_YESNOTOTAL);
    fe.DRAWZONEBORDER(ZONE_YESNOTOTAL, colour);
    const CellBox m = fe.zones()[28];
    CellGrid& g = fe.grid();
    // Drawing the frame has left the whole screen as the window, so the screen coordinates hold
    // here. The separator fills the row just above zone 28 in the frame's colour.
    g.gotoxy(m.X1, m.Y1 - 1);
    for (int x = m.X1; x <= m.X2; ++x) {
        // The character-grid window gets the plain mark, matching the last entry of DOUBLE_BOX.
        if (TERMINAL_CHARSET == "ISO8859-1" && fe.screen().kind() != ScreenKind::Window)
            g.write_glyph(0x2500, '~');
        else
            g.write("~");
    }
}
} // namespace

void CellFrontEnd::SETUPYESNODISPLAY() {
    setup_box(*this, ColourName::LIGHTBLUE);
}

void CellFrontEnd::SETUPMEMODISPLAY() {
    setup_box(*this, ColourName::LIGHTMAGENTA);
}

void CellFrontEnd::SETUPINTERACTDISPLAY(Colour team_colour) {
    CLRZONE(ZONE_INTERACTTOTAL);
    DRAWZONEBORDER(ZONE_INTERACTTOTAL, team_colour);
}

// Shows an error box and blocks until a key is pressed, then puts the earlier picture back, so it
// can be called from the middle of another screen.
void CellFrontEnd::show_alert(const std::string& message) {
    // The copy has to be taken before the box is drawn, because it is what restore puts back.
    const CellGrid behind = grid();
    const bool cursor = grid().cursor_visible();
    grid().set_cursor_visible(false);
    setup_box(*this, ColourName::LIGHTRED);
    const CellBox frame = zones_[26];
    const std::string caption = " ERROR ";
    // The caption is seven cells wide, so starting three before the middle centres it: a frame
    // from 20 to 60 gives 37 to 43. On a narrow frame the maximum keeps it off the left corner.
    grid().gotoxy(std::max<int>(frame.X1 + 1, (frame.X1 + frame.X2) / 2 - 3), frame.Y1);
    grid().textcolor(CI_YELLOW);
    WRITEMBCHARSTR(caption, 0);
    GAMEMSG(message, ZONE_YESNOPROMPT, ColourName::WHITE, FontKind::Info);
    // Before the message tables are read (an error at start-up) the English text.
    const std::string prompt =
        I18N_MESSAGES_SATT ? I18N_MSGSTRING("AlertBox", "Press a key") : "Press a key";
    CMESSAGE(prompt, ZONE_YESNOMENU, ColourName::LIGHTGRAY);
    int k = 0;
    // RPGKEY returns 0 when it has no key to report, which must not close the box.
    do {
        k = RPGKEY();
    } while (k == 0);
    grid().restore(behind);
    grid().set_cursor_visible(cursor);
    // Presented at once, so the box does not stay visible until the next screen update.
    screen_.present();
}

void CellFrontEnd::ZKFLIP() {
    // On the other kinds of screen this call does nothing.
    if (screen_.kind() == ScreenKind::SdlGrid) screen_.present();
}

void CellFrontEnd::PLAYSOUNDEFFECT_DIRECT(const std::string& name) {
    screen_.play_sound(name);
}

} // namespace zk
