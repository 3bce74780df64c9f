// The text screens about one person: a conversation partner's status line, the quick
// weapon line, the character sheet, the injury list and the map editor's pen line.
// They write through the block and line operations of the information blocks.
#include "core/gears.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "text/mapview.h"
#include "text/text_frontend.h"
#include "world/board.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

namespace {

// The person a sheet is about: the character itself, or the pilot of anything else.
GEAR* sheet_person(GEAR* pc) {
    if (!is_live(pc)) return nullptr;
    if (pc->G == GG_CHARACTER) return pc;
    GEAR* pilot = LOCATEPILOT(pc);
    return is_live(pilot) ? pilot : nullptr;
}

} // namespace

// Returns without touching the screen when npc is not live. Otherwise the shared block info_ is
// pointed at zone 12, emptied and filled again: name and job on the title lines, then both gauges.
void CellFrontEnd::DISPLAYINTERACTSTATUS(GAMEBOARD*, GEAR* npc, int16_t react, int16_t endurance) {
    if (!is_live(npc)) return;
    CellInfoBlock& b = info_;
    const CellBox z = zones_[12];
    // The conversation's own frame surrounds this zone, so the block has none.
    b.ZX1 = z.X1;
    b.ZY1 = z.Y1;
    b.ZX2 = z.X2;
    b.ZY2 = z.Y2;
    // The block keeps its line position from whatever was shown last, so it is set back to the top
    // before the first title.
    b.CX = 1;
    b.CY = 1;
    CLRZONE(ZONE_INTERACTSTATUS);
    b.AI_TITLE(GEARNAME(npc), CI_LIGHTGREEN);
    b.AI_TITLE(JOBAGEGENDERDESC(npc), CI_GREEN);
    b.AI_PRINTFROMRIGHT("[:)]", 1, CI_GREEN);
    // One sign for each full four points plus one, so a small reaction still shows: 3 gives "+", 4
    // gives "++", -8 gives "---". Exactly zero falls through to the neutral mark.
    if (react > 0)
        b.AI_PRINTFROMRIGHT(std::string(size_t(react / 4 + 1), '+'), 5, CI_LIGHTGREEN);
    else if (react < 0)
        b.AI_PRINTFROMRIGHT(std::string(size_t(-int(react) / 4 + 1), '-'), 5, CI_LIGHTRED);
    else
        b.AI_PRINTFROMRIGHT("~~~", 5, CI_YELLOW);
    const int w = b.W();
    // The label is four characters wide, so starting it at w - 12 puts its end just before the bar
    // at w - 8.
    b.AI_PRINTFROMRIGHT("[Zz]", w - 12, CI_GREEN);
    // The bar has one mark for each point and stops at ten: 3 shows ">>>" and 25 shows ten marks.
    // At zero or below the label stands alone.
    if (endurance > 0)
        b.AI_PRINTFROMRIGHT(std::string(size_t(std::min<int>(endurance, 10)), '>'), w - 8,
                            CI_LIGHTGREEN);
    MAXCLIPZONE();
}

std::string CellFrontEnd::JOBAGEGENDERDESC(GEAR* npc) {
    return job_age_gender_text(npc);
}

// Name and description go out as one message in the first menu zone; a part that is not live
// leaves that zone as it was.
void CellFrontEnd::QUICKWEAPONINFO(GEAR* part) {
    if (!is_live(part)) return;
    GAMEMSG(GEARNAME(part) + " " + WEAPONDESCRIPTION(part), ZONE_MENU1, ColourName::INFOGREEN,
            FontKind::Info);
}

// Accepts a character or something with a pilot, and returns before drawing when sheet_person
// finds nobody. Statistics fill the left column, experience, mecha and faction the right one, and
// the biography goes to a zone of its own.
void CellFrontEnd::CHARACTERDISPLAY(GEAR* pc_in, GAMEBOARD* gb, const Area&) {
    GEAR* pc = sheet_person(pc_in);
    if (!pc) return;
    CellInfoBlock& b = info_;
    const CellBox m = zones_[1];
    b.SETINFOZONE(m.X1, m.Y1, m.X2, m.Y2, ColourName::PLAYERBLUE);
    b.AI_TITLE(GEARNAME(pc), CI_WHITE);
    b.AI_TITLE(JOBAGEGENDERDESC(pc), CI_GREEN);
    b.AI_NEXTLINE();

    // Both columns start on this line, so it is kept before the loop moves CY down.
    const int first_line = b.CY;
    for (int i = 1; i <= NUM_CHAR_STATS; ++i) {
        const int16_t v = CSTAT(pc, i);
        // Three points to a rank, rounded up, with 7 as the top: 4 to 6 give 2, 13 gives 5, and 19
        // or more gives 7. A value such as -5 gives -1 here and is raised to 0 where the message
        // key is built.
        const int rank = std::min((v + 2) / 3, 7);
        // The colour compares the current value with the one stored in STAT: light green above it,
        // green when equal, light red below.
        const uint8_t c = v > pc->STAT[i]    ? CI_LIGHTGREEN
                          : v == pc->STAT[i] ? CI_GREEN
                                             : CI_LIGHTRED;
        b.AI_PRINTFROMRIGHT(I18N_NAME("StatName", STATNAME[i]), 2, CI_LIGHTGRAY);
        b.AI_PRINTFROMLEFT(BSTR(v), 15, c);
        b.AI_PRINTFROMRIGHT(MSGSTRING("STATRANK" + BSTR(std::max(rank, 0))), 16, c);
        b.AI_NEXTLINE();
    }
    // Kept so that the block can end under the longer of the two columns.
    const int after_stats = b.CY;

    // The second column starts again beside the first statistic, a blank clear of the
    // widest rank word the first column can show.
    b.CY = first_line;
    int widest_rank = 0;
    for (int r = 0; r <= 7; ++r)
        widest_rank = std::max(widest_rank, display_width(MSGSTRING("STATRANK" + BSTR(r))));
    // Rank words begin at column 16. With a width of 40 and a widest word of 12 cells, the middle
    // gives 23 but the words need 16 + 12 + 1, so the column starts at 29.
    const int x = std::max(b.W() / 2 + 3, 16 + widest_rank + 1);
    // Writes one label and value in the second column and moves down a line; the calls below
    // depend on that step for their order.
    auto row = [&](const std::string& label, const std::string& value) {
        b.AI_PRINTFROMRIGHT(MSGSTRING(label), x, CI_LIGHTGRAY);
        b.AI_PRINTFROMLEFT(value, b.W() + 2, CI_GREEN);
        b.AI_NEXTLINE();
    };
    const int32_t total = NATTVALUE(pc, NAG_EXPERIENCE, NAS_TOTALXP);
    row("INFO_XP", BSTR(total));
    // Widened to 64 bits before subtracting, so that extreme stored values cannot overflow. A
    // total of 500 with 320 spent shows 180.
    row("INFO_XPLeft", BSTR(int64_t(total) - NATTVALUE(pc, NAG_EXPERIENCE, NAS_SPENTXP)));
    row("INFO_Credits", '$' + BSTR(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS)));
    // The mecha and the faction are both looked up through the board, so a sheet shown without one
    // ends after the credits.
    if (gb) {
        GEAR* mek = FINDPILOTSMECHA(gb->MEKS, pc);
        if (is_live(mek)) {
            b.AI_NEXTLINE();
            b.AI_PRINTFROMRIGHT(MSGSTRING("INFO_MekSelect"), x, CI_LIGHTGRAY);
            b.AI_NEXTLINE();
            b.AI_PRINTFROMRIGHT(FULLGEARNAME(mek), x, CI_GREEN);
            b.AI_NEXTLINE();
        }
        const int32_t fid = NATTVALUE(pc, NAG_PERSONAL, NAS_FACTIONID);
        // An id of 0 stands for no faction, and the search needs a scene to start from; either one
        // missing leaves the section out.
        GEAR* fac = (fid != 0 && gb->SCENE) ? SEEKFACTION(gb->SCENE, fid) : nullptr;
        if (is_live(fac)) {
            b.AI_NEXTLINE();
            b.AI_PRINTFROMRIGHT(MSGSTRING("INFO_Faction"), x, CI_LIGHTGRAY);
            b.AI_NEXTLINE();
            b.AI_PRINTFROMRIGHT(GEARNAME(fac), x, CI_GREEN);
            b.AI_NEXTLINE();
        }
    }
    // The second column may end above or below the statistics, depending on which sections were
    // shown; the block goes on from the lower line.
    b.CY = std::max(b.CY, after_stats);
    const std::string bio = GEARSATTVALUE(pc, "BIO1");
    if (!bio.empty()) {
        // The biography zone reaches the map zone's last row, where the sheet's frame
        // is: the text keeps inside the frame.
        const CellBox z = zones_[20];
        const CellInfoBlock& b = info_;
        // The text box is the overlap of the biography zone and the sheet's block: the larger left
        // and top, the smaller right and bottom. A zone ending on row 24 with a block ending on
        // row 23 gives text down to row 23.
        GAMEMSG(bio, std::max<int>(z.X1, b.ZX1), std::max<int>(z.Y1, b.ZY1),
                std::min<int>(z.X2, b.ZX2), std::min<int>(z.Y2, b.ZY2), ColourName::GREEN);
    }
    MAXCLIPZONE();
}

// Shows the injuries in the same block and zone as the character sheet, one line for each entry of
// injury_lines, so it replaces a sheet shown there.
void CellFrontEnd::INJURYVIEWER(GEAR* pc_in, const Redraw&) {
    GEAR* pc = sheet_person(pc_in);
    if (!pc) return;
    CellInfoBlock& b = info_;
    const CellBox m = zones_[1];
    b.SETINFOZONE(m.X1, m.Y1, m.X2, m.Y2, ColourName::PLAYERBLUE);
    b.AI_TITLE(MSGSTRING("INFO_InjuriesTitle"), CI_WHITE);
    for (const InjuryLine& l : injury_lines(pc)) {
        // The three named grades have fixed colours. Any other grade is coloured from the line's
        // own damage figures.
        const uint8_t c = l.grade == InjuryLine::Bad    ? uint8_t(CI_LIGHTRED)
                          : l.grade == InjuryLine::Fair ? uint8_t(CI_YELLOW)
                          : l.grade == InjuryLine::Mild ? uint8_t(CI_GREEN)
                                                        : STATUSCOLOR(l.max_damage, l.damage);
        b.AI_PRINTFROMRIGHT(l.text, 2, c);
        b.AI_NEXTLINE();
    }
    MAXCLIPZONE();
}

void CellFrontEnd::MAPEDITINFO(int pen, int, int x, int y) {
    CellGrid& g = grid();
    const CellBox info = zones_[3];
    // The zone's coordinates count from the screen's corner while gotoxy counts from the window's,
    // so the window must be the whole screen first. It also lets clreol reach the screen's right
    // edge.
    MAXCLIPZONE();
    g.gotoxy(info.X1 + 1, info.Y1 + 1);
    // On a console-style grid clreol fills with the current background, so black has to be set
    // before the clear.
    g.textbackground(CI_BLACK);
    g.clreol();
    g.textcolor(CI_WHITE);
    g.write("[");
    // The SDL grid takes the terrain's colour as RGB; the other screens take a palette index.
    g.textcolor(screen_.kind() == ScreenKind::SdlGrid ? TERRCOLOR_RGB(pen) : TERRCOLOR_INDEX(pen));
    g.write(std::string(1, TERRGFX(pen)));
    g.textcolor(CI_WHITE);
    // The name stops at the screen's edge rather than wrapping onto the next row.
    const std::string rest = to_grid("] " + I18N_NAME("TerrMan", terrain(pen).NAME));
    // The cursor column counts from 0, so at column 70 of 80 ten cells remain. The cut is made
    // after to_grid because fit_cells counts bytes in the grid's encoding.
    g.write(rest.substr(0, fit_cells(rest, g.cols() - g.cursor_col(), g.encoding())));
    CMESSAGE(BSTR(x) + "," + BSTR(y), ZONE_CLOCK, ColourName::WHITE);
}

} // namespace zk
