// The information panels on real gears under the dummy video driver: the colour scales,
// the module diagram's slots and frames, the player's panel in the combat display, the
// target panel of a mecha, a character and a damaged target, the status icons, the text
// cursor, and the long-form pages, checked by region.
#include "panels_fixture.h"

#include "core/encoding.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "gfx/sdlinfo.h"
#include "gfx/sdlmap.h"
#include "gfx/zones.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "world/teams.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace zk::testing_gfx {
namespace {

using sdl::ENDURANCECOLOR;
using sdl::STATUSCOLOR;

TEST(PanelColours, StatusAndEnduranceScales) {
    struct Case {
        int full, current;
        ColourName status, endurance;
    } cases[] = {
        {100, 100, ColourName::STATUSPERFECT, ColourName::STATUSPERFECT},
        {100, 51, ColourName::STATUSOK, ColourName::STATUSOK},
        {100, 50, ColourName::STATUSFAIR, ColourName::STATUSOK},
        {100, 25, ColourName::STATUSBAD, ColourName::STATUSOK},
        {100, 12, ColourName::STATUSCRITICAL, ColourName::STATUSOK},
        {100, 0, ColourName::STATUSKO, ColourName::STATUSBAD},
        {0, 0, ColourName::STATUSPERFECT, ColourName::STATUSPERFECT},
        {10, 6, ColourName::STATUSOK, ColourName::STATUSOK},
        {10, 5, ColourName::STATUSFAIR, ColourName::STATUSFAIR},
        {10, 1, ColourName::STATUSCRITICAL, ColourName::STATUSFAIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.full) + "/" + std::to_string(c.current));
        EXPECT_EQ(STATUSCOLOR(c.full, c.current).name, c.status);
        EXPECT_EQ(ENDURANCECOLOR(c.full, c.current).name, c.endurance);
    }
}

class Panels : public PanelWindow {
  protected:
    void TearDown() override {
        TERMINAL_BIDIRTL = false;
        sdl::COMDISPLAY_PC = nullptr;
        DISPOSEMAP(gb);
        PanelWindow::TearDown();
    }
    GEAR* place(GEAR* g, int x, int y, int team) {
        SETNATT(g, NAG_LOCATION, NAS_X, x);
        SETNATT(g, NAG_LOCATION, NAS_Y, y);
        SETNATT(g, NAG_LOCATION, NAS_TEAM, team);
        SETNATT(g, NAG_ACTION, NAS_MOVEMODE, g->G == GG_MECHA ? MM_WALK : MM_WALK);
        return g;
    }
    static GEAR* module(GEAR* mek, int kind) {
        GEAR* m = NEWGEAR(mek);
        m->G = GG_MODULE, m->S = int16_t(kind), m->V = 5, m->SCALE = 2;
        INSERTSUBCOM(mek, m);
        return m;
    }
    int pixels(Rect r, const std::function<bool(SDL_Color)>& test) {
        r = visible(r);
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += test(pixel(x, y));
        return n;
    }
    // The module pictures are green when whole and turn red as they are hurt.
    static bool greenish(SDL_Color c) { return c.g > 150 && c.r < 110; }
    static bool reddish(SDL_Color c) { return c.r > 150 && c.g < 120 && c.b < 80; }
    // The area under a panel's title where the module diagram stands.
    Rect diagram(Rect panel) {
        return {panel.x + panel.w / 2 - 45, panel.y + sdl::line_skip(sdl::GAME_FONT), 90, 51};
    }
    // Something is drawn in the rectangle and nothing outside it.
    void expect_nothing_outside(Rect r) {
        EXPECT_GT(non_black(r), 0);
        int x0 = INT32_MAX, x1 = -1, y0 = INT32_MAX, y1 = -1;
        for (int y = 0; y < sdl::screen_h(); ++y)
            for (int x = 0; x < sdl::screen_w(); ++x) {
                const SDL_Color c = pixel(x, y);
                if ((x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) ||
                    c.r + c.g + c.b == 0)
                    continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
        EXPECT_EQ(x1, -1) << "drawn outside from " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
    GAMEBOARD* gb = NEWMAP();
};

TEST_F(Panels, TheModuleDiagramPlacesEveryModuleInItsSlot) {
    GEAR* mek = NEWGEAR(nullptr);
    mek->G = GG_MECHA, mek->SCALE = 2;
    GEAR* head = module(mek, GS_HEAD);
    module(mek, GS_BODY);
    GEAR* left_arm = module(mek, GS_ARM);
    module(mek, GS_ARM);
    module(mek, GS_LEG);
    module(mek, GS_LEG);
    // Icons are 16 pixels wide, slots 12 apart; x0 is the centre slot.
    const int x0 = 300 + 100 - 7, y0 = 100;
    auto slot = [&](int n, int row) {
        const int x = n % 2 == 0 ? x0 + (n / 2) * 12 : x0 - (n / 2) * 12 - 12;
        return pixel(x + 8, y0 + 17 * row + 8);
    };
    auto drawn = [](SDL_Color c) { return c.r + c.g + c.b > 0; };
    clear();
    sdl::DISPLAYMODULES(mek, {300, 100, 200, 0});
    EXPECT_TRUE(drawn(slot(0, 0)));    // the head in the centre of the top row
    EXPECT_FALSE(drawn(slot(1, 0)));   // nothing beside it
    EXPECT_TRUE(drawn(slot(0, 1)));    // the body in the middle row
    EXPECT_TRUE(greenish(slot(1, 1))); // the arms left and right of it, whole
    EXPECT_TRUE(greenish(slot(2, 1)));
    EXPECT_FALSE(drawn(slot(0, 2))); // the legs leave the centre of the bottom row free
    EXPECT_TRUE(drawn(slot(1, 2)));
    EXPECT_TRUE(drawn(slot(2, 2)));

    // A badly hurt arm turns red; a wrecked one shows its empty "gone" picture.
    SETNATT(left_arm, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(left_arm) - 1);
    clear();
    sdl::DISPLAYMODULES(mek, {300, 100, 200, 0});
    EXPECT_TRUE(reddish(slot(1, 1)));
    SETNATT(left_arm, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(left_arm));
    clear();
    sdl::DISPLAYMODULES(mek, {300, 100, 200, 0});
    EXPECT_FALSE(drawn(slot(1, 1)));

    // Without a head the centre of the top row stays free and storage starts left of it
    // (a storage pod has no structure of its own: its armour is what shows).
    REMOVEGEAR(mek->SUBCOM, head);
    module(mek, GS_STORAGE)->STAT[STAT_ARMOR] = 2;
    clear();
    sdl::DISPLAYMODULES(mek, {300, 100, 200, 0});
    EXPECT_FALSE(drawn(slot(0, 0)));
    EXPECT_TRUE(drawn(pixel(x0 - 12 + 1, y0 + 8))); // the armour's outline, one slot left
    DISPOSEGEAR(mek);
}

TEST_F(Panels, TheCombatDisplayShowsThePanelOfTheGearInPlay) {
    GEAR* mek = place(mecha("Bastion.txt", gb->MEKS), 10, 10, NAV_DEFPLAYERTEAM);
    ASSERT_NE(mek, nullptr);
    const Rect z = visible(sdl::GETRECT(ZONE_PCINFO));
    sdl::SDLCOMBATDISPLAY(gb);
    const int names_without = count(z, ColourName::INFOHILIGHT);
    sdl::COMDISPLAY_PC = mek;
    sdl::SDLCOMBATDISPLAY(gb);
    shot("panel_pc_mecha");
    EXPECT_GT(count(z, ColourName::INFOHILIGHT), names_without + 20); // the name
    EXPECT_GT(count(z, ColourName::INFOGREEN), 20);                   // MV, TR, SE, move line
    EXPECT_GT(pixels(diagram(z), greenish), 40);                      // whole modules
    // The gauges stand at the panel's left: compass, altimeter, speedometer.
    EXPECT_GT(non_black({z.x + 3, z.y + sdl::line_skip(sdl::GAME_FONT), 66, 40}), 200);

    // A character on foot has its own panel: hit, stamina and mental points.
    GEAR* pc = place(character("Ivo Sarne", NAV_MALE, gb->MEKS), 12, 12, NAV_DEFPLAYERTEAM);
    sdl::COMDISPLAY_PC = pc;
    sdl::SDLCOMBATDISPLAY(gb);
    shot("panel_pc_character");
    EXPECT_GT(count(z, ColourName::STATUSPERFECT), 20); // 16/16 and the full points
    EXPECT_GT(count(z, ColourName::STATUSOK), 20);      // the eight statistics
    for (const auto& l : missing_messages())
        ADD_FAILURE() << l;
}

TEST_F(Panels, TargetPanelsOfAMechaACharacterAndADamagedTarget) {
    const Rect z = sdl::GETRECT(ZONE_TARGETINFO);
    GEAR* mek = place(mecha("Bastion.txt", gb->MEKS), 10, 10, 2);
    clear();
    sdl::DISPLAYTARGETINFO(mek, gb, z);
    shot("panel_target_mecha");
    expect_nothing_outside(z);
    EXPECT_GT(pixels(diagram(z), greenish), 40);
    EXPECT_EQ(pixels(diagram(z), reddish), 0);

    for (GEAR* m = mek->SUBCOM; m; m = m->NEXT)
        if (m->G == GG_MODULE) SETNATT(m, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(m) - 1);
    clear();
    sdl::DISPLAYTARGETINFO(mek, gb, z);
    shot("panel_target_damaged_mecha");
    EXPECT_GT(pixels(diagram(z), reddish), 40);

    GEAR* pc = place(character("Mara Quill", NAV_FEMALE, gb->MEKS), 11, 10, 2);
    clear();
    sdl::DISPLAYTARGETINFO(pc, gb, z);
    expect_nothing_outside(z);
    EXPECT_GT(count(z, ColourName::STATUSPERFECT), 20);
    EXPECT_EQ(count(z, ColourName::STATUSBAD), 0);
    SETNATT(pc, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(pc) * 4 / 5);
    clear();
    sdl::DISPLAYTARGETINFO(pc, gb, z);
    shot("panel_target_damaged_character");
    EXPECT_GT(count(z, ColourName::STATUSBAD), 10); // the hit points
    for (const auto& l : missing_messages())
        ADD_FAILURE() << l;
}

TEST_F(Panels, NilAndRemovedGearsDrawNothingButTheDebugPanel) {
    const Rect z = sdl::GETRECT(ZONE_TARGETINFO);
    GEAR* removed = NEWGEAR(nullptr);
    removed->G = GG_WEAPON;
    SETSATT(removed, "name <Old Rifle>");
    clear();
    sdl::GEARINFO(nullptr, z, ColourName::ENEMYRED, gb);
    sdl::DISPLAYPCINFO(nullptr, gb);
    removed->G = GG_DISPOSEGEAR;
    sdl::GEARINFO(removed, z, ColourName::ENEMYRED, gb);
    sdl::LONGFORMGEARINFO(removed, gb, z);
    sdl::CHARACTERDISPLAY(removed, gb, z);
    EXPECT_EQ(non_black({0, 0, sdl::screen_w(), sdl::screen_h()}), 0);
    sdl::GEARINFO(removed, z, ColourName::ENEMYRED, gb, true);
    EXPECT_GT(non_black(z), 0);
    removed->G = GG_WEAPON;
    DISPOSEGEAR(removed);
}

TEST_F(Panels, StatusIconsShowHungerAndStatusEffects) {
    GEAR* pc = character("Bo", NAV_MALE);
    const Rect icon{300, 300, 10, 12};
    struct Case {
        int hunger, status;
        bool shown;
    } cases[] = {{70, 0, false}, {95, 0, true}, {71, 0, true}, {0, 3, true}};
    for (const Case& c : cases) {
        SETNATT(pc, NAG_CONDITION, NAS_HUNGER, c.hunger);
        SETNATT(pc, NAG_STATUSEFFECT, 1, c.status);
        clear();
        sdl::DISPLAYSTATUSFX(pc, {icon.x, icon.y, 0, 0});
        EXPECT_EQ(non_black(icon) > 0, c.shown) << c.hunger << " " << c.status;
    }
}

TEST_F(Panels, ThePanelCursorFollowsTheTextItWrites) {
    sdl::SETINFOZONE({100, 100, 200, 150});
    sdl::AI_TITLE("Heading", ColourName::INFOHILIGHT);
    // A centred title leaves the cursor round the panel's centre, a line further down.
    EXPECT_NEAR(sdl::CDEST.x + sdl::CDEST.w / 2, 200, 1);
    EXPECT_EQ(sdl::CDEST.y, 100 + sdl::line_skip(sdl::GAME_FONT));
    sdl::CDEST.x = 100, sdl::CDEST.w = 200;
    sdl::AI_TEXT("A short paragraph.", ColourName::INFOGREEN);
    EXPECT_EQ(sdl::CDEST.x, 100);
    TERMINAL_BIDIRTL = true;
    const int y = sdl::CDEST.y;
    sdl::AI_TEXT("Right to left.", ColourName::INFOGREEN);
    // The paragraph picture is as wide as the cursor was; its right edge is the panel's.
    EXPECT_EQ(sdl::CDEST.x, 300 - sdl::CDEST.w);
    EXPECT_EQ(sdl::CDEST.y, y + sdl::line_skip(sdl::INFO_FONT) + 8);
}

TEST_F(Panels, LongFormPagesAndSheetsStayInTheirZones) {
    GEAR* mek = place(mecha("Kestrel.txt", gb->MEKS), 10, 10, NAV_DEFPLAYERTEAM);
    GEAR* pc = place(character("Ivo Sarne", NAV_MALE, gb->MEKS), 12, 12, NAV_DEFPLAYERTEAM);
    SETSATT(pc, "BIO1 <Grew up on the docks and learned to pilot hauling freight.>");
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    SETSATT(scene, "name <Harbour>");
    SETSATT(scene, "desc <The old harbour, quiet since the yards closed.>");
    GEAR* item = nullptr;
    for (GEAR* m = mek->SUBCOM; m && !item; m = m->NEXT)
        if (m->SUBCOM) item = m->SUBCOM;
    ASSERT_NE(item, nullptr);
    const Rect z = sdl::GETRECT(ZONE_FHQINFO);
    for (GEAR* g : {mek, pc, scene, item}) {
        SCOPED_TRACE(GEARNAME(g));
        clear();
        sdl::LONGFORMGEARINFO(g, gb, z);
        expect_nothing_outside({z.x, z.y, z.w, z.h + 1});
    }
    shot("page_long_item");
    clear();
    sdl::CHARACTERDISPLAY(mek, gb, sdl::GETRECT(ZONE_CHARVIEWCHAR)); // no pilot: nothing
    EXPECT_EQ(non_black({0, 0, sdl::screen_w(), sdl::screen_h()}), 0);
    sdl::CHARACTERDISPLAY(pc, gb, sdl::GETRECT(ZONE_CHARVIEWCHAR));
    shot("page_character_sheet");
    EXPECT_GT(non_black(sdl::GETRECT(ZONE_CHARVIEWCHAR)), 2000);
    clear();
    sdl::MECHAENGINEERINGINFO(mek, gb, sdl::GETRECT(ZONE_FHQMENU1));
    sdl::PILOTINFOFORSELECTINGAMECHA(pc, gb, sdl::GETRECT(ZONE_FHQMENU2));
    sdl::DRAWBACKPACKHEADER(gb, pc);
    shot("page_hangar_boxes");
    for (Zone zone : {ZONE_FHQMENU1, ZONE_FHQMENU2, ZONE_BPHEADER})
        EXPECT_GT(non_black(sdl::GETRECT(zone)), 0) << zone_name(zone);
    DISPOSEGEAR(scene);
    for (const auto& l : missing_messages())
        ADD_FAILURE() << l;
}

// A design without a portrait of its own is pictured by its form on its page (the design
// and part browsers): the six-wheeled car as a car, the aircraft as an aircraft; the
// page is the one it would be with the form's picture named as its portrait.
TEST_F(Panels, AMechaPageShowsThePictureOfItsForm) {
    const Rect z = sdl::GETRECT(ZONE_FHQINFO);
    auto page = [&](GEAR* mek, const char* portrait) {
        if (portrait) SETSATT(mek, std::string("SDL_PORTRAIT <") + portrait + ">");
        clear();
        sdl::LONGFORMGEARINFO(mek, gb, z);
        std::vector<uint32_t> p;
        for (int y = z.y; y < z.y + z.h && y < sdl::screen_h(); ++y)
            for (int x = z.x; x < z.x + z.w && x < sdl::screen_w(); ++x) {
                const SDL_Color c = pixel(x, y);
                p.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return p;
    };
    const struct {
        const char* design;
        const char* picture;
    } cases[] = {
        {"Drover.txt", "mecha_groundcar.png"},      {"Kestrel.txt", "mecha_aerofighter.png"},
        {"Ironside.txt", "mecha_groundhugger.png"}, {"Loomspider.txt", "mecha_arachnoid.png"},
        {"Tallowcat.txt", "mecha_zoanoid.png"},     {"Skimmer.txt", "mecha_hoverfighter.png"},
        {"Bastion.txt", "mecha_battroid.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        GEAR* mek = place(mecha(c.design, gb->MEKS), 10, 10, NAV_DEFPLAYERTEAM);
        ASSERT_NE(mek, nullptr);
        const auto shown = page(mek, nullptr);
        EXPECT_TRUE(shown != page(mek, "mecha_noimage.png"));
        EXPECT_TRUE(shown == page(mek, c.picture));
    }
    shot("page_mecha_form");
    for (const auto& l : missing_messages())
        ADD_FAILURE() << l;
}

TEST_F(Panels, TheCharacterViewWithoutABoardClearsWhatWasBehindIt) {
    // Training from the headquarters has no board to show behind the view: the
    // headquarters' last frame must not show around it.
    SDL_FillRect(sdl::GAME_SCREEN, nullptr, SDL_MapRGB(sdl::GAME_SCREEN->format, 255, 255, 255));
    PCACTIONRD_PC = character("Ivo Sarne", NAV_MALE);
    PCACTIONRD_GB = nullptr;
    CHARVIEWREDRAW();
    PCACTIONRD_PC = nullptr;
    const SDL_Color corner = pixel(1, 1);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    EXPECT_GT(non_black(sdl::GETRECT(ZONE_CHARVIEWCHAR)), 2000);
}

TEST_F(Panels, TheInjuryPageListsWhatAilsTheCharacterOrOnlyItsTitle) {
    GEAR* pc = character("Bo", NAV_MALE);
    const Rect z = sdl::GETRECT(ZONE_MORETEXT);
    auto page = [&] {
        int redraws = 0;
        sdl::INJURYVIEWER(pc, [&] {
            clear();
            if (++redraws == 1) push_key(SDLK_ESCAPE);
        });
        EXPECT_EQ(redraws, 1);
    };
    page();
    EXPECT_GT(count(z, ColourName::STDWHITE), 20); // the title
    for (Colour c : {ColourName::STATUSBAD, ColourName::STATUSFAIR, ColourName::STATUSOK})
        EXPECT_EQ(count(z, c), 0);

    SETNATT(pc, NAG_CONDITION, NAS_HUNGER, 100);      // starving
    SETNATT(pc, NAG_CONDITION, NAS_MORALEDAMAGE, 30); // gloomy
    GEAR* arm = nullptr;
    for (GEAR* g = pc->SUBCOM; g && !arm; g = g->NEXT)
        if (g->S == GS_ARM) arm = g;
    ASSERT_NE(arm, nullptr);
    SETNATT(arm, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(arm) * 3 / 5);
    page();
    shot("page_injuries");
    EXPECT_GT(count(z, ColourName::STATUSBAD), 20);
    EXPECT_GT(count(z, ColourName::STATUSOK), 20);
    EXPECT_GT(count(z, ColourName::STATUSFAIR), 20); // the arm, at two fifths of its points
}

TEST_F(Panels, TheConversationMetersGrowWithReactionAndEndurance) {
    GEAR* npc = character("Vera", NAV_FEMALE);
    const Rect r = sdl::GETRECT(ZONE_INTERACTINFO);
    const int m = (r.h - 32) / 4;
    // The segments after a bar's caps, each drawn three pixels wide on its middle line.
    auto segments = [&](int y) {
        int n = 0;
        for (int x = r.x + m + 16; x < r.x + r.w; ++x)
            n += pixel(x, y).r + pixel(x, y).g + pixel(x, y).b > 0;
        return n / 3;
    };
    struct Case {
        int react, endurance, react_segments, endurance_segments;
    } cases[] = {
        {0, 0, 1, 0},
        {50, 10, (r.w - r.h / 4 - 16) * 50 / 440 + 1, (r.w - r.h + 16) * 10 / 40},
        {-50, 4, (r.w - r.h / 4 - 16) * 50 / 440 + 1, (r.w - r.h + 16) * 4 / 40},
    };
    SDL_Color first_segment[3];
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        clear();
        sdl::DISPLAYINTERACTSTATUS(gb, npc, int16_t(c.react), int16_t(c.endurance));
        EXPECT_EQ(segments(r.y + m + 8), c.react_segments) << c.react;
        EXPECT_EQ(segments(r.y + r.h / 2 + m + 8), c.endurance_segments) << c.endurance;
        first_segment[i] = pixel(r.x + m + 17, r.y + m + 8);
    }
    // Liked in green, disliked in red.
    EXPECT_GT(first_segment[1].g, first_segment[1].r);
    EXPECT_GT(first_segment[2].r, first_segment[2].g);
    EXPECT_GT(non_black(sdl::GETRECT(ZONE_INTERACTPHOTO)), 1000); // the portrait
}

} // namespace
} // namespace zk::testing_gfx
