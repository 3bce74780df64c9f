/*
 * Checks the title menu in two ways: as a finished RPGMENU whose items, values and mode are read
 * directly, and as a running loop answered by a scripted front end. The loop tests queue their
 * answers first; run() then plays the loop to its end and fails on a script error or an answer
 * left over. Counters stand in for the real handlers, so a test can see which choices reached one.
 * The front end and the console history are global, so the fixture installs its own before each
 * test and clears both afterwards.
 */
#include "frontend/scripted.h"
#include "game/zkbrask.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zk {
namespace {

// The version and stamp are fixed so that the texts can be compared letter for letter. Letter keys
// are left at their default, and the test that needs them switches them on itself.
MainMenuSetup setup_of(bool graphics, bool brask, bool editmap) {
    MainMenuSetup s;
    s.graphics = graphics;
    s.brask_mode = brask;
    s.edit_map = editmap;
    s.version = "1.310-test";
    s.stamp = "stamp";
    return s;
}

TEST(MainMenu, ItemsOrderAndValuesFollowTheOptions) {
    // A value belongs to its choice and does not move with the options: 4, 5, 3 and 7 stand in
    // every case, brask mode adds 1 and 2, map editing adds 6 and graphics adds 8. The three zeros
    // are the version lines and -1 is Quit Game.
    struct Case {
        bool graphics, brask, editmap;
        std::vector<int32_t> values;
    } cases[] = {
        {false, true, true, {4, 5, 1, 2, 3, 6, 7, 0, 0, 0, -1}},
        {true, true, true, {4, 5, 1, 2, 3, 6, 7, 8, 0, 0, 0, -1}},
        {false, false, false, {4, 5, 3, 7, 0, 0, 0, -1}},
        {true, false, false, {4, 5, 3, 7, 8, 0, 0, 0, -1}},
        {false, false, true, {4, 5, 3, 6, 7, 0, 0, 0, -1}},
        {false, true, false, {4, 5, 1, 2, 3, 7, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        RPGMENU* menu = build_main_menu(setup_of(c.graphics, c.brask, c.editmap));
        std::vector<int32_t> values;
        for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
            values.push_back(i->VALUE);
        EXPECT_EQ(values, c.values) << c.graphics << c.brask << c.editmap;
        // The graphics menu cannot be cancelled, so it is left through Quit Game; the text menu
        // also accepts Escape.
        EXPECT_EQ(menu->MODE, c.graphics ? RPMNOCANCEL : RPMNORMAL);
        EXPECT_EQ(menu->MENU_ZONE, Area(c.graphics ? ZONE_TITLESCREENMENU : ZONE_MENU));
        EXPECT_EQ(menu->FIRSTKEY, nullptr);
        DISPOSERPGMENU(menu);
    }
}

TEST(MainMenu, TextsAndVersionLines) {
    // All options are on, which gives the longest list, so every text can be checked in one go and
    // in the order of the second case above.
    RPGMENU* menu = build_main_menu(setup_of(true, true, true));
    std::vector<std::string> texts;
    for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
        texts.push_back(i->MSG);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Start RPG Campaign", "Load RPG Campaign", "New Brask Unit",
                                        "Load Brask Unit", "Create Character", "Edit Map",
                                        "View Design Files", "View Color Selector", "(v1.310-test)",
                                        "(BIN: I18N 2023060501)", "(MSG: stamp)", "Quit Game"}));
    DISPOSERPGMENU(menu);
    EXPECT_EQ(title_version_line(setup_of(false, true, true)),
              "Zonderak Brask v1.310-test BIN: I18N 2023060501, MSG: stamp");
}

TEST(MainMenu, LetterKeysWhenAsked) {
    MainMenuSetup s = setup_of(false, true, true);
    s.alpha_keys = true;
    RPGMENU* menu = build_main_menu(s);
    // The letter becomes part of the item's text, so a script that chooses by text would have to
    // include it.
    EXPECT_EQ(menu->FIRSTITEM->MSG, "a) Start RPG Campaign");
    ASSERT_NE(menu->FIRSTKEY, nullptr);
    DISPOSERPGMENU(menu);
}

class MainLoop : public ::testing::Test {
  protected:
    ScriptedFrontEnd fe;
    std::map<std::string, int> calls;
    MainMenuHandlers handlers;

    void SetUp() override {
        install_frontend(&fe);
        // Makes a handler that adds one under the given name. The entry in calls appears with the
        // first call, so an empty map proves that no handler ran.
        auto count = [this](const char* name) { return [this, name] { ++calls[name]; }; };
        handlers.start_rpg_campaign = count("start");
        handlers.load_rpg_campaign = count("load");
        handlers.new_unit = count("newunit");
        handlers.load_unit = count("loadunit");
        handlers.create_character = count("character");
        handlers.edit_map = count("editmap");
        handlers.design_browser = count("designs");
        handlers.color_selector = count("colors");
    }
    void TearDown() override {
        // The installed front end is a member of this fixture, so the global pointer has to be
        // dropped before the fixture is destroyed.
        install_frontend(nullptr);
        clear_console_history();
    }
    void run(bool graphics = false) {
        run_main_menu(setup_of(graphics, true, true), handlers);
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        // An answer left in the queue would mean that the loop ended too early.
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

TEST_F(MainLoop, QuitEndsTheLoopAtOnce) {
    fe.choose("Quit Game");
    run();
    EXPECT_EQ(fe.menus().size(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MainLoop, VersionLinesDoNothing) {
    // The three version lines share the value 0, and each brings the menu back: three rounds and
    // the quit make 4 menus.
    fe.choose("(v1.310-test)").choose("(BIN: I18N 2023060501)").choose("(MSG: stamp)");
    fe.choose("Quit Game");
    run();
    EXPECT_EQ(fe.menus().size(), 4u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MainLoop, EachChoiceRunsItsHandlerAndComesBack) {
    // View Color Selector is left out because only the graphics menu offers it, and run() uses the
    // text menu by default.
    const std::pair<const char*, const char*> choices[] = {
        {"Start RPG Campaign", "start"},   {"Load RPG Campaign", "load"},
        {"New Brask Unit", "newunit"},     {"Load Brask Unit", "loadunit"},
        {"Create Character", "character"}, {"Edit Map", "editmap"},
        {"View Design Files", "designs"},
    };
    for (const auto& c : choices)
        fe.choose(c.first);
    fe.choose("Quit Game");
    run();
    for (const auto& c : choices)
        EXPECT_EQ(calls[c.second], 1) << c.second;
}

TEST_F(MainLoop, EscapeQuitsTheTextMenu) {
    // No Quit Game is queued, so the return of run() shows that Escape alone ends the loop.
    fe.key(27);
    run();
}

TEST_F(MainLoop, EveryRoundClearsTheScreenAndTheConsoleAndShowsTheVersion) {
    handlers.new_unit = [] { DIALOGMSG("left behind"); };
    // Starts as false, so the test also fails if the second handler is never reached. That handler
    // runs one round after the message was left and looks at what remains of it.
    bool history_was_empty = false;
    handlers.load_unit = [&] { history_was_empty = CONSOLE_HISTORY == nullptr; };
    fe.choose("New Brask Unit").choose("Load Brask Unit").choose("Quit Game");
    run();
    EXPECT_TRUE(history_was_empty);
    int clears = 0, versions = 0;
    for (const std::string& line : fe.transcript()) {
        clears += line == "CLRSCREEN";
        versions += line == "CMESSAGE ZONE_MAP INFOHILIGHT: Zonderak Brask v1.310-test BIN: I18N "
                            "2023060501, MSG: stamp";
    }
    // Each round clears the screen before the title and again when the choice leaves it.
    EXPECT_EQ(clears, 6);
    EXPECT_EQ(versions, 3);
}

TEST_F(MainLoop, MissingHandlersReturnToTheMenu) {
    // Replaces the counters with empty handlers; the two choices must then come back to the menu,
    // which with the quit makes 3 menus.
    handlers = MainMenuHandlers{};
    fe.choose("Edit Map").choose("Create Character").choose("Quit Game");
    run();
    EXPECT_EQ(fe.menus().size(), 3u);
}

} // namespace
} // namespace zk
