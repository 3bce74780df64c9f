// The information blocks of the text screens.
#include "text/infoblocks.h"

#include "core/config.h"
#include "core/gears.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "text/text_frontend.h"
#include "world/board.h"
#include "world/movecost.h"
#include "world/teams.h"

#include <algorithm>
#include <cstdlib>

namespace zk {

namespace {

// Indexed 1..NUM_STATUS_FX; the leading blank fills index 0.
constexpr const char* SX_CHAR = " PBRSHVTDRPAGLNZXSRSI@@@@@";
// Read in SHOWSTATUS with the same index as SX_CHAR, so the two must stay in step when
// NUM_STATUS_FX changes. The array bound covers the colours only; the length of the string is not
// checked.
constexpr uint8_t SX_COLOR[NUM_STATUS_FX + 1] = {0, 5, 12, 10, 5, 14, 3,  3, 3, 3, 3, 3, 3,
                                                 3, 3, 3,  3,  3, 4,  14, 5, 4, 4, 4, 4, 4};
// Clockwise from east, the order in which a facing of 0 to 7 counts. The entries are lookup keys
// for the translated names, not the text shown.
constexpr const char* DIRSTR[8] = {"E", "SE", "S", "SW", "W", "NW", "N", "NE"};

char module_glyph(int kind) {
    switch (kind) {
    case GS_BODY:
        return 'B';
    case GS_HEAD:
        return 'o';
    case GS_ARM:
        return '+';
    case GS_LEG:
        return 'l';
    case GS_WING:
        return 'W';
    case GS_TAIL:
        return 't';
    case GS_TURRET:
        return '=';
    case GS_STORAGE:
        return 'x';
    case GS_CONVERSION:
        return 'O';
    default:
        return '?';
    }
}

// Mass in half units as "12.5".
std::string half_units(int32_t halves) {
    // 25 halves give 12 and a remainder of 1, which times 5 is the digit after the point: "12.5".
    // An even count ends in ".0".
    return BSTR(halves / 2) + "." + BSTR((halves % 2) * 5);
}

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

int32_t condition(const GEAR* g, int slot) {
    return NATTVALUE(g, NAG_CONDITION, slot);
}

} // namespace

// ---- Colour scales ----

uint8_t STATUSCOLOR(int32_t FULL, int32_t CURRENT) {
    // Equality is tested first, so 0 of 0 counts as full. For FULL = 40, 21 to 39 is green, 11 to
    // 20 yellow, 6 to 10 light red, 1 to 5 red, and 0 dark grey. A value above FULL is plain
    // green.
    if (CURRENT == FULL) return CI_LIGHTGREEN;
    if (CURRENT > FULL / 2) return CI_GREEN;
    if (CURRENT > FULL / 4) return CI_YELLOW;
    if (CURRENT > FULL / 8) return CI_LIGHTRED;
    if (CURRENT > 0) return CI_RED;
    return CI_DARKGRAY;
}

uint8_t ENDURANCECOLOR(int32_t FULL, int32_t CURRENT) {
    // Unlike STATUSCOLOR this compares with a fixed reserve of 5, not with a share of FULL, so 6
    // left is green whether the full amount is 10 or 500.
    if (CURRENT == FULL) return CI_LIGHTGREEN;
    if (CURRENT > 5) return CI_GREEN;
    if (CURRENT > 0) return CI_YELLOW;
    return CI_LIGHTRED;
}

uint8_t HITSCOLOR(GEAR* PART) {
    // An inactive part gets the colour of 0 out of 100, dark grey, whatever its damage figures
    // are. DISPLAYMODULES tests for that colour.
    if (!PARTACTIVE(PART)) return STATUSCOLOR(100, 0);
    return STATUSCOLOR(GEARMAXDAMAGE(PART), GEARCURRENTDAMAGE(PART));
}

uint8_t ARMORCOLOR(GEAR* PART) {
    if (!is_live(PART)) return CI_DARKGRAY;
    // A live part with no armour at all compares 0 with 0 and therefore shows as full.
    return STATUSCOLOR(MAXTARMOR(PART), CURRENTTARMOR(PART));
}

// A background colour for the module picture, where black means little or no armour lost. With a
// maximum of 40, 30 and up is black, 11 to 29 blue and 10 or less light grey. A maximum of 0 has
// its own colour and is caught before the comparisons, where 0 >= 0 would make it black.
uint8_t ARMORDAMAGECOLOR(GEAR* PART) {
    if (!is_live(PART)) return STATUSCOLOR(100, 0);
    const int32_t ma = MAXTARMOR(PART), ca = CURRENTTARMOR(PART);
    if (ma == 0) return CI_MAGENTA;
    if (ca >= ma * 3 / 4) return CI_BLACK;
    if (ca > ma / 4) return CI_BLUE;
    return CI_LIGHTGRAY;
}

// ---- Line operations ----

CellColour CellInfoBlock::ink(uint8_t index) const {
    // The SdlGrid screen is given RGB colours from the palette, the other kinds the plain index.
    // The mask keeps the lookup within sixteen entries.
    if (fe_.screen().kind() != ScreenKind::SdlGrid) return index;
    const PaletteRGB& p = CELL_PALETTE[index & 15];
    return rgb_cell(p.r, p.g, p.b);
}

// Writes inside the block, cut at its right edge so nothing wraps onto the next line.
void CellInfoBlock::put(const std::string& text, int col, uint8_t c) {
    col = std::max(col, 1);
    // The last usable column is W() + 1: text starting at column 1 has W() + 1 cells, text
    // starting at the last column has one.
    const int room = W() + 1 - col + 1;
    if (room <= 0 || CY < 1 || CY > ZY2 - ZY1 + 1) {
        CX = col + display_width(text);
        return;
    }
    CellGrid& g = fe_.grid();
    // The window is set again for every write, because put_screen, GAMEMSG and the callers leave
    // other windows behind.
    g.window(ZX1, ZY1, ZX2, ZY2);
    g.gotoxy(col, CY);
    g.textcolor(ink(c));
    g.textbackground(ink(CI_BLACK));
    const std::string shown = text.substr(0, display_fit(text, room));
    g.write(shown);
    // CX moves by the full width, not by the part shown. Text chained on CX after a cut one then
    // falls outside the block and is dropped, instead of landing on top of it.
    CX = col + display_width(text);
}

void CellInfoBlock::put_before(const std::string& text, int col, int next_col, uint8_t c) {
    // One blank column is kept before next_col: from column 2 with the next text at 10, seven
    // cells are left, columns 2 to 8. With no room the text is cut to nothing.
    const int room = std::max(next_col - 1 - col, 0);
    put(text.substr(0, display_fit(text, room)), col, c);
}

void CellInfoBlock::put_screen(const std::string& text, int x, int y, uint8_t c) {
    CellGrid& g = fe_.grid();
    // Takes screen coordinates, not block ones, and leaves CX and CY alone. A position off the
    // screen is ignored, so callers may draw around a point near the edge without testing it.
    if (x < 1 || y < 1 || x > g.cols() || y > g.rows()) return;
    g.whole_screen();
    g.gotoxy(x, y);
    g.textcolor(ink(c));
    g.textbackground(ink(CI_BLACK));
    g.write(text.substr(0, display_fit(text, g.cols() - x + 1)));
}

void CellInfoBlock::AI_TITLE(const std::string& MSG, uint8_t C) {
    // In a block with W() = 20 a title of 6 cells starts at 10 - 3 + 1 = 8. A title also ends its
    // row, so the next text needs no AI_NEXTLINE.
    put(MSG, std::max(W() / 2 - display_width(MSG) / 2 + 1, 1), C);
    CX = 1;
    ++CY;
}

void CellInfoBlock::AI_PRINTFROMRIGHT(const std::string& MSG, int TAB, uint8_t C) {
    // TAB is the first column, and the text runs to the right from it. The row does not change, so
    // several texts can share one.
    put(MSG, TAB, C);
}

void CellInfoBlock::AI_PRINTFROMLEFT(const std::string& MSG, int TAB, uint8_t C) {
    // TAB is the column just after the text: with TAB 22 a text of 5 cells fills columns 17 to 21.
    // Text too long for that starts at column 1.
    put(MSG, std::max(TAB - display_width(MSG), 1), C);
}

void CellInfoBlock::AI_PRINTCHAR(char MSG, uint8_t C) {
    // Marks that no longer fit are dropped without notice, so the ones printed first have
    // priority.
    if (CX >= W() - 1) return;
    put(std::string(1, MSG), CX, C);
}

// ---- Blocks ----

void CellInfoBlock::SETINFOZONE(int X1, int Y1, int X2, int Y2, Colour BORCOLOR) {
    CellGrid& g = fe_.grid();
    fe_.DRAWZONEBORDER(X1, Y1, X2, Y2, BORCOLOR);
    ZX1 = X1 + 1;
    ZY1 = Y1 + 1;
    // The inner zone lies one cell inside the frame, and max keeps at least one cell of it when
    // the frame is too small to have an inside.
    ZX2 = std::max(X2 - 1, ZX1);
    ZY2 = std::max(Y2 - 1, ZY1);
    CX = 1;
    CY = 1;
    g.window(ZX1, ZY1, ZX2, ZY2);
    // The background is set before clrscr, which fills the window with the current one.
    g.textbackground(ink(CI_BLACK));
    g.clrscr();
}

void CellInfoBlock::GEARINFO(GAMEBOARD* GB, GEAR* PART, int X1, int Y1, int X2, int Y2,
                             Colour BORCOLOR, bool DEBUGMODE) {
    // A block is at most ten rows high with its frame, which leaves eight inside. A null part, or
    // a part that is not live outside debug mode, gives an empty framed block.
    if (Y2 - Y1 + 1 > 10) Y2 = Y1 + 9;
    SETINFOZONE(X1, Y1, X2, Y2, BORCOLOR);
    if (PART && (is_live(PART) || DEBUGMODE)) {
        switch (PART->G) {
        case GG_MECHA:
            MEKSTATDISPLAY(PART);
            break;
        case GG_CHARACTER:
            CHARACTERINFO(PART);
            break;
        case GG_METATERRAIN:
            METATERRAININFO(PART);
            break;
        case GG_REPAIRFUEL:
            REPAIRFUELINFO(PART);
            break;
        default:
            MISCINFO(GB, PART, DEBUGMODE);
            break;
        }
    }
    fe_.grid().textbackground(ink(CI_BLACK));
    fe_.MAXCLIPZONE();
}

void CellInfoBlock::MEKSTATDISPLAY(GEAR* MEK) {
    const int w = W();
    // This switch governs the extra displays as a group: the options tested together with sw have
    // no effect while it is off.
    const bool sw = CHEAT_DISPLAY_SW;
    if (sw && CHEAT_DISPLAY_DESIG) {
        AI_PRINTFROMRIGHT(GEARNAME(MEK), 1, CI_WHITE);
        AI_PRINTFROMLEFT(GEARDESIG(MEK), w + 2, CI_CYAN);
        AI_NEXTLINE();
    } else {
        AI_TITLE(GEARNAME(MEK), CI_WHITE);
    }
    // The picture takes three rows at the middle of the block and puts CY back, so the three
    // ratings below print beside it on the same rows.
    DISPLAYMODULES(MEK);
    const int16_t ratings[3] = {MECHAMANEUVER(MEK), MECHATARGETING(MEK), MECHASENSORRATING(MEK)};
    const char* labels[3] = {"MV:", "TR:", "SE:"};
    for (int i = 0; i < 3; ++i) {
        AI_PRINTFROMRIGHT(REPLACEHASH(msg("MekStatDisplay", labels[i]), SGNSTR(ratings[i])), w - 5,
                          CI_LIGHTGRAY);
        AI_NEXTLINE();
    }
    if (sw && CHEAT_DISPLAY_OVERLOAD) {
        // What is left of the capacity: with capacity 10 and overload 13 the result is -3 and
        // appears as a red overload figure, while 0 or more appears as spare capacity.
        const int32_t oc = OVERLOADCAPACITY(MEK) - condition(MEK, NAS_OVERLOAD);
        if (oc < 0)
            AI_PRINTFROMRIGHT(REPLACEHASH(msg("MekStatDisplay", "OL:"), SGNSTR(int16_t(oc))), w - 5,
                              CI_RED);
        else
            AI_PRINTFROMRIGHT(REPLACEHASH(msg("MekStatDisplay", "OC:"), BSTR(oc)), w - 5, CI_CYAN);
        AI_NEXTLINE();
    }
    GEAR* pilot = LOCATEPILOT(MEK);
    if (is_live(pilot)) {
        const bool sp = CHARCURRENTSTAMINA(pilot) == 0, mp = CHARCURRENTMENTAL(pilot) == 0;
        // The figure is built before the name is drawn, because its width decides where the name
        // must stop. The column given to put_before is the one where the figure will start.
        const std::string hp = BSTR(GEARCURRENTDAMAGE(pilot)) + "HP";
        // A long name is cut before the figure instead of running into it.
        put_before(GEARNAME(pilot), 2, w - 1 - display_width(hp),
                   sp && mp   ? CI_LIGHTRED
                   : sp || mp ? CI_YELLOW
                              : CI_LIGHTGRAY);
        AI_PRINTFROMLEFT(hp, w - 1, HITSCOLOR(pilot));
        AI_NEXTLINE();
    }
    // The form number is checked before it indexes FORMNAME; outside the table the name is left
    // blank.
    const std::string form = (MEK->S >= 0 && MEK->S < NUMFORM) ? FORMNAME[MEK->S] : "";
    AI_TITLE(MASSSTRING(MEK) + " " + form + "  PV:" + BSTR(GEARVALUE(MEK)), CI_DARKGRAY);

    const int32_t mode = NATTVALUE(MEK, NAG_ACTION, NAS_MOVEMODE);
    std::string move;
    // A mode outside the table of names is shown as immobile and never reaches the lookup.
    if (mode >= 1 && mode <= NUMMOVEMODE) {
        move = I18N_NAME("MoveModeName", MOVEMODENAME[mode]);
        const std::string broken =
            REPLACEHASH(msg("MekStatDisplay", "Broken"), BSTR(100 - PERCENTDAMAGED(MEK)));
        // The first case that applies wins: the damage display replaces any speed, then a disabled
        // speedometer option shows the value of SPEEDOMETER. With the option on, a base rate of 0
        // shows the condition instead, if sw is set, and otherwise the stored speed appears with
        // its turn mark.
        if (sw && CHEAT_DISPLAY_DAMAGEPERCENT) {
            move += broken;
        } else if (!CHEAT_DISPLAY_SPEEDOMETER) {
            move += " (" + BSTR(SPEEDOMETER(MEK)) + "dpr)";
        } else if (sw && BASEMOVERATE(MEK) == 0) {
            move += broken;
        } else {
            const int32_t action = NATTVALUE(MEK, NAG_ACTION, NAS_MOVEACTION);
            const std::string turn =
                (action == 3 || action == 4) ? msg("MekStatDisplay", "Turn") + " " : "";
            move += " (" + turn + BSTR(NATTVALUE(MEK, NAG_ACTION, NAS_SPEEDOMETER)) + "dpr)";
        }
    } else {
        move = msg("MekStatDisplay", "Immobile");
    }
    const int32_t em = EQUIPMENTMASS(MEK);
    // Both masses are in half units, and enc is one half below the full allowance: for an
    // encumbrance of 10 it is 19, shown as "9.5". The colour is taken from what is left of enc + 1
    // = 20: a load of 14 leaves 6, green; 15 leaves 5, yellow; 20 leaves 0, light red.
    const int32_t enc = 2 * int32_t(GEARENCUMBERANCE(MEK)) - 1;
    const std::string enc_label = msg("MekStatDisplay", "Enc:");
    const std::string load = half_units(em) + "/" + half_units(enc) + "t";
    // The movement keeps a blank before the load's label. A text that reaches the label
    // moves the label (its figure follows it) as far as the block's edge allows; only a
    // text that would push the load out of the block loses its unit, and then is cut.
    const int move_col = w - 25;
    const int room_for_load = display_width(enc_label) + display_width(load);
    // Worked out afresh on each call, since move may be shortened in between. With w = 40 the
    // movement starts at 15 and the label normally at 26; a movement of 14 cells pushes the label
    // to 15 + 14 + 1 = 30.
    auto label_col = [&] { return std::max(w - 14, move_col + display_width(move) + 1); };
    if (label_col() + room_for_load > w + 2) {
        const size_t unit = move.rfind("dpr)");
        // Three characters go and the bracket stays, so "(12dpr)" becomes "(12)".
        if (unit != std::string::npos) move.erase(unit, 3);
    }
    int enc_col = label_col();
    // If even the shorter text leaves too little room, the label returns to its normal column and
    // put_before cuts the movement there.
    if (enc_col + room_for_load > w + 2) enc_col = w - 14;
    put_before(move, move_col, enc_col, CI_DARKGRAY);
    AI_PRINTFROMRIGHT(enc_label, enc_col, CI_LIGHTGRAY);
    // The load figure follows its label, so the two never overlap.
    AI_PRINTFROMRIGHT(load, CX, ENDURANCECOLOR(enc + 1, enc + 1 - em));
    AI_NEXTLINE();
    SHOWSTATUS(MEK);
}

// Draws the modules as three rows of single characters, the letter telling the kind, its colour
// the damage and the background the armour. The place lambda does the drawing, while by_kind and
// by_tier choose what it is given and n counts the places used in the current row.
void CellInfoBlock::DISPLAYMODULES(GEAR* MEK) {
    bool gutted = false, flayed = false;
    if (!GEAROPERATIONAL(MEK)) {
        gutted = NATTVALUE(MEK, NAG_EPISODEDATA, NAS_GUTTED) == 1;
        flayed = NATTVALUE(MEK, NAG_EPISODEDATA, NAS_FLAYED) == 1;
    }
    const int x0 = W() / 2 + 2;
    const int saved_cy = CY;
    int n = 0;
    auto place = [&](GEAR* m) {
        // Places alternate around the centre: n = 0 gives x0, then come x0 - 1, x0 + 1, x0 - 2 and
        // x0 + 2. The count goes up even for a module that falls outside the block, so the others
        // keep their places.
        const int col = (n % 2 == 0) ? x0 + n / 2 : x0 - n / 2 - 1;
        ++n;
        uint8_t fg = HITSCOLOR(m), bg = ARMORDAMAGECOLOR(m);
        // Dark grey on a coloured background would be hard to read, so it turns black there.
        if (fg == CI_DARKGRAY && bg != CI_BLACK) fg = CI_BLACK;
        // Flaying marks every module, gutting just the body. When both are set, the letters are
        // white throughout.
        if (flayed || (gutted && m->S == GS_BODY)) {
            bg = CI_RED;
            fg = gutted ? CI_WHITE : CI_LIGHTMAGENTA;
        }
        if (col < 1 || col > W() + 1 || CY > ZY2 - ZY1 + 1) return;
        CellGrid& g = fe_.grid();
        g.window(ZX1, ZY1, ZX2, ZY2);
        g.gotoxy(col, CY);
        g.textcolor(ink(fg));
        g.textbackground(ink(bg));
        g.write(std::string(1, module_glyph(m->S)));
    };
    // Takes only modules whose tier is 0; by_tier is called with 1 to 3 for those that name their
    // row. The two groups do not overlap, so no module is drawn twice.
    auto by_kind = [&](int kind) {
        for (GEAR* m = MEK->SUBCOM; m; m = m->NEXT)
            if (is_live(m) && m->G == GG_MODULE && m->S == kind && m->STAT[STAT_INFOTIER] == 0)
                place(m);
    };
    auto by_tier = [&](int tier) {
        for (GEAR* m = MEK->SUBCOM; m; m = m->NEXT)
            if (is_live(m) && m->G == GG_MODULE && m->STAT[STAT_INFOTIER] == tier) place(m);
    };
    // Row 1: head, turret, conversion, then storage off the centre column.
    by_kind(GS_HEAD);
    by_kind(GS_TURRET);
    by_kind(GS_CONVERSION);
    // If nothing has taken the centre yet, its place is skipped so that storage still starts
    // beside it. The tail row does the same for the legs.
    n = std::max(n, 1);
    by_kind(GS_STORAGE);
    by_tier(1);
    AI_NEXTLINE();
    n = 0;
    by_kind(GS_BODY);
    by_kind(GS_ARM);
    by_kind(GS_WING);
    by_tier(2);
    AI_NEXTLINE();
    n = 0;
    by_kind(GS_TAIL);
    n = std::max(n, 1);
    by_kind(GS_LEG);
    by_tier(3);
    AI_NEXTLINE();
    // The row goes back to where the picture began, for the figures that the caller prints next to
    // it.
    CY = saved_cy;
    fe_.grid().textbackground(ink(CI_BLACK));
}

void CellInfoBlock::CHARACTERINFO(GEAR* PART) {
    const int w = W();
    AI_TITLE(GEARNAME(PART), CI_WHITE);
    // CY is unchanged after this call, so the three gauges share their rows with the module
    // picture.
    DISPLAYMODULES(PART);
    struct Gauge {
        int32_t cur, max;
        uint8_t colour;
        const char* label;
    } gauges[3] = {
        {GEARCURRENTDAMAGE(PART), GEARMAXDAMAGE(PART), HITSCOLOR(PART), "HP"},
        {CHARCURRENTSTAMINA(PART), CHARSTAMINA(PART),
         ENDURANCECOLOR(CHARSTAMINA(PART), CHARCURRENTSTAMINA(PART)), "SP"},
        {CHARCURRENTMENTAL(PART), CHARMENTAL(PART),
         ENDURANCECOLOR(CHARMENTAL(PART), CHARCURRENTMENTAL(PART)), "MP"},
    };
    for (const Gauge& g : gauges) {
        AI_PRINTFROMLEFT(BSTR(g.cur) + "/" + BSTR(g.max), w - 2, g.colour);
        AI_PRINTFROMLEFT(g.label, w + 1, CI_LIGHTGRAY);
        AI_NEXTLINE();
    }
    if (CHEAT_DISPLAY_SW && CHEAT_DISPLAY_PV) {
        // Worked out in 64 bits, as the product of value and scale can outgrow 32. The second term
        // is a floor that rises with V: at SCALE 0 and V 3 it is 1 * 3 * (450 - 100) = 1050.
        const int64_t s = PART->SCALE + 1;
        const int64_t pv =
            std::max<int64_t>(int64_t(GEARVALUE(PART)) * s, s * PART->V * (150 * PART->V - 100));
        AI_PRINTFROMLEFT(BSTR(pv), w - 2, CI_CYAN);
        AI_PRINTFROMLEFT("PV", w + 1, CI_CYAN);
    }
    const int32_t em = EQUIPMENTMASS(PART);
    const int32_t enc = 2 * int32_t(GEARENCUMBERANCE(PART)) - 1;
    AI_PRINTFROMRIGHT(msg("CharacterInfo", "Enc:"), w - 14, CI_LIGHTGRAY);
    AI_PRINTFROMRIGHT(half_units(em) + "/" + half_units(enc) + "kg", CX,
                      ENDURANCECOLOR(enc + 1, enc + 1 - em));
    AI_NEXTLINE();

    const int cw = std::max((w + 1) / 4, 1);
    for (int i = 1; i <= NUM_CHAR_STATS; ++i) {
        // Four values to a row: with w = 39 each takes 10 cells, so the first four start at 1, 11,
        // 21 and 31 and the fifth is back at 1.
        const int col = ((i - 1) % 4) * cw + 1;
        const std::string name = I18N_NAME("StatName", STATNAME[i]);
        // The label is the first character of the translated name, measured in bytes by char_step
        // so that a multibyte character is not split. At least one byte is asked for.
        const CharStep first = char_step(name, 0, SENC);
        AI_PRINTFROMRIGHT(name.substr(0, std::max(first.bytes, 1)) + ":", col, CI_LIGHTGRAY);
        const int16_t v = CSTAT(PART, i);
        // The colour compares the effective value with the stored one: light green above it, green
        // when equal, light red below.
        const int16_t base = PART->STAT[i];
        AI_PRINTFROMLEFT(BSTR(v), col + 6,
                         v > base    ? CI_LIGHTGREEN
                         : v == base ? CI_GREEN
                                     : CI_LIGHTRED);
        if (i % 4 == 0) AI_NEXTLINE();
    }
    SHOWSTATUS(PART);
}

void CellInfoBlock::MISCINFO(GAMEBOARD* GB, GEAR* PART, bool DEBUGMODE) {
    const int w = W();
    AI_TITLE(GEARNAME(PART, DEBUGMODE), CI_WHITE);
    const int16_t armour = GEARCURRENTARMOR(PART);
    AI_PRINTFROMRIGHT(armour > 0 ? '[' + BSTR(armour) + "] " : std::string("[-] "), 1,
                      ARMORCOLOR(PART));
    const int32_t dp = GEARCURRENTDAMAGE(PART);
    // Starts at CX, right behind the armour figure, whose width varies.
    AI_PRINTFROMRIGHT((dp > 0 ? BSTR(dp) : std::string("-")) + " DP", CX, HITSCOLOR(PART));
    if (GEARMASS(PART) >= 1) AI_PRINTFROMLEFT(MASSSTRING(PART), w + 2, CI_LIGHTGRAY);
    if (PART->G < 0) {
        AI_NEXTLINE();
        AI_PRINTFROMRIGHT(BSTR(PART->G) + "," + BSTR(PART->S) + "," + BSTR(PART->V), 1,
                          CI_LIGHTGRAY);
    }
    // The description begins on the fourth inner row and is left out when the block has none.
    // GAMEMSG takes screen coordinates, hence the zone corners and not CY.
    if (ZY1 + 3 <= ZY2)
        fe_.GAMEMSG(EXTENDEDDESCRIPTION(GB, PART), ZX1, ZY1 + 3, ZX2, ZY2, ColourName::LIGHTGRAY);
}

void CellInfoBlock::METATERRAININFO(GEAR* PART) {
    AI_TITLE(GEARNAME(PART), CI_GREEN);
}

void CellInfoBlock::REPAIRFUELINFO(GEAR* PART) {
    AI_TITLE(GEARNAME(PART), CI_WHITE);
    AI_PRINTFROMLEFT(MASSSTRING(PART), W() + 2, CI_LIGHTGRAY);
    AI_NEXTLINE();
    // Either branch moves down one row, so the DP figure stands on the same row whether or not the
    // skill number is in the table.
    if (PART->S >= 1 && PART->S <= NUMSKILL)
        AI_TITLE(I18N_NAME("SkillMan", SKILLMAN[PART->S].NAME), CI_YELLOW);
    else
        AI_NEXTLINE();
    AI_TITLE(BSTR(PART->V) + " DP", CI_GREEN);
}

// Prints one character for each condition from column 2 on, moving right through CX. The order
// sets the priority, since AI_PRINTCHAR drops what no longer fits.
void CellInfoBlock::SHOWSTATUS(GEAR* PART) {
    CX = 2;
    if (PART->G == GG_CHARACTER) {
        const int32_t hunger = condition(PART, NAS_HUNGER);
        // The highest limit is tested first: 95 and up is light red, 87 to 94 yellow, 71 to 86
        // green, and 70 or less prints nothing.
        if (hunger > 94)
            AI_PRINTCHAR('H', CI_LIGHTRED);
        else if (hunger > 86)
            AI_PRINTCHAR('H', CI_YELLOW);
        else if (hunger > 70)
            AI_PRINTCHAR('H', CI_GREEN);
        const int32_t morale = condition(PART, NAS_MORALEDAMAGE);
        // The value counts damage, so a negative one is good morale and prints a plus. From -20 to
        // 20 nothing is shown.
        if (morale < -20)
            AI_PRINTCHAR('+', CI_LIGHTGREEN);
        else if (morale > 65)
            AI_PRINTCHAR('-', CI_LIGHTRED);
        else if (morale > 40)
            AI_PRINTCHAR('-', CI_YELLOW);
        else if (morale > 20)
            AI_PRINTCHAR('-', CI_GREEN);
    } else if (PART->G == GG_MECHA) {
        // The reverse of the subtraction in MEKSTATDISPLAY: positive here means overloaded. 1 to
        // 10 over prints in dark grey, more in light red.
        const int32_t over = condition(PART, NAS_OVERLOAD) - OVERLOADCAPACITY(PART);
        if (over > 10)
            AI_PRINTCHAR('O', CI_LIGHTRED);
        else if (over > 0)
            AI_PRINTCHAR('O', CI_DARKGRAY);
    }
    for (int t = 1; t <= NUM_STATUS_FX; ++t)
        if (NATTVALUE(PART, NAG_STATUSEFFECT, t) != 0) AI_PRINTCHAR(SX_CHAR[t], SX_COLOR[t]);
    if (NATTVALUE(PART, NAG_EPISODEDATA, NAS_RANSACKED) == 1) AI_PRINTCHAR('$', CI_DARKGRAY);
}

void CellInfoBlock::LOCATIONINFO(GEAR* PART, GAMEBOARD* GB) {
    // The null and live tests come before PART->G is read. Only a master gear that is on the map
    // and is not a prop has a location to show.
    if (!GB || !is_live(PART) || !ISMASTERGEAR(PART) || PART->G == GG_PROP || !ONTHEMAP(PART))
        return;
    const int altitude = MEKALTITUDE(GB, PART);
    const int facing = NATTVALUE(PART, NAG_LOCATION, NAS_D);
    if (ACCESSIBILITY_ON) {
        // The rows are blanked first, because the new direction or altitude may be shorter than
        // the one it replaces.
        for (int y = ZY1 + 1; y <= ZY1 + 3; ++y)
            put_screen("      ", ZX1, y, CI_LIGHTGRAY);
        const std::string dir = (facing >= 0 && facing < 8) ? I18N_NAME("DIR", DIRSTR[facing]) : "";
        put_screen(msg("LocationInfo", "Dir:") + dir, ZX1, ZY1 + 1, CI_LIGHTGRAY);
        put_screen(msg("LocationInfo", "Alt:") + BSTR(altitude), ZX1, ZY1 + 2, CI_LIGHTGRAY);
    } else {
        for (int y = ZY1 + 1; y <= ZY1 + 3; ++y)
            put_screen("   ", ZX1 + 2, y, CI_LIGHTGRAY);
        // The centre of a square of three by three cells, the same one the loop above blanks:
        // columns ZX1 + 2 to ZX1 + 4, rows ZY1 + 1 to ZY1 + 3.
        const int cx = ZX1 + 3, cy = ZY1 + 2;
        if (altitude >= 0)
            put_screen(BSTR(altitude), cx, cy, CI_LIGHTGRAY);
        else
            put_screen(BSTR(std::abs(altitude)), cx, cy, CI_LIGHTBLUE);
        // The step for the facing places a plus in front of the centre and an equals sign on the
        // opposite side; a step of 0,0 draws neither.
        const Step d = angdir(facing);
        if (d.X != 0 || d.Y != 0) {
            put_screen("+", cx + d.X, cy + d.Y, CI_WHITE);
            put_screen("=", cx - d.X, cy - d.Y, CI_DARKGRAY);
        }
        const bool moving = SPEEDOMETER(PART) > 0;
        const bool running = NATTVALUE(PART, NAG_ACTION, NAS_MOVEACTION) == 2;
        put_screen("G", ZX1, ZY1 + 2, moving ? (running ? CI_LIGHTCYAN : CI_CYAN) : CI_DARKGRAY);
        put_screen("S", ZX1, ZY1 + 3, moving ? CI_DARKGRAY : CI_CYAN);
    }
}

// ---- The text front end's panel routines ----

void CellFrontEnd::DISPLAYGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area, bool debug) {
    const CellBox b = box_of(area);
    // This has to run first: it sets the zone corners that LOCATIONINFO draws from, and it clears
    // the block. The last call restores the clipping after LOCATIONINFO has switched to the whole
    // screen.
    info_.GEARINFO(gb, part, b.X1, b.Y1, b.X2, b.Y2, TEAMCOLOR(gb, part), debug);
    if (!debug) info_.LOCATIONINFO(part, gb);
    MAXCLIPZONE();
}

void CellFrontEnd::DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    DISPLAYGEARINFO(part, gb, area, false);
}

void CellFrontEnd::LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    DISPLAYGEARINFO(part, gb, area, false);
}

} // namespace zk
