#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/keymap.h"
#include "core/safe_write.h"
#include "game/playerturn.h"
#include "tests/text/fake_screen.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace zk {
namespace {

using test::FakeScreen;

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The tests write UTF-8 text to UTF-8 screens.
void use_utf8() {
    SENC = TENC = UTF8;
    SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
}

// A front end over a fake screen with the text builds' key map.
struct Rig {
    explicit Rig(ScreenKind kind, int cols = 80, int rows = 25) : screen(kind, cols, rows) {
        use_utf8();
        reset_keymap_defaults(false);
        clear_console_history();
        fe = std::make_unique<CellFrontEnd>(screen);
        fe->set_layout(CHECKDIMENSIONS(cols, rows, 0, 0));
        install_frontend(fe.get());
    }
    ~Rig() {
        install_frontend(nullptr);
        clear_console_history();
    }
    // Row y (1-based) of the screen, from column x1 to x2.
    std::string text(int y, int x1 = 1, int x2 = 0) {
        std::string row;
        const CellGrid& g = screen.grid();
        if (x2 == 0) x2 = g.cols();
        for (int x = x1; x <= x2; ++x) {
            const Cell& c = g.at(x - 1, y - 1);
            if (c.wide_tail) continue;
            row += c.empty() ? std::string(" ") : c.text();
        }
        return trim_right(row);
    }
    FakeScreen screen;
    std::unique_ptr<CellFrontEnd> fe;
};

TEST(TextKeys, RawKeysBecomeGameKeys) {
    struct Case {
        ScreenKind kind;
        std::vector<int> raw;
        int key;
    } cases[] = {
        {ScreenKind::Console, {8}, 27},         // backspace cancels
        {ScreenKind::Console, {13}, ' '},       // return selects
        {ScreenKind::Console, {10}, ' '},       // so does line feed
        {ScreenKind::Window, {KBD_UP}, '8'},    // arrow through the default aliases
        {ScreenKind::Window, {0, 'H'}, 'H'},    // a typed character of 128 and up is skipped
        {ScreenKind::Console, {0}, 0},          // an unknown console key is 0
        {ScreenKind::SdlGrid, {8}, 8},          // the SDL grid finishes its own keys
        {ScreenKind::Window, {KBD_F1}, KBD_F1}, // keys without an alias pass
    };
    for (const Case& c : cases) {
        Rig rig(c.kind);
        rig.screen.keys.assign(c.raw.begin(), c.raw.end());
        EXPECT_EQ(rig.fe->RPGKEY(), c.key) << int(c.kind) << " " << c.raw.front();
        EXPECT_FALSE(rig.screen.ran_dry);
        EXPECT_GE(rig.screen.presents, 1); // the screen is shown before waiting
    }
}

TEST(TextKeys, DirectionsFromTheKeyMap) {
    struct Case {
        std::vector<int> keys;
        int dir;
    } cases[] = {
        {{'6'}, 0}, {{'3'}, 1}, {{'2'}, 2}, {{'1'}, 3}, {{'4'}, 4}, {{'7'}, 5},
        {{'8'}, 6}, {{'9'}, 7}, {{' '}, 8}, {{27}, -1}, {{'x'}, 8}, {{KBD_UP}, 6},
    };
    for (const Case& c : cases) {
        Rig rig(ScreenKind::Window);
        rig.screen.keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(rig.fe->DIRKEY({}, {}), c.dir) << c.keys.front();
    }
}

TEST(TextKeys, EndOfGamePromptWaitsForSpaceOrEscape) {
    Rig rig(ScreenKind::Console);
    rig.screen.keys = {'a', 'b', ' ', 'c'};
    rig.fe->ENDOFGAMEMOREKEY({});
    EXPECT_EQ(rig.screen.keys.size(), 1u);
    EXPECT_EQ(rig.screen.discards, 1); // keys typed before the prompt are dropped
    EXPECT_EQ(std::string(LASTSATT(CONSOLE_HISTORY)->INFO), "> Hit space bar");
}

TEST(TextMessages, GameMessageWrapsByCells) {
    Rig rig(ScreenKind::Console);
    // A box 10 cells wide wraps at 9 cells.
    rig.fe->GAMEMSG("aaaa bbbb cccc", 11, 3, 20, 6, ColourName::WHITE);
    EXPECT_EQ(rig.text(3, 11, 20), "aaaa bbbb");
    EXPECT_EQ(rig.text(4, 11, 20), "cccc");
    EXPECT_EQ(rig.screen.grid().at(10, 2).fg, 15u);

    // Two ideographs join without a blank; Latin words always get one.
    const std::string k = "\xE6\xBC\xA2";
    rig.fe->GAMEMSG(k + k + " ab cd", 11, 8, 30, 9, ColourName::WHITE);
    EXPECT_EQ(rig.text(8, 11, 30), k + k + " ab cd");

    // A carriage return ends its line.
    rig.fe->GAMEMSG("one\r two three", 11, 12, 40, 14, ColourName::WHITE);
    EXPECT_EQ(rig.text(12, 11, 40), "one");
    EXPECT_EQ(rig.text(13, 11, 40), "two three");
}

// The text's own runs of blanks stay inside a line; where a line breaks they go.
TEST(TextMessages, RunsOfBlanksStayInsideALine) {
    Rig rig(ScreenKind::Console);
    rig.fe->GAMEMSG("Range: 0  Cover: 0", 11, 3, 40, 4, ColourName::WHITE);
    EXPECT_EQ(rig.text(3, 11, 40), "Range: 0  Cover: 0");
    // Wrapped in 9 cells: the run before the word that starts a line is dropped.
    rig.fe->GAMEMSG("aaaa   bbbb  cccc", 11, 6, 20, 8, ColourName::WHITE);
    EXPECT_EQ(rig.text(6, 11, 20), "aaaa");
    EXPECT_EQ(rig.text(7, 11, 20), "bbbb");
    EXPECT_EQ(rig.text(8, 11, 20), "cccc");
    // The log and the wrapped centred lines break lines the same way.
    rig.fe->DIALOGMSG("Range: 12  Cover: 0");
    EXPECT_EQ(rig.text(21), "> Range: 12  Cover: 0");
    rig.fe->CMESSAGE("Range: 12  Cover: 0  Range: 12  Cover: 0", ZONE_CLOCK,
                     ColourName::WHITE); // 50..79, one row
    EXPECT_NE(rig.text(20, 50, 79).find("Range: 12  Cover: 0  Range:"), std::string::npos)
        << rig.text(20, 50, 79);
}

TEST(TextMessages, OverfullBoxKeepsLastLinesOrFirstLines) {
    // Scrolling screens keep the message's last lines, the SDL grid its first ones.
    struct Case {
        ScreenKind kind;
        std::string top, bottom;
    } cases[] = {
        {ScreenKind::Console, "three", "four"},
        {ScreenKind::SdlGrid, "one", "two"},
    };
    for (const Case& c : cases) {
        Rig rig(c.kind);
        rig.fe->GAMEMSG("one\r two\r three\r four", 1, 1, 10, 2, ColourName::WHITE);
        EXPECT_EQ(rig.text(1, 1, 10), c.top) << int(c.kind);
        EXPECT_EQ(rig.text(2, 1, 10), c.bottom) << int(c.kind);
        EXPECT_EQ(rig.text(3, 1, 10), "") << int(c.kind);
    }
}

TEST(TextMessages, CentredMessageClearsItsZone) {
    Rig rig(ScreenKind::Console);
    rig.fe->CLIPZONE(ZONE_MENU);
    rig.screen.grid().write("junk");
    rig.fe->MAXCLIPZONE();
    rig.fe->CMESSAGE("Hello", ZONE_MENU, ColourName::YELLOW);
    // Zone 50..79 x 11..19: centre column 64 - 2 + 1, row 15.
    EXPECT_EQ(rig.text(15), std::string(62, ' ') + "Hello");
    EXPECT_EQ(rig.text(11), "");
}

// A centred text wider than its zone never writes beside it: it is broken into centred
// lines as far as the zone has rows.
TEST(TextMessages, CentredMessageStaysInItsZone) {
    for (ScreenKind kind : {ScreenKind::Console, ScreenKind::SdlGrid}) {
        Rig rig(kind);
        rig.fe->DRAWEXTBORDER(ZONE_CHARGENPROMPT, ColourName::BLUE); // 51..78 x 1..3
        rig.fe->CMESSAGE("How do you want to make your character?", ZONE_CHARGENPROMPT,
                         ColourName::INFOGREEN);
        EXPECT_EQ(rig.text(2, 1, 51), std::string(50, ' ') + "|");
        EXPECT_EQ(rig.text(2, 78, 80), "|");
        EXPECT_NE(rig.text(2, 52, 77).find("How do you want"), std::string::npos) << rig.text(2);
        EXPECT_EQ(rig.text(3, 51, 78), "+" + std::string(26, '-') + "+");
        // The map zone, 2..48 x 2..19: a word wider than it is cut at its edge.
        rig.fe->CMESSAGE(std::string(60, 'a') + " " + std::string(20, 'b'), ZONE_MAP,
                         ColourName::INFOHILIGHT);
        EXPECT_EQ(rig.text(10, 1, 49), " " + std::string(47, 'a'));
        EXPECT_EQ(rig.text(11, 1, 49), std::string(15, ' ') + std::string(20, 'b'));
        EXPECT_EQ(rig.text(10, 49, 80), "");
    }
}

TEST(TextMessages, LogKeepsTheNewestLines) {
    Rig rig(ScreenKind::Console);
    rig.fe->DIALOGMSG("first");
    rig.fe->DIALOGMSG("   second");
    // Two lines in the five-row dialog zone stand on its first two rows.
    EXPECT_EQ(rig.text(21), "> first");
    EXPECT_EQ(rig.text(22), "> second");
    // An empty or all-blank message leaves the log as it was.
    for (const char* empty : {"", "  ", " \t "}) {
        rig.fe->DIALOGMSG(empty);
        EXPECT_EQ(NUMSATTS(CONSOLE_HISTORY), 2) << '"' << empty << '"';
        EXPECT_EQ(rig.text(23), "") << '"' << empty << '"';
    }
    for (int i = 0; i < 240; ++i)
        rig.fe->DIALOGMSG("line " + std::to_string(i));
    EXPECT_EQ(NUMSATTS(CONSOLE_HISTORY), 240);
    EXPECT_EQ(std::string(CONSOLE_HISTORY->INFO), "> line 0");
    // A full log on a scrolling screen: the newest line on the zone's second-last row.
    EXPECT_EQ(rig.text(24), "> line 239");
    EXPECT_EQ(rig.text(25), "");
    EXPECT_EQ(rig.text(20), "");
}

TEST(TextMessages, SdlGridLogFillsTheZone) {
    Rig rig(ScreenKind::SdlGrid);
    for (int i = 0; i < 10; ++i)
        rig.fe->DIALOGMSG("line " + std::to_string(i));
    EXPECT_EQ(rig.text(25), "> line 9");
    EXPECT_EQ(rig.text(21), "> line 5");
}

TEST(TextMessages, LongLogLineWrapsInTheZone) {
    Rig rig(ScreenKind::Console);
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += "word" + std::to_string(i) + " ";
    rig.fe->DIALOGMSG(words);
    EXPECT_EQ(rig.text(21).rfind("> word0 word1", 0), 0u);
    EXPECT_LE(rig.text(21).size(), 78u);
    EXPECT_NE(rig.text(22), "");
}

RPGMENU* three_item_menu() {
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    ADDRPGMENUITEM(m, "Alpha", 10);
    ADDRPGMENUITEM(m, "Beta", 20);
    ADDRPGMENUITEM(m, "Gamma", 30);
    return m;
}

TEST(TextMenus, KeysMoveAndChoose) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        uint8_t mode;
        int32_t value;
    } cases[] = {
        {"space takes the first item", {' '}, RPMNORMAL, 10},
        {"down then return", {'2', 13}, RPMNORMAL, 20},
        {"up wraps to the last item", {'8', ' '}, RPMNORMAL, 30},
        {"down wraps to the first", {'2', '2', '2', ' '}, RPMNORMAL, 10},
        {"arrow keys through the aliases", {KBD_DOWN, KBD_DOWN, ' '}, RPMNORMAL, 30},
        {"escape cancels", {27}, RPMNORMAL, -1},
        {"backspace cancels", {8}, RPMNORMAL, -1},
        {"no cancel ignores escape", {27, '2', ' '}, RPMNOCANCEL, 20},
        {"a hot key chooses at once", {'g'}, RPMNORMAL, 3},
        {"the hot key bound first wins", {'h'}, RPMNORMAL, 4},
    };
    for (const Case& c : cases) {
        Rig rig(ScreenKind::Window);
        RPGMENU* m = three_item_menu();
        m->MODE = c.mode;
        ADDRPGMENUKEY(m, 'g', 3);
        ADDRPGMENUKEY(m, 'h', 4);
        ADDRPGMENUKEY(m, 'h', 5);
        rig.screen.keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(SELECTMENU(m), c.value) << c.what;
        EXPECT_FALSE(rig.screen.ran_dry) << c.what;
        DISPOSERPGMENU(m);
    }
}

// A menu over the rows of the message log stands on blank rows (no "> " of a cut log
// line beside its items), and the log is back once the menu is gone.
TEST(TextMenus, AMenuOverTheLogHidesItWholeAndGivesItBack) {
    struct Peek : FakeScreen {
        Peek() : FakeScreen(ScreenKind::Console) {}
        std::vector<std::string> shown;
        int read_key() override {
            for (int y = 0; y < grid().rows(); ++y)
                shown.push_back(grid().row_text(y));
            return FakeScreen::read_key();
        }
    } screen;
    use_utf8();
    reset_keymap_defaults(false);
    clear_console_history();
    CellFrontEnd fe(screen);
    fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
    install_frontend(&fe);
    for (const char* line : {"Select a design file.", "Drover bought.", "Select a character."})
        DIALOGMSG(line);
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_HQMENU2);
    ADDRPGMENUITEM(m, "Easy", 1);
    ADDRPGMENUITEM(m, "Hard", 2);
    screen.keys = {' '};
    EXPECT_EQ(SELECTMENU(m), 1);
    DISPOSERPGMENU(m);
    ASSERT_EQ(screen.shown.size(), 25u);
    for (int row = 21; row <= 24; ++row)
        EXPECT_EQ(screen.shown[size_t(row - 1)].substr(0, 2), "  ") << "row " << row;
    EXPECT_EQ(screen.grid().row_text(21).substr(0, 16), "> Drover bought."); // row 22
    install_frontend(nullptr);
    clear_console_history();
}

// The key list stands in a 30-cell menu: every line keeps its key and the whole name
// in brackets, a long command word giving up its end instead.
TEST(TextMenus, TheKeyListKeepsEveryNameWhole) {
    struct Pages : FakeScreen {
        Pages() : FakeScreen(ScreenKind::Console) {}
        std::set<std::string> lines;
        void present() override {
            for (int y = 15; y <= 19; ++y) {
                std::string row = grid().row_text(y - 1).substr(49, 30);
                while (!row.empty() && row.back() == ' ')
                    row.pop_back();
                if (!row.empty()) lines.insert(row);
            }
        }
    } screen;
    use_utf8();
    reset_keymap_defaults(false);
    load_keymap_help_tables();
    clear_console_history();
    CellFrontEnd fe(screen);
    fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
    fe.load_messages();
    install_frontend(&fe);
    for (int i = 0; i < 100; ++i)
        screen.keys.push_back('2');
    screen.keys.push_back(27);
    KEYMAPDISPLAY();
    install_frontend(nullptr);
    clear_console_history();
    free_keymap_help_tables();
    ASSERT_GT(screen.lines.size(), 40u);
    for (const std::string& line : screen.lines) {
        EXPECT_NE(line.find(" - "), std::string::npos) << line;
        EXPECT_EQ(line.back(), ')') << line;
    }
    EXPECT_EQ(screen.lines.count("F9 - ToggleSki(Quick Effects)"), 1u);
}

TEST(TextMenus, PageIsDrawnAndCleanedUp) {
    Rig rig(ScreenKind::Console);
    RPGMENU* m = three_item_menu();
    m->MODE = RPMNOCLEANUP;
    rig.screen.keys = {'2', ' '};
    EXPECT_EQ(SELECTMENU(m), 20);
    EXPECT_EQ(rig.text(11, 50), "Alpha");
    EXPECT_EQ(rig.text(12, 50), "Beta");
    EXPECT_EQ(rig.screen.grid().at(49, 10).fg, 3u); // an item not chosen

    m->MODE = RPMNORMAL;
    rig.screen.keys = {' '};
    SELECTMENU(m);
    EXPECT_EQ(rig.text(11, 50), "");
    DISPOSERPGMENU(m);
}

TEST(TextMenus, DescriptionFollowsTheSelection) {
    Rig rig(ScreenKind::Console);
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    ADDRPGMENUITEM(m, "Alpha", 1, "first letter");
    ADDRPGMENUITEM(m, "Beta", 2, "second letter");
    ATTACHMENUDESC(m, ZONE_INFO);
    rig.screen.keys = {'2', ' '};
    EXPECT_EQ(SELECTMENU(m), 2);
    // The description box is cleaned up with the menu.
    EXPECT_EQ(rig.text(1, 50), "");
    m->MODE = RPMNOCLEANUP;
    rig.screen.keys = {' '};
    EXPECT_EQ(SELECTMENU(m), 2);
    EXPECT_EQ(rig.text(1, 50), "second letter");
    DISPOSERPGMENU(m);
}

// A redraw given to a menu paints what goes with the highlighted item: once before the
// page, again after each move of the highlight (not for keys that move nothing), and the
// page stays on top of whatever it painted.
TEST(TextMenus, AGivenRedrawFollowsTheHighlight) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> seen;
    } cases[] = {
        {"down twice", {'2', '2', ' '}, {"Alpha", "Beta", "Gamma"}},
        {"up wraps", {'8', ' '}, {"Alpha", "Gamma"}},
        {"a key that moves nothing", {'x', ' '}, {"Alpha"}},
    };
    for (const Case& c : cases) {
        Rig rig(ScreenKind::Console);
        RPGMENU* m = three_item_menu();
        m->MODE = RPMNOCLEANUP;
        std::vector<std::string> seen;
        const CellBox box = rig.fe->box_of(m->MENU_ZONE);
        const Redraw redraw = [&] {
            seen.push_back(RPMLOCATEBYPOSITION(m, m->SELECTITEM)->MSG);
            rig.screen.grid().gotoxy(box.X1, box.Y1);
            rig.screen.grid().write("XXXXXXXX");
        };
        rig.screen.keys.assign(c.keys.begin(), c.keys.end());
        SELECTMENU(m, redraw);
        EXPECT_EQ(seen, c.seen) << c.what;
        EXPECT_EQ(rig.text(11, 50), "Alpha") << c.what;
        DISPOSERPGMENU(m);
    }
}

TEST(TextMenus, EmptyMenuAnswersCancel) {
    Rig rig(ScreenKind::Console);
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    rig.screen.keys = {' '};
    EXPECT_EQ(SELECTMENU(m), -1);
    EXPECT_FALSE(rig.screen.ran_dry);
    DISPOSERPGMENU(m);
}

TEST(TextMenus, LongMenuScrollsWithMarks) {
    Rig rig(ScreenKind::Console);
    SHOW_MENUSCROLLBAR = true;
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                               Area(Rect::cells(1, 1, 20, 10)));
    for (int i = 1; i <= 50; ++i)
        ADDRPGMENUITEM(m, "item number " + std::to_string(i) + " with a long text", i);
    m->ACTIVE = true;
    DISPLAYMENU(m);
    EXPECT_EQ(rig.text(1, 1, 19), "item number 1 with");
    EXPECT_EQ(rig.text(10, 20, 20), "*");
    EXPECT_EQ(rig.text(2, 20, 20), "-");
    EXPECT_EQ(rig.text(1, 20, 20), "");
    // Page down to the end: the marks move.
    rig.screen.keys = {'3', '3', '3', '3', '3', '3', 27};
    EXPECT_EQ(SELECTMENU(m), -1);
    m->ACTIVE = true;
    DISPLAYMENU(m);
    EXPECT_EQ(rig.text(1, 20, 20), "*");
    EXPECT_EQ(rig.text(9, 20, 20), "-");
    SHOW_MENUSCROLLBAR = false;
    DISPOSERPGMENU(m);
}

TEST(TextMenus, PageCounterTakesTheLastRow) {
    Rig rig(ScreenKind::Console);
    SHOW_MENUPAGE = true;
    RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                               Area(Rect::cells(1, 1, 20, 10)));
    for (int i = 1; i <= 50; ++i)
        ADDRPGMENUITEM(m, "i" + std::to_string(i), i);
    DISPLAYMENU(m);
    EXPECT_EQ(rig.text(9, 1, 20), "i9");
    EXPECT_EQ(rig.text(10, 1, 20), "(1-9/50)");
    SHOW_MENUPAGE = false;
    DISPOSERPGMENU(m);
}

TEST(TextPager, PagesShowTheirLines) {
    Rig rig(ScreenKind::Console);
    SATT* list = nullptr;
    for (int i = 1; i <= 30; ++i)
        STORESATT(list, "line " + std::to_string(i));
    // The fake screen's present is called before every key: record row 1 each time.
    struct Recorder : FakeScreen {
        Recorder() : FakeScreen(ScreenKind::Console) {}
        std::vector<std::string> row1, row23, row25;
        void present() override {
            auto row = [this](int y) {
                std::string s = grid().row_text(y - 1);
                while (!s.empty() && s.back() == ' ')
                    s.pop_back();
                return s;
            };
            row1.push_back(row(1));
            row23.push_back(row(23));
            row25.push_back(row(25));
        }
    } screen;
    reset_keymap_defaults(false);
    CellFrontEnd fe(screen);
    fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
    screen.keys = {'2', '9', 'Q'};
    fe.MORETEXT(list, -1, {});
    ASSERT_EQ(screen.row1.size(), 3u);
    EXPECT_EQ(screen.row1[0], "line 8");
    EXPECT_EQ(screen.row23[0], "line 30");
    EXPECT_EQ(screen.row25[0], "");      // the prompt row (no message table loaded)
    EXPECT_EQ(screen.row1[1], "line 9"); // one line down
    EXPECT_EQ(screen.row1[2], "line 1"); // a page up from line 9 stops at the top
    DISPOSESATT(list);
}

TEST(TextPager, MenuStyleListsContinuationLines) {
    SHOW_MENUSCROLLBAR = true;
    struct Recorder : FakeScreen {
        Recorder() : FakeScreen(ScreenKind::Console) {}
        std::vector<std::string> row1;
        void present() override { row1.push_back(grid().row_text(0)); }
    } screen;
    use_utf8();
    reset_keymap_defaults(false);
    CellFrontEnd fe(screen);
    fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
    install_frontend(&fe);
    SATT* list = nullptr;
    std::string long_line;
    for (int i = 0; i < 20; ++i)
        long_line += "word" + std::to_string(i) + " ";
    STORESATT(list, long_line);
    STORESATT(list, "");
    STORESATT(list, "last");
    screen.keys = {'2', 27};
    fe.MORETEXT(list, 1, {});
    install_frontend(nullptr);
    SHOW_MENUSCROLLBAR = false;
    ASSERT_EQ(screen.row1.size(), 2u);
    EXPECT_EQ(screen.row1[0].rfind("word0 word1", 0), 0u);
    EXPECT_EQ(screen.grid().row_text(0).substr(0, 4), "    "); // cleared on leaving
    DISPOSESATT(list);
}

// A tree written with leading blanks (the victory history's belongings) keeps its
// indents in both styles of the pager, also on the lines a long entry wraps into.
TEST(TextPager, IndentedLinesKeepTheirIndent) {
    for (bool menu_style : {false, true}) {
        struct Recorder : FakeScreen {
            Recorder() : FakeScreen(ScreenKind::Console) {}
            std::vector<std::string> first_page;
            void present() override {
                if (!first_page.empty()) return;
                for (int y = 0; y < 6; ++y)
                    first_page.push_back(trim_right(grid().row_text(y)));
            }
        } screen;
        use_utf8();
        reset_keymap_defaults(false);
        CellFrontEnd fe(screen);
        fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
        install_frontend(&fe);
        SHOW_MENUSCROLLBAR = menu_style;
        std::string words;
        for (int i = 0; i < 16; ++i)
            words += "plate" + std::to_string(i) + " ";
        SATT* list = nullptr;
        for (const std::string& line :
             {std::string("Lena Voss"), std::string("  +Kestrel"), std::string("    >Body"),
              "     " + words, std::string("  +Carbine")})
            STORESATT(list, line);
        screen.keys = {27};
        fe.MORETEXT(list, 1, {});
        SHOW_MENUSCROLLBAR = false;
        install_frontend(nullptr);
        DISPOSESATT(list);
        const std::vector<std::string>& page = screen.first_page;
        ASSERT_EQ(page.size(), 6u);
        EXPECT_EQ(page[0], "Lena Voss") << menu_style;
        EXPECT_EQ(page[1], "  +Kestrel") << menu_style;
        EXPECT_EQ(page[2], "    >Body") << menu_style;
        EXPECT_EQ(page[3].rfind("     plate0 plate1 ", 0), 0u) << menu_style << page[3];
        EXPECT_EQ(page[4].rfind("     plate", 0), 0u) << menu_style << page[4];
        EXPECT_NE(page[4][5], ' ') << menu_style << page[4];
        EXPECT_EQ(page[5], "  +Carbine") << menu_style;
    }
}

TEST(TextLineInput, InitialTextIsCutAndEscapeCancels) {
    Rig rig(ScreenKind::Console);
    bool cancelled = false;
    const std::string initial(200, 'n');
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, initial, &cancelled), "");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(rig.screen.line_initial, std::string(62, 'n'));
    EXPECT_EQ(rig.screen.line_width, 62);
    EXPECT_FALSE(rig.screen.grid().cursor_visible());

    rig.screen.lines = {"Brask"};
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "", &cancelled), "Brask");
    EXPECT_FALSE(cancelled);
}

TEST(TextLineInput, PromptIsFramed) {
    struct Peek : FakeScreen {
        Peek() : FakeScreen(ScreenKind::SdlGrid) {}
        std::string prompt_row, frame_row;
        std::string get_line(const std::string&, int, bool& cancelled) override {
            prompt_row = grid().row_text(9);
            frame_row = grid().row_text(8);
            cancelled = false;
            return "x";
        }
    } screen;
    CellFrontEnd fe(screen);
    fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
    EXPECT_EQ(fe.GETSTRINGFROMUSER("Your name?", {}, "", nullptr), "x");
    EXPECT_EQ(screen.prompt_row.substr(7, 13), "|Your name?  ");
    EXPECT_EQ(screen.frame_row.substr(7, 4), "+---");
}

// The box reaches past the map zone, over columns that the screen behind may leave
// undrawn: once answered or cancelled, not a cell of it or its frame stays.
TEST(TextLineInput, TheBoxGoesWithItsFrame) {
    for (ScreenKind kind : {ScreenKind::Console, ScreenKind::Window, ScreenKind::SdlGrid}) {
        for (bool answered : {false, true}) {
            Rig rig(kind);
            if (answered) rig.screen.lines = {"Brask"};
            GETSTRINGFROMUSER("What is your name?", {}, "", nullptr);
            // The frame stands one cell outside the box: rows 9 to 14, columns 8 to 71.
            for (int y = 9; y <= 14; ++y)
                EXPECT_EQ(rig.text(y), "")
                    << "row " << y << ", screen " << int(kind) << ", answered " << answered;
        }
    }
}

// The alerting box stands over the screen until a key, on every screen kind, and
// then the screen is as it was.
TEST(TextAlert, BoxWaitsForAKeyAndLeavesTheScreenAsItWas) {
    struct Peek : FakeScreen {
        explicit Peek(ScreenKind k) : FakeScreen(k) {}
        std::vector<std::string> shown;
        int read_key() override {
            for (int y = 0; y < grid().rows(); ++y)
                shown.push_back(grid().row_text(y));
            return FakeScreen::read_key();
        }
    };
    for (ScreenKind kind : {ScreenKind::Console, ScreenKind::Window, ScreenKind::SdlGrid}) {
        use_utf8();
        Peek screen(kind);
        CellFrontEnd fe(screen);
        fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
        fe.GAMEMSG("The headquarters screen", ZONE_MAP, ColourName::INFOGREEN, FontKind::Info);
        std::vector<std::string> before;
        for (int y = 0; y < 25; ++y)
            before.push_back(screen.grid().row_text(y));
        screen.keys = {0, 'x', 'y'}; // a no-key is no answer
        fe.show_alert("Saved file \"ZKUTeam.txt\" is cut short; it was not loaded.");
        std::string box;
        for (size_t i = screen.shown.size() - 25; i < screen.shown.size(); ++i)
            box += screen.shown[i] + "\n";
        EXPECT_NE(box.find("ERROR"), std::string::npos) << box;
        EXPECT_NE(box.find("cut short;"), std::string::npos) << box;
        EXPECT_NE(box.find("Press a key"), std::string::npos) << box;
        EXPECT_EQ(screen.keys, std::deque<int>{'y'});
        for (int y = 0; y < 25; ++y)
            EXPECT_EQ(screen.grid().row_text(y), before[size_t(y)]) << "row " << y + 1;
        EXPECT_GT(screen.presents, 0);
    }
}

// A save that fails under a long file name tells its reason in the box on every screen
// kind: the box names the file shortened, and the reason stays in view.
TEST(TextAlert, AFailedSaveUnderALongNameKeepsItsReasonInTheBox) {
    struct Peek : FakeScreen {
        explicit Peek(ScreenKind k) : FakeScreen(k) {}
        std::string box;
        int read_key() override {
            box.clear();
            for (int y = 0; y < grid().rows(); ++y)
                box += grid().row_text(y) + "\n";
            return 'x';
        }
    };
    // The folder is there; the file's name is longer than a file name may be.
    const std::string folder = ::testing::TempDir() + "zk-long-name-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/ZKU" + std::string(260, 'a') + ".txt";
    for (ScreenKind kind : {ScreenKind::Console, ScreenKind::Window, ScreenKind::SdlGrid}) {
        use_utf8();
        Peek screen(kind);
        CellFrontEnd fe(screen);
        fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
        set_alert_hook([&](const std::string& m) { fe.show_alert(m); });
        EXPECT_FALSE(safe_write_file(path, "unit"));
        set_alert_hook(nullptr);
        for (const char* part : {"ZKUaaaa", "(File", "long)."})
            EXPECT_NE(screen.box.find(part), std::string::npos) << part << "\n" << screen.box;
    }
    std::filesystem::remove_all(folder);
}

TEST(TextFrames, PlainGlyphsOutsideLatin1) {
    Rig rig(ScreenKind::Console);
    rig.fe->DRAWZONEBORDER(2, 2, 6, 4, ColourName::LIGHTBLUE);
    EXPECT_EQ(rig.text(2), " +---+");
    EXPECT_EQ(rig.text(3), " |   |");
    EXPECT_EQ(rig.text(4), " +---+");
    EXPECT_EQ(rig.screen.grid().at(1, 1).fg, 9u);
    rig.fe->SETUPYESNODISPLAY();
    EXPECT_EQ(rig.text(13, 12, 42), std::string(31, '~'));
    // The scroll marks are arrows, never a "+" that reads as a junction of the frame.
    rig.fe->DRAWMAPBORDER(true, false, false, true);
    const std::string up = "\u25B2", left = "\u25C4";
    EXPECT_EQ(rig.text(1, 1, 49),
              "+" + std::string(21, '-') + up + up + up + up + up + std::string(21, '-') + "+");
    EXPECT_EQ(rig.text(9, 1, 1), left);
    EXPECT_EQ(rig.text(8, 1, 1), "|");
    EXPECT_EQ(rig.screen.grid().at(0, 8).glyph, U'\u25C4'); // for screens without UTF-8
}

TEST(TextEncodings, SystemTextReachesUtf8ScreensAndBack) {
    SENC = SINGLEBYTE;
    SYSTEM_CHARSET = "ISO-8859-1";
    {
        FakeScreen screen(ScreenKind::Window);
        CellFrontEnd fe(screen);
        fe.set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
        fe.GAMEMSG("caf\xE9 ok", 1, 1, 20, 2, ColourName::WHITE);
        EXPECT_EQ(screen.grid().row_text(0).substr(0, 8), "caf\xC3\xA9 ok");
        screen.lines = {"\xC3\xA9t\xC3\xA9"};
        EXPECT_EQ(fe.GETSTRINGFROMUSER("?", {}, "", nullptr), "\xE9t\xE9");
    }
    use_utf8();
}

TEST(TextColours, NamesAndRgbReachTheScreen) {
    FakeScreen sdl(ScreenKind::SdlGrid), console(ScreenKind::Console);
    CellFrontEnd on_sdl(sdl), on_console(console);
    EXPECT_EQ(on_console.cell_colour(ColourName::MENUITEM), 3u);
    EXPECT_EQ(on_console.cell_colour(ColourName::INFOHILIGHT), 10u);
    EXPECT_EQ(on_console.cell_colour(Colour::rgb(250, 250, 10)), 14u); // nearest: yellow
    EXPECT_EQ(on_sdl.cell_colour(Colour::rgb(1, 2, 3)), rgb_cell(1, 2, 3));
    EXPECT_EQ(on_sdl.cell_colour(ColourName::ENEMYRED), 4u);
}

} // namespace
} // namespace zk
