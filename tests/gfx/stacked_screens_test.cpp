// Screens standing over other screens, painted with the real redraws: the topmost box
// owns its area (the part browser over the design page and over the battle's target
// panel), a page that covers the screen leaves the panels behind it out (the manual over
// the battle, the log over the headquarters), a virtual
// gear's page keeps its numbers and its description apart, and the message box shows
// whole lines only.
#include "panels_fixture.h"

#include "core/gears_base.h"
#include "core/messages.h"
#include "game/backpack.h"
#include "game/braskhq.h"
#include "game/menugear.h"
#include "game/partscreens.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "gfx/sdlinfo.h"
#include "gfx/sdlmap.h"
#include "gfx/sdlmenus.h"
#include "gfx/zones.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"
#include "world/teams.h"

#include <functional>
#include <vector>

namespace zk::testing_gfx {
namespace {

class StackedScreens : public PanelWindow {
  protected:
    void TearDown() override {
        sdl::KEYS.wait_event = [](uint32_t ms) { SDL_WaitEventTimeout(nullptr, int(ms)); };
        MPB_REDRAW = nullptr;
        BP_SOURCE = nullptr;
        BP_ACTIVEMENU = nullptr;
        INFOGB = nullptr;
        PCACTIONRD_GB = nullptr;
        PCACTIONRD_PC = nullptr;
        DISPOSEMAP(gb);
        PanelWindow::TearDown();
    }
    GEAR* on_board(GEAR* g, int x, int y, int team) {
        SETNATT(g, NAG_LOCATION, NAS_X, x);
        SETNATT(g, NAG_LOCATION, NAS_Y, y);
        SETNATT(g, NAG_LOCATION, NAS_TEAM, team);
        return g;
    }
    std::vector<SDL_Color> grab(Rect r) {
        r = visible(r);
        std::vector<SDL_Color> out;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                out.push_back(pixel(x, y));
        return out;
    }
    static int differing(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
        return n;
    }
    // The part browser's page on the Drover's hull, over what the redraw paints.
    void part_browser_over(GEAR* drover, const Redraw& behind) {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_FHQMENU);
        BUILDGEARMENU(menu, drover, false);
        SETITEMBYPOSITION(menu, 2);
        MPB_REDRAW = behind;
        BP_SOURCE = drover;
        BP_ACTIVEMENU = menu;
        sdl::DISPLAYMENU(*menu, PARTBROWSERREDRAW);
        BP_ACTIVEMENU = nullptr;
        MPB_REDRAW = nullptr;
        DISPOSERPGMENU(menu);
    }
    // The face of the box around a zone: its backdrop reaches four pixels out.
    static Rect face(Zone z) { return GROWRECT(sdl::GETRECT(z), 4, 4); }

    GAMEBOARD* gb = NEWMAP();
};

TEST_F(StackedScreens, TheTopmostBoxHidesWhatIsUnderIt) {
    GEAR* drover = on_board(mecha("Drover.txt", gb->MEKS), 10, 10, NAV_DEFPLAYERTEAM);
    GEAR* bastion = mecha("Bastion.txt");
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            gb->MAP(x, y).VISIBLE = true;
    sdl::FOCUSONMEK(gb, drover);
    struct Case {
        const char* name;
        Redraw behind;
    } cases[] = {
        // The design browser's page, describing another design, under the part browser.
        {"the design page",
         [bastion] {
             sdl::CLRSCREEN();
             sdl::INFOBOX(sdl::GETRECT(ZONE_FHQMENU));
             sdl::INFOBOX(sdl::GETRECT(ZONE_FHQINFO));
             sdl::LONGFORMGEARINFO(bastion, nullptr, sdl::GETRECT(ZONE_FHQINFO));
         }},
        // The battle's screen with the target panel at the top right.
        {"the target panel",
         [this, drover] {
             PCACTIONRD_GB = gb;
             PCACTIONRD_PC = drover;
             PCACTIONREDRAW_WO_FLIP();
         }},
    };
    part_browser_over(drover, [] { sdl::CLRSCREEN(); });
    const auto alone = grab(face(ZONE_FHQINFO));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        part_browser_over(drover, c.behind);
        EXPECT_EQ(differing(grab(face(ZONE_FHQINFO)), alone), 0)
            << "the part page shows what is under it";
    }
    // A box over the map alone still lets the map show through, as the options ask.
    sdl::CLRSCREEN();
    sdl::INFOBOX(sdl::GETRECT(ZONE_FHQINFO));
    const auto over_black = grab(face(ZONE_FHQINFO));
    sdl::SDLCOMBATDISPLAY(gb);
    sdl::INFOBOX(sdl::GETRECT(ZONE_FHQINFO));
    EXPECT_GT(differing(grab(face(ZONE_FHQINFO)), over_black), 1000);
}

TEST_F(StackedScreens, APageOverTheBattleLeavesTheTargetPanelOut) {
    GEAR* drover = on_board(mecha("Drover.txt", gb->MEKS), 10, 10, NAV_DEFPLAYERTEAM);
    const fs::path manual = fs::current_path() / "manual.txt";
    test::write_bytes(manual, "A manual\r\nMOVING AROUND\r\nWalk with the direction keys.\r\n");
    PCACTIONRD_PC = drover;
    // The page's first picture, then Escape.
    push_key(SDLK_ESCAPE);
    BROWSETEXTFILE(gb, manual.string());
    const Rect page = face(ZONE_MORETEXT), target = visible(sdl::GETRECT(ZONE_TARGETINFO));
    EXPECT_GT(count(page, ColourName::NEUTRALGREY), 50) << "no page";
    // The panel's name is in the highlight colour; above and beside the page it showed.
    EXPECT_EQ(count(target, ColourName::INFOHILIGHT), 0)
        << "the target panel stands under the page";
}

TEST_F(StackedScreens, APageOverTheHeadquartersLeavesItsListsOut) {
    CAMPAIGN* camp = NEWCAMPAIGN();
    camp->SOURCE = NEWGEAR(nullptr);
    camp->SOURCE->G = GG_UNIT;
    SETSATT(camp->SOURCE, "name <Testers>");
    const std::string saved_base = SAVE_UNIT_BASE;
    SAVE_UNIT_BASE = "ZKU"; // the unit is saved at the exit, here in the test's folder
    const Rect pilots = sdl::GETRECT(ZONE_HQPILOTS);
    int stage = 0, waits = 0;
    bool looked = false;
    // The log's page is looked at when it waits; then it and the headquarters are left.
    sdl::KEYS.wait_event = [&](uint32_t) {
        ++waits;
        if (stage == 0 && ISMENUACTIVE) {
            push_printable('V');
            stage = 1;
        } else if (stage == 1 && !ISMENUACTIVE) {
            looked = true;
            EXPECT_GT(count(face(ZONE_MORETEXT), ColourName::NEUTRALGREY), 0) << "no page";
            // The pilots' list box has its top edge above the page.
            EXPECT_EQ(non_black({pilots.x, pilots.y - 8, pilots.w, 6}), 0)
                << "the headquarters' lists stand under the page";
            push_key(SDLK_ESCAPE);
            stage = 2;
        } else if ((stage == 2 && ISMENUACTIVE) || waits > 500) {
            push_printable('Q');
            stage = 3;
        }
    };
    DIALOGMSG("A line for the log.");
    HQMAIN(camp);
    SAVE_UNIT_BASE = saved_base;
    EXPECT_TRUE(looked) << "the log's page never waited";
    DISPOSECAMPAIGN(camp);
}

TEST_F(StackedScreens, AVirtualGearsNumbersAndDescriptionTakeLinesOfTheirOwn) {
    GEAR* form = NEWGEAR(nullptr);
    form->G = -8, form->S = 6, form->V = 0;
    SETSATT(form, "name <Platonic Form>");
    SETSATT(form, "desc <A long description that runs across the whole width of the page.>");
    const Rect z = sdl::GETRECT(ZONE_FHQINFO);
    clear();
    sdl::LONGFORMGEARINFO(form, nullptr, z);
    DISPOSEGEAR(form);
    // The rows that hold the white numbers hold nothing of the green description.
    int top = -1, bottom = -1;
    for (int y = z.y; y < z.y + z.h; ++y)
        if (count({z.x, y, z.w, 1}, ColourName::STDWHITE) > 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0) << "no numbers";
    const int below_mass = top - 2; // the mass line above the numbers is green too
    EXPECT_EQ(count({z.x, below_mass, z.w, bottom - below_mass + 1}, ColourName::INFOGREEN), 0);
    EXPECT_GT(count({z.x, bottom + 1, z.w, z.y + z.h - bottom - 1}, ColourName::INFOGREEN), 20)
        << "no description below the numbers";
}

TEST_F(StackedScreens, TheMessageBoxShowsWholeLinesOnly) {
    for (int i = 1; i <= 12; ++i)
        sdl::gfx_DIALOGMSG("Message number " + std::to_string(i));
    const int skip = sdl::line_skip(sdl::GAME_FONT);
    // Three lines and a part of a fourth fit.
    const Rect z{100, 100, 400, 3 * skip + skip / 2};
    clear();
    sdl::draw_console(z);
    EXPECT_EQ(non_black({z.x, z.y, z.w, z.h - 3 * skip}), 0) << "a cut line shows at the top";
    EXPECT_GT(non_black({z.x, z.y + z.h - 3 * skip, z.w, 3 * skip}), 100);
}

} // namespace
} // namespace zk::testing_gfx
