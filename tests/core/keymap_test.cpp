/*
 * Checks how key codes turn into words and back, which keys the default tables give to each
 * command, and how named colours, colour lists and font choices are looked up. The key, alias,
 * colour and font tables are global and writable. The key tests therefore start and end with a
 * reset to the text build's defaults, and the colour and font tests begin with a display reset.
 * Report lines are collected so that a failed lookup can be told from a quiet one.
 */
#include "core/colors.h"
#include "core/errmsg.h"
#include "core/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Collects the report lines for the duration of a test.
class KeymapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The defaults are loaded before the observer is set, so each test begins with an empty
        // report list.
        reset_keymap_defaults(false);
        set_report_observer([this](const std::string& line) { reports.push_back(line); });
    }
    void TearDown() override {
        set_report_observer(nullptr);
        reset_keymap_defaults(false);
    }
    std::vector<std::string> reports;
};

// A code with a name gets the prefix and that name, most printable characters stand for
// themselves, and the rest become a number. The apostrophe, 39, is written as a number although it
// is printable. Codes with two names encode to one of them: 8 gives Backspace, though "#ctrl_H"
// also decodes to 8.
TEST_F(KeymapTest, EncodeWritesPrintableKeysNamesAndNumbers) {
    const struct {
        uint8_t code;
        const char* text;
    } cases[] = {
        {168, "#F9"},  {65, "A"},        {32, "#Space"},   {8, "#Backspace"}, {39, "#39"},
        {144, "#144"}, {9, "#Tab"},      {13, "#Return"},  {27, "#ESC"},      {6, "#Ctrl_f"},
        {0, "#none"},  {255, "#error"},  {35, "#"},        {126, "~"},        {33, "!"},
        {127, "#127"}, {199, "#Middle"}, {205, "#Delete"}, {10, "#Ctrl_j"},   {200, "#Right"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KEYMAPENCODE("#", c.code), c.text) << int(c.code);
    // The prefix is used for names only.
    EXPECT_EQ(KEYMAPENCODE("", 168), "F9");
    EXPECT_EQ(KEYMAPENCODE("", 39), "#39");
}

// A single character is taken literally, even '#' or a byte above 127. Longer words need the '#',
// followed by a name in any case or a number from 0 to 255.
TEST_F(KeymapTest, DecodeReadsCharactersNamesAndNumbers) {
    const struct {
        const char* word;
        uint8_t code;
    } cases[] = {
        {"#f9", 168},  {"#F9", 168},   {"x", 120},     {"#", 35},         {"#39", 39},
        {"'", 39},     {"#SPACE", 32}, {"#ctrl_H", 8}, {"#Backspace", 8}, {"#0", 0},
        {"#255", 255}, {"#none", 0},   {" ", 32},      {"\x80", 128},     {"#144", 144},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KEYMAPDECODE(c.word), c.code) << c.word;
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeymapTest, DecodeReportsWordsThatNameNoKey) {
    const struct {
        std::string word;
        std::string report;
    } cases[] = {
        {"", "ERROR: KeyName not found."},
        {"Space", "ERROR: Unknown KeyName : Space"},
        {"#Nothing", "ERROR: Unknown KeyName : #Nothing"},
        {"#256", "ERROR: Unknown KeyName : #256"},
        {"#-1", "ERROR: Unknown KeyName : #-1"},
        {"##", "ERROR: Unknown KeyName : ##"},
        {"#" + std::string(254, '9'), "ERROR: Unknown KeyName : #" + std::string(254, '9')},
    };
    for (const auto& c : cases) {
        // Clearing per word lets the size check prove that each bad word is reported exactly once.
        reports.clear();
        EXPECT_EQ(KEYMAPDECODE(c.word), KBD_ERROR) << c.word;
        ASSERT_EQ(reports.size(), 1u) << c.word;
        EXPECT_EQ(reports[0], c.report);
    }
}

TEST_F(KeymapTest, EveryEncodedKeyDecodesToItself) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(KEYMAPDECODE(KEYMAPENCODE("#", static_cast<uint8_t>(code))), code) << code;
}

TEST_F(KeymapTest, KeyNameListEndsWithAnEmptyName) {
    // Code that scans until the empty name sees the whole list only if no earlier name is empty.
    EXPECT_STREQ(KCODENAME[NUMKCODENAMES - 1].KCODENAME, "");
    for (int i = 0; i < NUMKCODENAMES - 1; ++i)
        EXPECT_STRNE(KCODENAME[i].KCODENAME, "");
}

struct DirectionCase {
    int command;
    const char* name;
    uint8_t graphical_key;
    uint8_t text_key;
};

TEST_F(KeymapTest, GraphicalBuildsTurnTheKeypadAndTextBuildsDoNot) {
    const DirectionCase cases[] = {
        {KMC_SOUTHWEST, "Dir-SouthWest", '4', '1'}, {KMC_SOUTH, "Dir-South", '1', '2'},
        {KMC_SOUTHEAST, "Dir-SouthEast", '2', '3'}, {KMC_WEST, "Dir-West", '7', '4'},
        {KMC_EAST, "Dir-East", '3', '6'},           {KMC_NORTHWEST, "Dir-NorthWest", '8', '7'},
        {KMC_NORTH, "Dir-North", '9', '8'},         {KMC_NORTHEAST, "Dir-NorthEast", '6', '9'},
    };
    reset_keymap_defaults(true);
    // Both tables are copied because the next reset overwrites KEYMAP. The copies start at command
    // 1, so command n sits at index n - 1, while KEYMAP itself is indexed by n.
    std::vector<KEYMAPDESC> graphical(KEYMAP.begin(), KEYMAP.end());
    reset_keymap_defaults(false);
    std::vector<KEYMAPDESC> text(KEYMAP.begin(), KEYMAP.end());
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(graphical[c.command - 1].CMDNAME, c.name);
        EXPECT_EQ(graphical[c.command - 1].KCODE, c.graphical_key) << c.name;
        EXPECT_EQ(text[c.command - 1].KCODE, c.text_key) << c.name;
    }
    // Nothing but the eight compass commands differs.
    for (int i = 0; i < NUMMAPPEDKEYS; ++i) {
        const bool compass = i + 1 >= KMC_SOUTHWEST && i + 1 <= KMC_NORTHEAST;
        // This checks both ways: a compass command must differ between the builds, and any other
        // must not. It relies on the eight compass commands having consecutive numbers.
        EXPECT_EQ(graphical[i].KCODE == text[i].KCODE, !compass) << graphical[i].CMDNAME;
        EXPECT_EQ(graphical[i].CMDNAME, text[i].CMDNAME);
    }
}

TEST_F(KeymapTest, ScreenDirectionsNameTheCompassCommandOfTheBuild) {
    struct Expect {
        // A pointer, because a reset rewrites the screen direction variables; a copied value would
        // go stale when the build changes.
        int* screen;
        const char* alias;
        int graphical;
        int text;
    };
    const Expect cases[] = {
        {&KMC_UPLEFT, "Dir-UpLeft", KMC_WEST, KMC_NORTHWEST},
        {&KMC_UP, "Dir-Up", KMC_NORTHWEST, KMC_NORTH},
        {&KMC_UPRIGHT, "Dir-UpRight", KMC_NORTH, KMC_NORTHEAST},
        {&KMC_LEFT, "Dir-Left", KMC_SOUTHWEST, KMC_WEST},
        {&KMC_RIGHT, "Dir-Right", KMC_NORTHEAST, KMC_EAST},
        {&KMC_DOWNLEFT, "Dir-DownLeft", KMC_SOUTH, KMC_SOUTHWEST},
        {&KMC_DOWN, "Dir-Down", KMC_SOUTHEAST, KMC_SOUTH},
        {&KMC_DOWNRIGHT, "Dir-DownRight", KMC_EAST, KMC_SOUTHEAST},
    };
    for (bool graphical : {true, false}) {
        reset_keymap_defaults(graphical);
        for (int i = 0; i < 8; ++i) {
            const int expected = graphical ? cases[i].graphical : cases[i].text;
            EXPECT_EQ(*cases[i].screen, expected) << cases[i].alias;
            EXPECT_EQ(KEYMAPALIAS[i + 1].CMDALIAS, cases[i].alias);
            EXPECT_EQ(KEYMAPALIAS[i + 1].CMDNAME, KEYMAP[expected].CMDNAME);
        }
        EXPECT_EQ(KEYMAPALIAS[KEYMAPALIASMAX].CMDALIAS, "");
        // The screen direction keys stay where the keypad has them in both builds.
        EXPECT_EQ(KEYMAP[KMC_UP].KCODE, '8');
        EXPECT_EQ(KEYMAP[KMC_DOWNLEFT].KCODE, '1');
        EXPECT_EQ(KEYMAP[KMC_RIGHT].KCODE, '6');
    }
}

TEST_F(KeymapTest, KeyCodeAliasesTranslateUntilTheEndMark) {
    EXPECT_EQ(kcode_alias_count(), 9);
    const uint8_t from[] = {KBD_PGUP, KBD_UP,   KBD_HOME, KBD_LEFT, KBD_RIGHT,
                            KBD_PGDN, KBD_DOWN, KBD_END,  KBD_KP5};
    const char to[] = "987463215";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(apply_kcode_alias(from[i]), to[i]);
    EXPECT_EQ(apply_kcode_alias('x'), 'x');
    EXPECT_EQ(apply_kcode_alias(KBD_INSERT), KBD_INSERT);

    clear_kcode_aliases();
    EXPECT_EQ(apply_kcode_alias(KBD_UP), KBD_UP);
    EXPECT_EQ(kcode_alias_count(), 0);
    // The first pair for a key wins; the list holds KCODEALIASMAX pairs at most.
    EXPECT_TRUE(add_kcode_alias('a', 'b'));
    EXPECT_TRUE(add_kcode_alias('a', 'c'));
    EXPECT_EQ(apply_kcode_alias('a'), 'b');
    // Adding returns false once the list is full, which ends the loop.
    while (add_kcode_alias('q', 'r')) {
    }
    EXPECT_EQ(kcode_alias_count(), KCODEALIASMAX);
    EXPECT_EQ(KCODEALIAS[KCODEALIASMAX + 1].KCODE_FROM, KCODEALIAS_END);
    // With every slot taken, the search for an unlisted key still has to stop at the end mark and
    // return the key unchanged.
    EXPECT_EQ(apply_kcode_alias('z'), 'z');
}

TEST_F(KeymapTest, TablesIndexedOutOfRangeTouchNothing) {
    KEYMAP[0].KCODE = 'x';
    KEYMAP[NUMMAPPEDKEYS + 1].CMDNAME = "Stray";
    // Reads outside 1..NUMMAPPEDKEYS give an empty entry, even right after a stray write. The
    // first and last real commands are checked because they border the slots written above.
    EXPECT_EQ(KEYMAP[-5].CMDNAME, "");
    EXPECT_EQ(KEYMAP[1].CMDNAME, "NormSpeed");
    EXPECT_EQ(KEYMAP[NUMMAPPEDKEYS].CMDNAME, "CanSeeAll");
}

TEST_F(KeymapTest, HelpLookupsAreEmptyWithoutTables) {
    EXPECT_EQ(I18N_HELP_KEYMAP_NAME_STRING("Look"), "");
    EXPECT_EQ(I18N_HELP_KEYMAP_DESC_STRING("Look"), "");
}

TEST(ColoursTest, NamedColoursAndColourSets) {
    reset_display_defaults();
    ASSERT_NE(find_colour("infohilight"), nullptr);
    EXPECT_EQ(*find_colour("InfoHiLight")->COLOR, (RGBColour{100, 250, 0}));
    EXPECT_EQ(find_colour("Mauve"), nullptr);
    ASSERT_NE(find_sdl_colours("robotcreate"), nullptr);
    // The stored text of each colour set must fit the length limit.
    for (const T_SDLCOLORTABLE& set : SDLCOLORTABLE)
        EXPECT_LE(set.COLORS->size(), static_cast<size_t>(MAXSDLCOLORS_STR)) << set.NAME;
    const std::vector<RGBColour> mecha = parse_colour_triples(SDL_COLORS_TEAMCOLOR_MECHA_ALLIES);
    ASSERT_EQ(mecha.size(), 3u);
    EXPECT_EQ(mecha[2], (RGBColour{0, 205, 0}));
    EXPECT_EQ(parse_colour_triples(SDL_COLORS_TEAMCOLOR_CHARACTER_ENEMIES).size(), 1u);
    // Malformed text yields the triples before the fault.
    EXPECT_EQ(parse_colour_triples("1 2 3 4 5").size(), 1u);
    // 300 doesn't fit a colour component. Parsing stops there instead of skipping ahead, so the
    // good triple 4 5 6 is not returned either.
    EXPECT_EQ(parse_colour_triples("1 2 300 4 5 6").size(), 0u);
    EXPECT_EQ(parse_colour_triples("1 2 3 x").size(), 1u);
    EXPECT_EQ(parse_colour_triples("").size(), 0u);
}

TEST(FontsTest, CandidatesAreExistingFilesWithTheSizeThatApplies) {
    reset_display_defaults();
    const std::vector<FontCandidate> small = font_candidates(false);
    ASSERT_FALSE(small.empty()) << "fonts-dejavu-core is a dependency";
    EXPECT_NE(small[0].path.find("DejaVuSansMono-Bold.ttf"), std::string::npos);
    EXPECT_EQ(small[0].size, 11);
    // While the size setting is 0, a candidate keeps its own size, 11 for the first. A setting of
    // 20 overrides that, and the entry whose file doesn't exist must not displace the first path.
    FONTSIZE_SMALL = 20;
    FONTSEARCHNAME_SMALL[1] = {"/nonexistent/font.ttf", 0, 13};
    const std::vector<FontCandidate> sized = font_candidates(false);
    ASSERT_FALSE(sized.empty());
    EXPECT_EQ(sized[0].size, 20);
    EXPECT_EQ(sized[0].path, small[0].path);
    FONTSIZE_SMALL = 0;
    reset_display_defaults();
}

} // namespace
} // namespace zk
