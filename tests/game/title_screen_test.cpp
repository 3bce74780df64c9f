/*
 * Checks what the title screen draws in graphical mode by comparing recorded draw calls with an
 * expected list. GfxScripted feeds queued keys and menu choices to the game and appends one string
 * per recorded call to `drawn`, in call order. Each test installs it, runs the menu or a load, and
 * uninstalls it before checking. The front end and the console history are shared by the whole
 * program, so both are reset at the end of each run, or one test's text would show up in the next.
 */
#include "core/gears_base.h"
#include "frontend/scripted.h"
#include "game/navigator.h"
#include "game/zkbrask.h"
#include "tests/core/files_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

// A scripted front end with the graphical capability, recording what it draws.
class GfxScripted : public ScriptedFrontEnd, public GfxFrontEnd {
  public:
    std::vector<std::string> drawn;
    // The pointer is only compared in DRAWSPRITE and never read through, which is why this
    // object's own address will do.
    Sprite* logo = reinterpret_cast<Sprite*>(this); // any distinct non-nil handle

    GfxFrontEnd* gfx() override { return this; }
    // The logo's zone as a 1024 by 768 window scales it; the others tell their name.
    static constexpr Rect LOGO_ZONE{192, 141, 640, 275};
    // For zones other than the logo, x carries the zone's number. INFOBOX and QUICKTINYTEXT record
    // x, so their entries name the zone they were given.
    Rect GETRECT(Zone zone) override {
        return zone == ZONE_TITLESCREENLOGO ? LOGO_ZONE : Rect{int(zone), 0, 100, 20};
    }
    void INFOBOX(Rect r) override { drawn.push_back("INFOBOX " + std::to_string(r.x)); }
    bool ISMOUSEONMAP() override { return false; }
    TilePos MOUSEMAPPOS() override { return {}; }
    void MOUSEATTILE(GAMEBOARD*, int, int) override {}
    void QUICKTINYTEXT(const std::string& msg, int x, int, Colour c) override {
        drawn.push_back("TINY " + std::to_string(x) + " " + colour_name(c.name) + " " + msg);
    }
    int32_t TEXTLENGTH(FontKind, const std::string& msg) override { return int32_t(msg.size()); }
    // The same handle is returned whatever the name, and the requested size goes into the record.
    // DRAWSPRITE then writes "logo" for this handle and "?" for a different one.
    Sprite* CONFIRMSPRITE(const std::string& name, const std::string& colour, int w,
                          int h) override {
        drawn.push_back("SPRITE " + name + " [" + colour + "] " + std::to_string(w) + "x" +
                        std::to_string(h));
        return logo;
    }
    void DRAWSPRITE(Sprite* s, Rect at, int frame) override {
        drawn.push_back(std::string("DRAW ") + (s == logo ? "logo" : "?") + " " +
                        std::to_string(at.x) + "," + std::to_string(at.y) + " " +
                        std::to_string(frame));
    }
    void CLEANSPRITELIST() override {}
    std::string RANDOMCOLORSTRING(int) override { return "100 100 100"; }
    std::string SELECTCOLORPALETTE(int, const std::string&, const std::string&, int, int, int,
                                   const Redraw&) override {
        return "";
    }
    std::string TEAMCOLORSTRING(GAMEBOARD*, GEAR*) override { return ""; }
    void INITMAPDISPLAY(GAMEBOARD*, GEAR*) override {}
    void FINALIZEMAPDISPLAY() override {}
    void DRAWPORTRAIT(GAMEBOARD*, GEAR*, Rect, bool) override {}
    SATT* DEFAULTPORTRAITLIST(GEAR*) override { return nullptr; }
    void DRAWBACKPACKHEADER(GAMEBOARD*, GEAR*) override {}
    void PILOTINFOFORSELECTINGAMECHA(GEAR*, GAMEBOARD*, const Area&) override {}
    void MECHAINFOFORSELECTINGAPILOT(GEAR*, GAMEBOARD*, const Area&) override {}
    void MECHAENGINEERINGINFO(GEAR*, GAMEBOARD*, const Area&) override {}
    void PREPOPENING() override { drawn.push_back("PREPOPENING"); }
    void REDRAWOPENING() override { drawn.push_back("OPENING"); }
    void DOCOSPLAY() override { drawn.push_back("COSPLAY"); }
};

TEST(TitleScreen, GraphicalMainMenuDrawsTheTitleBehindAndCannotBeCancelled) {
    GfxScripted fe;
    install_frontend(&fe);
    MainMenuSetup s;
    s.graphics = true;
    s.version = "9.9";
    s.stamp = "st";
    // Escape and the first choice both go to the first menu. The colour selector returns to a
    // second menu, where quitting ends the run.
    fe.key(27).choose("View Color Selector").choose("Quit Game");
    run_main_menu(s, default_main_menu_handlers());
    install_frontend(nullptr);
    clear_console_history();

    // Escape does nothing in this menu.
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    // A count of two shows that Escape neither closed the first menu nor opened another.
    ASSERT_EQ(fe.menus().size(), 2u);
    EXPECT_EQ(fe.menus()[0].mode, RPMNOCANCEL);

    // Centred on the zone's left edge (the middle of the screen), so the line fits.
    const std::string tiny = "TINY " + std::to_string(int(ZONE_TITLESCREENVERSION)) +
                             " BRIGHTYELLOW Zonderak Brask v9.9 BIN: I18N 2023060501, MSG: st";
    // With the logo zone at 192,141 and 640 by 275, x is 192 + (640 - 500) / 2 = 262 and y is 141
    // + (275 - 218) / 2 = 141 + 28 = 169, the half pixel being dropped.
    const std::vector<std::string> frame = {
        "OPENING", "INFOBOX " + std::to_string(int(ZONE_TITLESCREENMENU)),
        // The 500 by 218 picture centred in its zone, which grows with the window.
        "DRAW logo 262,169 0", tiny};
    // The sprite is asked for once, ahead of the first frame, so its entry is not repeated in the
    // rounds below.
    std::vector<std::string> want = {"SPRITE sys_logo.png [] 500x218"};
    for (int round = 0; round < 2; ++round) {
        want.push_back("PREPOPENING");
        want.insert(want.end(), frame.begin(), frame.end());
        if (round == 0) want.push_back("COSPLAY");
    }
    EXPECT_EQ(fe.drawn, want);
}

TEST(TitleScreen, AScreenOverTheTitleShowsTheConsoleInPlaceOfTheVersionLine) {
    GfxScripted fe;
    install_frontend(&fe);
    MainMenuSetup s;
    s.graphics = true;
    fe.choose("Quit Game");
    run_main_menu(s, default_main_menu_handlers());
    // Drops the frames recorded while the menu ran, so that the checks see only the direct redraw
    // below.
    fe.drawn.clear();
    // A line in the console is what sets this redraw apart from the main menu's own.
    DIALOGMSG("Select the unit to load.");
    title_screen_redraw();
    install_frontend(nullptr);
    clear_console_history();
    // The console box lies over the version line's place: the line would show cut
    // through it.
    ASSERT_FALSE(fe.drawn.empty());
    EXPECT_EQ(fe.drawn.back(), "INFOBOX " + std::to_string(int(ZONE_DIALOG)));
    // rfind with position 0 can match only at the start of the entry, so it works as a prefix
    // test.
    for (const std::string& d : fe.drawn)
        EXPECT_NE(d.rfind("TINY", 0), 0u) << d;
}

TEST(TitleScreen, LoadingWithNoSavesToldOverTheTitleWithoutAnEmptyMenuBox) {
    GfxScripted fe;
    install_frontend(&fe);
    test::TempFolder saves;
    // The save path is a global, so it is kept and put back. A path inside a fresh temporary
    // folder guarantees that the search finds no campaign.
    const std::string kept = SAVE_CAMPAIGN_BASE;
    SAVE_CAMPAIGN_BASE = saves / "RPG";
    fe.set_message("NEWRPGCAMP_NoCamps", "There are no saved campaigns.");
    fe.key(' ');
    RESTORECAMPAIGN(Redraw(MAINMENUREDRAW));
    SAVE_CAMPAIGN_BASE = kept;
    install_frontend(nullptr);
    clear_console_history();

    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    const std::string menu_box = "INFOBOX " + std::to_string(int(ZONE_TITLESCREENMENU));
    const std::string console_box = "INFOBOX " + std::to_string(int(ZONE_DIALOG));
    for (const std::string& d : fe.drawn)
        EXPECT_NE(d, menu_box) << "the main menu's box stands empty behind the message";
    // The loop above would also pass if nothing had been drawn, so the console box must be found
    // as well.
    EXPECT_NE(std::find(fe.drawn.begin(), fe.drawn.end(), console_box), fe.drawn.end())
        << "the message is not on screen";
}

} // namespace
} // namespace zk
