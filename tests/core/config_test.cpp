/*
 * Checks that the settings survive the trip between the global variables and the text of the
 * configuration file, and that bad input costs no more than the line it stands on. Most tests put
 * the globals at their defaults, load a small file, compare the globals and the recorded report
 * lines, then write the text out and often read it back. The settings, the build and the report
 * observer are shared by the whole process, so the fixture sets them before each test and restores
 * them afterwards. Within a test, the defaults must be reset before a second load, or values left
 * from the first could hide a failed read.
 */
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it stands, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is flushed and closed on return, so a load straight afterwards sees the whole text.
// Binary mode writes line ends and zero bytes just as given.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Each test gets its own folder, a text build, built-in settings and a record of the
// report lines.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zk-config-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        BuildInfo info;
        info.flavour = Flavour::Release;
        info.screen = Screen::Console;
        // The build comes before the defaults because the screen kind decides which command a
        // direction name such as Dir-Up binds.
        set_build_info(info);
        reset_config_defaults();
        set_report_observer([this](const std::string& line) { reports.push_back(line); });
    }
    void TearDown() override {
        // The observer captures this fixture and must not outlive it. The build and the settings
        // are global, so they are put back for whichever test runs next.
        set_report_observer(nullptr);
        set_build_info(BuildInfo{});
        reset_config_defaults();
        fs::remove_all(dir);
    }
    // Loads a file holding the text; true when the read did not fail.
    bool load_text(const std::string& text) {
        // Each call overwrites the same file, so one test can load several texts in turn. Lines
        // with bad values still give true; they show up in reports alone.
        write_file(dir / "zkbrask.cfg", text);
        return load_config_file((dir / "zkbrask.cfg").string());
    }
    fs::path golden() const {
        // ZK_SOURCE_DIR must be set to the source root, because a path cannot be built from the
        // null that getenv gives for an unset variable.
        return fs::path(std::getenv("ZK_SOURCE_DIR")) / "tests/core/golden/zkbrask.cfg";
    }
    fs::path dir;
    std::vector<std::string> reports;
};

TEST_F(ConfigTest, GoldenFileReadsAndWritesBackUnchanged) {
    const std::string text = read_file(golden());
    // Stops here if the golden file was not found, since read_file answers that with an empty
    // text.
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(load_config_file(golden().string()));
    EXPECT_TRUE(reports.empty()) << reports.front();
    // Equality of the whole text means the golden file must keep the writer's order, spacing and
    // CR LF line ends; a change to the writer needs the same change there.
    EXPECT_EQ(config_file_text(), text);
    // The golden file holds settings away from the defaults, so the check has teeth.
    EXPECT_EQ(FRAMEDELAY, 70);
    EXPECT_FALSE(DOAUTOSAVE);
    EXPECT_EQ(CONTROLMETHOD, RLBASEDINPUT);
    EXPECT_EQ(DEFMISSILEBV, BV_HALF);
    EXPECT_EQ(KEYMAP[KMC_EXAMINEMAP].KCODE, '\'');
    EXPECT_EQ(KEYMAP[KMC_NORTH].KCODE, 'k');
    EXPECT_EQ(STDWHITE, (RGBColour{250, 250, 240}));
    EXPECT_EQ(SDL_COLORS_ROBOTCREATE, "10 20 30 40 50 60 70 80 90");
    EXPECT_EQ(FONTSEARCHNAME_BIG[1].FONTFILE, "MyFont.ttf");
    EXPECT_EQ(FONTSEARCHNAME_BIG[1].FONTFACE, 1);
    EXPECT_TRUE(CHEAT_DISPLAY);
    EXPECT_TRUE(CHEAT_DISPLAY_SW);
    // The two aliases in the file take the place of the nine built-in ones; they are not added to
    // them.
    EXPECT_EQ(kcode_alias_count(), 2);
}

TEST_F(ConfigTest, DefaultsWriteReadAndWriteToTheSameFile) {
    const std::string first = config_file_text();
    ASSERT_TRUE(save_config_file((dir / "zkbrask.cfg").string()));
    EXPECT_EQ(read_file(dir / "zkbrask.cfg"), first);
    // Puts the globals back so that the following checks rest on what the load does to a fresh set
    // of defaults.
    reset_config_defaults();
    ASSERT_TRUE(load_config_file((dir / "zkbrask.cfg").string()));
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(config_file_text(), first);
    // The built-in key-code aliases survive the trip; every line ends in CR LF.
    EXPECT_EQ(kcode_alias_count(), 9);
    EXPECT_NE(first.find("KCodeAlias #PgUp 9\r\n"), std::string::npos);
    // A switch that is off is written as a comment, which the reader skips: autosave is on by
    // default, so NOAUTOSAVE appears behind a #.
    EXPECT_NE(first.find("\r\n#NOAUTOSAVE\r\n#ALWAYSSAVECHARACTER\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\n#FONTFILEBIG\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\nBACKPORT_CALIBER_ZK1COMPATIBLE TRUE\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\nDEBUG_MEMORYLEAK TRUE\r\n"), std::string::npos);
    EXPECT_EQ(first.find("\n\n"), std::string::npos);
    // Counts the lines by their LF and checks that a CR stands before each one.
    size_t lf = 0;
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] == '\n') {
            ++lf;
            EXPECT_EQ(first[i - 1], '\r');
        }
    // Header, key map, aliases and every option line (the colour blocks count 21 and 10).
    EXPECT_EQ(lf, 5u + NUMMAPPEDKEYS + 9u + 222u);
}

TEST_F(ConfigTest, EveryOptionLineIsWrittenInItsPlace) {
    const std::string text = config_file_text();
    const char* order[] = {"\r\nANIMSPEED 50\r\nMECHACONTROL Menu\r\nCHARACONTROL Roguelike\r\n",
                           "\r\nMISSILEBV 1/4\r\nBALLISTICBV Max\r\n",
                           "\r\nALPHALEVEL 135\r\nNUMPLOTS 50\r\n",
                           "\r\nSCREENHEIGHT 25\r\nSCREENWIDTH 80\r\n",
                           "\r\nI18N_USEORIGINALNAME FALSE\r\nI18N_USENAMEORG FALSE\r\n",
                           "\r\nKEYSAMPLINGINTERVAL 11\r\nCOLOR StdBlack 0 0 0\r\n",
                           "\r\nCOLOR StatusKO 75 75 75\r\nSDL_COLORS "
                           "TeamColor_Character_DefPlayerTeam < 66 121 179>\r\n",
                           "\r\nSDL_MINI FALSE\r\nCUI_SCREENSIZE 0 0\r\nSDL_SCREENPOS -1 -1\r\n",
                           "\r\nSDL_SHOW_MENUSCROLLBAR FALSE\r\nSDL_SCROLLBAR_SIZE 12\r\n",
                           "\r\nSHOW_MENUPAGE FALSE\r\nCHEAT_DISPLAYGEARINFO FALSE\r\n",
                           "\r\nCHEAT_SELECTSPRITE FALSE\r\nBACKPORT_CALIBER FALSE\r\n",
                           "\r\nDEBUG_CANSEEALL FALSE\r\n"};
    // Each search starts at the beginning of the piece found before, not at its end, because
    // neighbouring pieces may share a CR LF: one ends with it and the next begins with it.
    size_t at = 0;
    for (const char* piece : order) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
    // The last piece must also end the text, so an option written after DEBUG_CANSEEALL fails
    // here.
    EXPECT_EQ(at + std::string(order[std::size(order) - 1]).size(), text.size());
}

// One row of the table: the file text, the exact report lines in their order, and a check on the
// globals. The check runs twice, after the first load and after the written file is read back, so
// it must not change anything.
struct BadInputCase {
    const char* name;
    std::string file;
    std::vector<std::string> reports;
    std::function<bool()> holds;
};

TEST_F(ConfigTest, BadInputLoadsWhatIsValidAndReportsTheRest) {
    // The keyword and its space take 14 bytes, so a cut at 255 leaves 241 of the 300 letters. The
    // rest of the line is dropped and not taken for a new line, as ANIMSPEED 7 after it is still
    // read.
    const std::string long_line = "FONTNAMEOTHER " + std::string(300, 'a');
    // One alias line more than the 127 accepted; the 128th is reported as an unknown option.
    std::string many_aliases;
    for (int i = 0; i < 128; ++i)
        many_aliases += "KCodeAlias a b\n";
    // Keywords are reported in capitals, whatever their case in the file. The explicit lengths 30
    // and 23 in the binary row keep the zero byte inside the strings, which would otherwise end
    // there.
    const BadInputCase cases[] = {
        {"unknown keyword", "FOO 1\n", {"Unknown option : FOO"}, [] { return true; }},
        {"comments and ignored lines",
         "#FOO\n% x\n\n   \n#NOAUTOSAVE\n",
         {},
         [] { return DOAUTOSAVE; }},
        {"numbers clamped",
         "SCREENWIDTH 40\nSCREENHEIGHT 300\nDRAWWALLMODE 9\nSDL_SCROLLBAR_SIZE 1\n",
         {},
         [] {
             // Out-of-range sizes move to the nearest limit without a report: 40 becomes 80, 300
             // becomes 255, 9 becomes 4 and 1 becomes 3.
             return SCREENCOLUMNS == 80 && SCREENROWS == 255 && DRAWWALLMODE == 4 &&
                    SDL_SCROLLBAR_SIZE == 3;
         }},
        {"16-bit numbers saturate",
         "ANIMSPEED 70000\nPADLEFT -99999\nFONTSIZEBIG -4\n",
         {},
         [] { return FRAMEDELAY == 32767 && PAD_LEFT == -32768 && FONTSIZE_BIG == 0; }},
        {"missing value keeps the setting",
         "ANIMSPEED\nSDL_SCREENPOS 10\nALPHALEVEL  \n",
         {"Missing value : ANIMSPEED", "Missing value : SDL_SCREENPOS",
          "Missing value : ALPHALEVEL"},
         [] { return FRAMEDELAY == 50 && SCREENPOS_X == -1 && ALPHA_LEVEL == 135; }},
        {"malformed numbers keep the setting",
         "ANIMSPEED fast\nNUMPLOTS 99999999999\nCOLOR StdWhite 1 2 300\nPADTOP 12abc\n",
         {"Bad value : ANIMSPEED fast", "Bad value : NUMPLOTS 99999999999",
          "Bad value : COLOR StdWhite 300", "Bad value : PADTOP 12abc"},
         [] {
             // One bad component rejects the whole colour: 1 2 300 leaves StdWhite at 255 255 255
             // and does not store 1 2. Likewise 12abc is refused whole, not read as 12.
             return FRAMEDELAY == 50 && MAX_PLOTS_PER_ADVENTURE == 50 &&
                    STDWHITE == RGBColour{255, 255, 255} && PAD_TOP == 0;
         }},
        {"flags and switches in any case",
         "noautosave\nSKIPANIM\nframeskip no\nNamesOn x y\n",
         {},
         [] { return !DOAUTOSAVE && SKIPANIM && !FRAMESKIP && NAMES_ABOVE_HEADS; }},
        {"names of methods and burst values",
         "MISSILEBV half\nBALLISTICBV 1/2\nMECHACONTROL rogue\n"
         "CHARACONTROL xyz\nWORLDCONTROL menu\n",
         {},
         [] {
             // With the built-in names BV_HALF is called 1/2, so "half" matches nothing and
             // MISSILEBV ends at its default, a quarter. "rogue" is enough to move MECHACONTROL
             // off Menu, and none of these lines is reported.
             return DEFMISSILEBV == BV_QUARTER && DEFBALLISTICBV == BV_HALF &&
                    CONTROLMETHOD == RLBASEDINPUT && CHARACTERMETHOD == RLBASEDINPUT &&
                    WORLDMAPMETHOD == MENUBASEDINPUT;
         }},
        {"line of 300 bytes is cut at 255",
         long_line + "\nANIMSPEED 7\n",
         {},
         [] { return MSWINGUI_FONTNAME == std::string(255 - 14, 'a') && FRAMEDELAY == 7; }},
        {"binary bytes",
         std::string("\x01\x02\xff\x00zz 5\nANIMSPEED \x80\nSKIPANIM\n", 30),
         {std::string("Unknown option : \x01\x02\xff\x00ZZ", 23), "Bad value : ANIMSPEED \x80"},
         [] { return SKIPANIM && FRAMEDELAY == 50; }},
        {"CR LF line ends",
         "ANIMSPEED 70\r\nSKIPANIM FALSE\r\nFONTNAMEOTHER Mono Bold\r\n",
         {},
         [] { return FRAMEDELAY == 70 && !SKIPANIM && MSWINGUI_FONTNAME == "Mono Bold"; }},
        {"colours by name",
         "COLOR stdwhite 1 2 3\nCOLOR Mauve 1 2 3\nCOLOR StdBlack 4 5\n",
         {"Missing value : COLOR StdBlack"},
         [] {
             // Colour names match in any case. The unknown Mauve is passed over without a report,
             // while StdBlack with two of its three numbers is reported and keeps 0 0 0.
             return STDWHITE == RGBColour{1, 2, 3} && STDBLACK == RGBColour{0, 0, 0};
         }},
        {"sprite colour sets",
         "SDL_COLORS RobotCreate <1 2 3>\nSDL_COLORS CharacterCreate <" + std::string(65, '1') +
             ">\nSDL_COLORS Nobody <1 2 3>\n",
         {"Bad value : SDL_COLORS CharacterCreate"},
         [] {
             // The set is stored without its angle brackets. The 65 ones are refused and leave the
             // default in place; the unknown name Nobody draws no report.
             return SDL_COLORS_ROBOTCREATE == "1 2 3" &&
                    SDL_COLORS_CHARACTERCREATE == " 49  91 161 252 212 195 150 112  89";
         }},
        {"sprite colour set without a value",
         "SDL_COLORS RobotCreate 1 2 3\n",
         {"Missing value : SDL_COLORS RobotCreate"},
         [] { return SDL_COLORS_ROBOTCREATE == " 80  80  85 170 155 230   6  42 120"; }},
        {"key bindings",
         "Look '\nTalk Space\nHelp\nQuitGame #F1\nAttack #Nope\n",
         {"ERROR: Unknown KeyName : Space", "ERROR: KeyName not found.",
          "ERROR: Unknown KeyName : #Nope"},
         [] {
             // A refused or absent key name leaves the command on its default key, so Talk stays
             // on t, Help on h and Attack on a.
             return KEYMAP[KMC_EXAMINEMAP].KCODE == '\'' && KEYMAP[KMC_TALK].KCODE == 't' &&
                    KEYMAP[KMC_HELP].KCODE == 'h' && KEYMAP[KMC_QUITGAME].KCODE == KBD_F1 &&
                    KEYMAP[KMC_ATTACK].KCODE == 'a';
         }},
        {"screen-relative names",
         "Dir-Up 5\n",
         {},
         [] { return KEYMAP[KMC_NORTH].KCODE == '5' && USE_KEYMAPALIAS; }},
        {"compass names turn aliases off",
         "Dir-North 5\n",
         {},
         [] { return KEYMAP[KMC_NORTH].KCODE == '5' && !USE_KEYMAPALIAS; }},
        {"file aliases replace the built-in ones",
         "KCodeAlias #F1 a\nKCodeAlias x\nKCodeAlias #Bad b\n",
         {"ERROR: KeyName not found.", "ERROR: Unknown KeyName : #Bad"},
         [] { return kcode_alias_count() == 1 && apply_kcode_alias(KBD_F1) == 'a'; }},
        {"at most 127 aliases from the file",
         many_aliases,
         {"Unknown option : KCODEALIAS"},
         [] { return kcode_alias_count() == 127; }},
        {"font file and face",
         "FONTFILEBIG big.ttf 2\nFONTFILESMALL small.ttf -3\nFONTFILEBIG\n",
         {"Missing value : FONTFILEBIG"},
         [] {
             // The file's font goes into entry 1. A negative face becomes 0, and the later
             // FONTFILEBIG without a name is reported but does not clear big.ttf.
             return FONTSEARCHNAME_BIG[1].FONTFILE == "big.ttf" &&
                    FONTSEARCHNAME_BIG[1].FONTFACE == 2 &&
                    FONTSEARCHNAME_SMALL[1].FONTFILE == "small.ttf" &&
                    FONTSEARCHNAME_SMALL[1].FONTFACE == 0;
         }},
        {"alias lines that hold no alias leave the list empty",
         "KCodeAlias T FALSE\n",
         {"ERROR: Unknown KeyName : FALSE"},
         [] { return kcode_alias_count() == 0 && apply_kcode_alias(KBD_DOWN) == KBD_DOWN; }},
        {"a file without alias lines keeps the built-in ones",
         "MECHACONTROL Roguelike\n",
         {},
         [] {
             // The built-in aliases lead to whatever keys the menu commands are bound to, so the
             // check compares with KEYMAP and not with fixed letters. In the row above, a single
             // alias line, though invalid, was enough to drop them.
             return CONTROLMETHOD == RLBASEDINPUT && kcode_alias_count() == 9 &&
                    apply_kcode_alias(KBD_DOWN) == KEYMAP[KMC_MENUDOWN].KCODE &&
                    apply_kcode_alias(KBD_UP) == KEYMAP[KMC_MENUUP].KCODE;
         }},
    };
    for (const BadInputCase& c : cases) {
        // Settings and reports carry over from the row before, so both are cleared first.
        reset_config_defaults();
        reports.clear();
        EXPECT_TRUE(load_text(c.file)) << c.name;
        EXPECT_EQ(reports, c.reports) << c.name;
        EXPECT_TRUE(c.holds()) << c.name;
        // Whatever was read, the file written from it reads back, in the next run, to the
        // same settings and the same text.
        const std::string written = config_file_text();
        // Stands for the next start of the program: without it the second check could pass on
        // values left from the first load.
        reset_config_defaults();
        reports.clear();
        // A failed read here ends the whole test, so the rows after it are not run.
        ASSERT_TRUE(load_text(written)) << c.name;
        EXPECT_TRUE(c.holds()) << c.name << " (read back)";
        EXPECT_TRUE(reports.empty()) << c.name << ": " << reports.front();
        EXPECT_EQ(config_file_text(), written) << c.name;
    }
}

// A file written by hand with one setting changes that setting and nothing else: what
// the program writes back is the file it writes without one, but for that line.
TEST_F(ConfigTest, HandWrittenLineLeavesEveryOtherSettingAtItsDefault) {
    const std::string defaults = config_file_text();
    // The same line ended by LF, by CR LF and by the end of the file must have the same effect.
    for (const char* file :
         {"MECHACONTROL Roguelike\n", "MECHACONTROL Roguelike\r\n", "MECHACONTROL Roguelike"}) {
        reset_config_defaults();
        ASSERT_TRUE(load_text(file));
        EXPECT_TRUE(reports.empty()) << reports.front();
        EXPECT_EQ(CONTROLMETHOD, RLBASEDINPUT);
        std::string expected = defaults;
        const std::string menu = "\r\nMECHACONTROL Menu\r\n";
        // Relies on Menu being the default: the line has to be present in the default text for the
        // replacement to find it.
        expected.replace(expected.find(menu), menu.size(), "\r\nMECHACONTROL Roguelike\r\n");
        EXPECT_EQ(config_file_text(), expected) << file;
    }
}

TEST_F(ConfigTest, ApostropheBindingIsWrittenAsItsNumberAndReadBack) {
    ASSERT_TRUE(load_text("Look '\n"));
    const std::string written = config_file_text();
    // 39 is the character code of the apostrophe; the reader accepts both the character and the #
    // number.
    EXPECT_NE(written.find("\r\nLook #39\r\n"), std::string::npos);
    reset_config_defaults();
    ASSERT_TRUE(load_text(written));
    EXPECT_EQ(KEYMAP[KMC_EXAMINEMAP].KCODE, '\'');
}

TEST_F(ConfigTest, ScreenDirectionNamesRebindTheCommandOfTheBuild) {
    for (const Screen screen : {Screen::Graphics, Screen::Console}) {
        BuildInfo info;
        info.flavour = Flavour::Release;
        info.screen = screen;
        set_build_info(info);
        reset_config_defaults();
        ASSERT_TRUE(load_text("Dir-Up 5\n"));
        // Up on the screen is north-west on the map in the graphics build and north in the console
        // build, so the same file line binds a different command in each.
        const int command = screen == Screen::Graphics ? KMC_NORTHWEST : KMC_NORTH;
        EXPECT_EQ(KEYMAP[command].KCODE, '5');
        EXPECT_EQ(KEYMAP[KMC_UP].KCODE, '5');
        // The file names the command by its screen direction in every build.
        EXPECT_NE(config_file_text().find("\r\nDir-Up 5\r\n"), std::string::npos);
    }
}

TEST_F(ConfigTest, MissingFileKeepsDefaultsAndIsCreatedAtExit) {
    CONFIG_FILE = (dir / "zkbrask.cfg").string();
    // An absent file is not a failure: nothing is reported, the defaults stand and saving remains
    // allowed.
    LOADCONFIG();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(FRAMEDELAY, 50);
    EXPECT_EQ(kcode_alias_count(), 9);
    SAVECONFIG();
    EXPECT_EQ(read_file(dir / "zkbrask.cfg"), config_file_text());

    CONFIG_FILE.clear(); // no configuration folder chosen: nothing read, nothing written
    LOADCONFIG();
    SAVECONFIG();
    EXPECT_TRUE(reports.empty());
}

TEST_F(ConfigTest, FailedReadKeepsThePlayersFile) {
    // A folder in place of the file cannot be read; nothing may be written over it.
    fs::create_directory(dir / "zkbrask.cfg");
    // Puts something in the folder, so that a save which replaced or emptied it would be noticed.
    write_file(dir / "zkbrask.cfg" / "keep", "x");
    CONFIG_FILE = (dir / "zkbrask.cfg").string();
    LOADCONFIG();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot be read"), std::string::npos);
    reports.clear();
    // The failed load is remembered, and saving then does nothing and reports nothing until a
    // later load succeeds.
    SAVECONFIG();
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(fs::is_directory(dir / "zkbrask.cfg"));
    EXPECT_EQ(read_file(dir / "zkbrask.cfg" / "keep"), "x");

    // A good read afterwards makes saving possible again.
    CONFIG_FILE = (dir / "other.cfg").string();
    // other.cfg does not exist yet, and a missing file counts as a good read, so the save after it
    // creates the file.
    LOADCONFIG();
    SAVECONFIG();
    EXPECT_TRUE(fs::is_regular_file(dir / "other.cfg"));
}

TEST_F(ConfigTest, UnwritableFileIsReportedAndLeavesNoTemporary) {
    // The parent folder is absent, so the save has to fail; it must not create the folder to make
    // room for the file.
    EXPECT_FALSE(save_config_file((dir / "missing-folder" / "zkbrask.cfg").string()));
    EXPECT_FALSE(reports.empty());
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

TEST_F(ConfigTest, LanguageDefaultsComeFromTheSettingsTable) {
    // Fills the two language lists by hand in the form name <value>, leaving most entries out so
    // that both the stored and the missing case are tested.
    STORESATT(I18N_SETTINGS_SATT, "Default_FontFileBig <Wide.ttf>");
    STORESATT(I18N_SETTINGS_SATT, "Default_FontSizeBig <big>");
    STORESATT(I18N_SETTINGS_SATT, "Default_FontFaceSmall <2>");
    STORESATT(I18N_SETTINGS_SATT, "ProhibitationHead <!?>");
    STORESATT(I18N_MESSAGES_SATT, "ui4zk_BVTypeName3 <Half>");
    LOAD_I18N_DEFAULT();
    // The lists go before the checks, so the settings must not depend on them any longer.
    DISPOSESATT(I18N_SETTINGS_SATT);
    DISPOSESATT(I18N_MESSAGES_SATT);
    EXPECT_EQ(FONTSEARCHNAME_BIG[2].FONTFILE, "Wide.ttf");
    EXPECT_EQ(FONTSEARCHNAME_BIG[2].FONTSIZE, 14); // not a number: the built-in size stays
    EXPECT_EQ(FONTSEARCHNAME_SMALL[2].FONTFACE, 2);
    EXPECT_EQ(PROHIBITATIONHEAD, "!?");
    // No ProhibitationTrail was stored, so the built-in value stays.
    EXPECT_EQ(PROHIBITATIONTRAIL, "(<[{");
    EXPECT_EQ(BVTYPENAME[BV_HALF], "Half");
    EXPECT_EQ(BVTYPENAME[BV_MAX], "BVTypeName4"); // a missing message answers with its key
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        "I18N_Settings: \"Default_FontSizeBig\" is not a number."),
              reports.end());
    // The translated names are the ones the reader matches.
    ASSERT_TRUE(load_text("MISSILEBV half\n"));
    // With the name table now holding Half, this line gives BV_HALF; with the built-in names the
    // same line leaves a quarter.
    EXPECT_EQ(DEFMISSILEBV, BV_HALF);
}

// Runs without the fixture, so it resets the globals itself and does not depend on what an earlier
// test left in them.
TEST(ConfigDefaultsTest, BuiltInDefaultsHold) {
    reset_config_defaults();
    EXPECT_TRUE(BACKPORT_CALIBER_ZK1COMPATIBLE);
    EXPECT_FALSE(BACKPORT_CALIBER);
    EXPECT_TRUE(DEBUG_MEMORYLEAK);
    EXPECT_TRUE(FRAMESKIP);
    EXPECT_TRUE(CHEAT_AVOID_ZOMBIE);
    EXPECT_TRUE(MOUSE_ACTIVE);
    EXPECT_EQ(SCREENPOS_X, -1);
    EXPECT_EQ(TACTICSROUNDLENGTH, 60);
    EXPECT_EQ(BVTYPENAME[BV_HALF], "1/2");
    // Compares the characters; for C strings EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(CONTROLTYPENAME[RLBASEDINPUT], "Roguelike");
}

} // namespace
} // namespace zk
