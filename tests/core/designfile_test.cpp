/*
 * Tests the reader that turns design text into trees of gears, and the macro table from which it
 * takes its words. The fixture installs small global rules and a freshly written macros.txt before
 * a test and takes them away afterwards, so the numbers expected below come from SetUp. Text goes
 * in through Parsed or read_gear_text, and the result is usually flattened by tree() and compared
 * as a string. Messages sent during a read are caught by a ReportLog that must already exist when
 * the read begins.
 */
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zk {
namespace {

// Acts as the report observer for as long as it lives. The lambda holds this, so the object must
// stay where it was built, and since the destructor sets the observer to null and does not bring
// back a former one, two logs must not overlap.
class ReportLog {
  public:
    ReportLog() {
        set_report_observer([this](const std::string& l) { lines.push_back(l); });
    }
    ~ReportLog() { set_report_observer(nullptr); }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;
};

// The tree as text: (G S V [scale] sub... inv...) for each gear of a chain.
std::string tree(const GEAR* g) {
    std::string s;
    // The loop follows siblings and recursion enters only SUBCOM and INVCOM. A Gun 5 with an Ammo
    // 5 below it and a Gun 2 beside it gives "(4 2 5 sub(5 2 5))(4 2 2)"; a null list gives the
    // empty string.
    for (; g; g = g->NEXT) {
        s += "(" + std::to_string(g->G) + " " + std::to_string(g->S) + " " + std::to_string(g->V);
        if (g->SUBCOM) s += " sub" + tree(g->SUBCOM);
        if (g->INVCOM) s += " inv" + tree(g->INVCOM);
        s += ")";
    }
    return s;
}

// Null has depth 0 and a lone gear 1. Siblings share a level, so they lengthen the loop and not
// the recursion.
int depth(const GEAR* g) {
    int best = 0;
    for (; g; g = g->NEXT)
        best = std::max(best, 1 + std::max(depth(g->SUBCOM), depth(g->INVCOM)));
    return best;
}

// Owns the list from construction to the end of the scope. Text without a gear leaves list null,
// and the destructor passes that null to DISPOSEGEAR as well.
struct Parsed {
    GEAR* list;
    explicit Parsed(const std::string& text) : list(read_gear_text(text, "test.txt")) {}
    ~Parsed() { DISPOSEGEAR(list); }
};

// Small stand-ins for the kind rules, so that these tests see the reader alone.
class DesignFileTest : public ::testing::Test {
  protected:
    std::vector<std::string> registered;
    std::filesystem::path dir;

    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        // The Debug flavour is needed for the mecha reports counted further down; a Release build
        // drops broken mecha without a word.
        BuildInfo debug;
        debug.flavour = Flavour::Debug;
        set_build_info(debug);
        DesignRules r;
        r.INITGEAR = [](GEAR* g) {
            // STAT is indexed from 1 to NUMGEARSTATS inclusive, so the loop must not start at 0 or
            // stop one short.
            for (int i = 1; i <= NUMGEARSTATS; ++i)
                g->STAT[i] = 0;
            if (g->G == GG_MECHA)
                g->SCALE = 2;
            else if (g->PARENT)
                g->SCALE = g->PARENT->SCALE;
        };
        // The position in the array plus one is the module code, so BODY is 1 and ARM is 3. The
        // comparison is exact and in capitals: "MOD Body" works because the reader hands over the
        // name in upper case. The -1 for an unknown name is what leads to a storage module,
        // printed as (1 8 5).
        r.LOOKUPMODULECODE = [](const std::string& n) {
            const char* names[] = {"BODY", "HEAD", "ARM", "LEG"};
            for (int i = 0; i < 4; ++i)
                if (n == names[i]) return i + 1;
            return -1;
        };
        r.SET_CHECK_DUPLICATENAMES = [this](const std::string& n) { registered.push_back(n); };
        // The index is used unchecked, so g must lie in 0 to 3.
        r.GENDERNAME = [](int g) {
            const char* n[] = {"Male", "Female", "Nonbinary", "Undefined"};
            return std::string(n[g]);
        };
        // Traits are numbered from 1 to 7, hence t - 1. The two arrays run in parallel: trait 3 is
        // Sociable when positive and Shy when negative.
        r.PTRAITNAME = [](int t, bool pos) {
            const char* p[] = {"Heroic",   "Lawful",   "Sociable", "Easygoing",
                               "Cheerful", "Renowned", "Pragmatic"};
            const char* n[] = {"Villainous", "Chaotic", "Shy",      "Passionate",
                               "Melancholy", "Wangtta", "Spiritual"};
            return std::string(pos ? p[t - 1] : n[t - 1]);
        };
        install_design_rules(r);
        // The process id and the test name keep runs going on at the same time from sharing a
        // directory, which matters because TearDown deletes it whole.
        dir = std::filesystem::temp_directory_path() /
              ("zk_design_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // A "?" marks a value the design line may supply, and the number after it is used when the
        // line gives none: "Gun 5" has V 5, a bare "Gun" has V 1. Changing a default here changes
        // the trees expected below.
        std::ofstream(dir / "macros.txt", std::ios::binary) << "%%% macros %%%\n"
                                                               "Mek <G 0 0 ?5>\n"
                                                               "Gun <G 4 2 ?1>\n"
                                                               "Ammo <G 5 2 ?1>\n"
                                                               "Cockpit <G 3 0 0>\n"
                                                               "Faction <G -6 0 0>\n"
                                                               "Team <G -4 0 0>\n"
                                                               "Char <G 2 0 0>\n"
                                                               "Acc <S 2 ?0>\n"
                                                               "BadStat <S 9 ?1>\n"
                                                               "Skill <N 1 ?1 ?1>\n"
                                                               "Weird <X 1 2 3>\n"
                                                               "Short <G 12>\n";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // empty table; TearDown still runs.
        ASSERT_TRUE(load_parser_macros((dir / "macros.txt").string()));
    }
    void TearDown() override {
        // The macro table, the rules and the build info are global and would otherwise reach the
        // next test. The installed rules also hold a lambda that captured this fixture, so they
        // must be replaced before it is destroyed.
        dispose_parser_macros();
        install_design_rules({});
        set_build_info(BuildInfo{});
        std::filesystem::remove_all(dir);
        DEBUG_MEMORYLEAK = true;
    }
};

TEST_F(DesignFileTest, TreesOfSmallDesigns) {
    // The numeric rows differ on purpose: a missing value takes the macro's default 1, while "x"
    // and 99999999999 read as 0 and 40000 is held at 32767. SIZE, Scale and Statline before the
    // first gear have nothing to act on, but Size 7 after the Gun sets its V. A module takes its V
    // from the mecha above it, 5 under "Mek 5", and 0 when it stands alone.
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"", ""},
        {"% only a comment\n\n   \t% another\n", ""},
        {"Gun 5", "(4 2 5)"},
        {"gun 5 gun 6\n", "(4 2 5)(4 2 6)"},
        {"Gun 5\nSUB\nAmmo 5\nEND\nGun 2", "(4 2 5 sub(5 2 5))(4 2 2)"},
        {"Gun 5\nINV\nAmmo 5", "(4 2 5 inv(5 2 5))"},
        // A cancelled SUB: the next gear is a sibling.
        {"Gun 1\nSUB\nEND\nGun 2", "(4 2 1)(4 2 2)"},
        // END at the top leaves no cursor; the next gear goes to the end of the list.
        {"Gun 1\nSUB\nAmmo 1\nEND\nEND\nGun 2", "(4 2 1 sub(5 2 1))(4 2 2)"},
        // SUB before the first gear applies to the gear after it.
        {"SUB\nGun 1\nAmmo 2", "(4 2 1 sub(5 2 2))"},
        // MOD climbs to the master; an unknown module name makes storage.
        {"Mek 5\nMOD Body\nSUB\nCockpit\nEND\nMOD Arm\nSUB\nGun 3\nSUB\nAmmo 3\nMOD Wibble",
         "(0 0 5 sub(1 1 5 sub(3 0 0)(9 2 5)(9 1 1))(1 3 5 sub(4 2 3 sub(5 2 3)))(1 8 5))"},
        {"MOD Arm", "(1 3 0)"},
        {"Gun\n", "(4 2 1)"},
        {"Gun x\n", "(4 2 0)"},
        {"Gun 99999999999\n", "(4 2 0)"},
        {"Gun 40000\n", "(4 2 32767)"},
        {"Short\n", "(12 0 0)"},
        {"Weird 1 2\nNothing here\n", ""},
        {"SIZE 4\nScale 3\nStatline 1 2\nGun\nSize 7\n", "(4 2 7)"},
        {"Gun 1 \r\nGun 2\r\n", "(4 2 1)(4 2 2)"},
    };
    for (const auto& c : cases) {
        Parsed p(c.text);
        EXPECT_EQ(tree(p.list), c.tree) << c.text;
    }
}

// A file that stops inside a gear, or holds a line the reader cannot take, is told by
// its line; the gears are read all the same.
TEST_F(DesignFileTest, DamagedFilesAreFoundByTheirLine) {
    // Line numbers count from 1, and 0 means no damage of that kind. MOD opens a level of its own,
    // so a body with a SUB needs two ENDs; with one, the file counts as cut short at its last
    // line, 5. Only the first unreadable line is kept: Foo on 3, not Bar on 4. The control byte
    // row passes its length, 20, because the NUL inside would otherwise end the string after nine
    // bytes.
    struct Case {
        const char* what;
        std::string text;
        int cut_short_at, unreadable_at;
    } cases[] = {
        {"empty", "", 0, 0},
        {"lists closed", "Gun 5\nSUB\nAmmo 5\nEND\nGun 2", 0, 0},
        {"a whole mecha", "Mek 5\nMOD Body\nSUB\nCockpit\nEND\nEND\n", 0, 0},
        {"comments, tabs and CR LF", "% x \x01\nGun 1\r\nName <a\tb>\r\n", 0, 0},
        {"a name no loader knows", "Gun 1\nNPC Nobody Known\n", 0, 0},
        {"an open list", "Gun 5\nINV\nAmmo 5", 3, 0},
        {"a SUB with nothing after it", "Gun 1\nSUB\n", 2, 0},
        {"a module left open", "Mek 5\nMOD Body\nSUB\nCockpit\nEND\n", 5, 0},
        {"an unknown word", "Gun 1\nNothing here\nGun 2\n", 0, 2},
        {"a number nobody takes", "Gun 1\nGun 2 3\n", 0, 2},
        {"an attribute never closed", "Gun 1\nName <Ivo\nGun 2\n", 0, 2},
        {"a control byte", std::string("Gun 1\nGun\0 2\nGun\x7f 3\n", 20), 0, 2},
        {"the first of several", "Gun 1\nSUB\nFoo\nBar\n", 4, 3},
    };
    for (const Case& c : cases) {
        DesignReadReport report;
        GEAR* list = read_gear_text(c.text, "test.txt", report);
        EXPECT_EQ(report.cut_short_at, c.cut_short_at) << c.what;
        EXPECT_EQ(report.unreadable_at, c.unreadable_at) << c.what;
        EXPECT_EQ(report.damaged(), c.cut_short_at || c.unreadable_at) << c.what;
        // Damage does not cost the gears already read, so a null list is right only for the empty
        // text.
        if (!c.text.empty()) {
            EXPECT_NE(list, nullptr) << c.what;
        }
        DISPOSEGEAR(list);
    }
}

TEST_F(DesignFileTest, BinaryBytesAndNulsAreData) {
    // Lengths are given by hand so that the NUL survives: 6, 7 and 8 bytes. The second line begins
    // with the word "\0Gun", which no macro matches, so Gun 2 is not made; on the third the
    // unknown word is separate and Gun 3 after it is still read.
    std::string text("Gun 1\n", 6);
    text += std::string("\0Gun 2\n", 7);
    text += std::string("\xc3\xa9 Gun 3", 8);
    Parsed p(text);
    // A NUL is just a byte of the first word; the reader never stops at it.
    EXPECT_EQ(tree(p.list), "(4 2 1)(4 2 3)");
}

TEST_F(DesignFileTest, StatisticsAndAttributes) {
    Parsed p("Gun 5\nStatline 1 -2 3 4 5 6 7 8 9\nAcc 3 BadStat 4\nSkill 6 2\n"
             "NAME <Thunder Rod>\nname <Storm Rod>\nDesc <a <b> c>\nSKILL 7\n");
    ASSERT_NE(p.list, nullptr);
    const GEAR* g = p.list;
    EXPECT_EQ(g->STAT[1], 1);
    EXPECT_EQ(g->STAT[2], 3); // the macro wrote it after STATLINE
    EXPECT_EQ(g->STAT[8], 8);
    EXPECT_EQ(NATTVALUE(g->NA, 1, 6), 2);
    EXPECT_EQ(NATTVALUE(g->NA, 1, 7), 1);
    // The last line of a label replaces the earlier one, as written.
    EXPECT_EQ(SATTVALUE(g->SA, "NAME"), "Storm Rod");
    // The value ends at the first ">", so the rest of the line, " c>", is not part of it.
    EXPECT_EQ(SATTVALUE(g->SA, "DESC"), "a <b");
    // Each NAME line is registered in order, even one whose text is later replaced on the gear.
    EXPECT_EQ(registered, (std::vector<std::string>{"Thunder Rod", "Storm Rod"}));
}

TEST_F(DesignFileTest, AttributesBeforeAnyGearOnlyEnterTheNameRegistry) {
    // Neither label waits for the gear that follows: SA of the Gun stays null. Only the NAME goes
    // to the registry, so "X" is absent.
    Parsed p("name <Ann>\nDesig <X>\nGun 1\n");
    ASSERT_NE(p.list, nullptr);
    EXPECT_EQ(p.list->SA, nullptr);
    EXPECT_EQ(registered, (std::vector<std::string>{"Ann"}));
}

TEST_F(DesignFileTest, LongLinesAreCutAndReportedInTheGraphicalBuilds) {
    std::string pad240 = "Gun 3" + std::string(229, ' ') + "Gun 4"; // 239 bytes: read whole
    // Gun 6 starts after 5 + 250 = 255 bytes and must be lost in the cut, while Gun 5 at the front
    // is kept. The tree below is the same for every screen and flavour; only the reports differ.
    std::string pad300 = "Gun 5" + std::string(250, ' ') + "Gun 6" + std::string(40, ' ');
    std::string comment = "%" + std::string(299, 'x');
    std::string text = pad240 + "\n" + pad300 + "\n" + comment + "\n";
    struct Case {
        Screen screen;
        Flavour flavour;
        int errors, notices;
    } cases[] = {
        {Screen::Graphics, Flavour::Debug, 1, 1},
        {Screen::Graphics, Flavour::Release, 1, 0},
        {Screen::Console, Flavour::Debug, 0, 0},
        {Screen::SdlGrid, Flavour::Release, 0, 0},
    };
    for (const auto& c : cases) {
        BuildInfo info;
        info.screen = c.screen;
        info.flavour = c.flavour;
        set_build_info(info);
        // The log must be declared before Parsed, whose constructor does the reading and so sends
        // the reports.
        ReportLog log;
        Parsed p(text);
        EXPECT_EQ(tree(p.list), "(4 2 3)(4 2 4)(4 2 5)");
        EXPECT_EQ(log.count("ERROR: Line is too long in test.txt:2"), c.errors);
        EXPECT_EQ(log.count("NOTICE: Line is too long in test.txt:1"), c.notices);
        EXPECT_EQ(log.count("test.txt:3"), 0);
    }
}

TEST_F(DesignFileTest, HugeLinesFilesAndNestingStayBounded) {
    // One line of a megabyte, a file without a final newline, and a deep nest.
    std::string text = "Gun 1 " + std::string(1 << 20, 'G') + " Gun 2\nGun 3";
    {
        // Gun 2 lies behind a megabyte of one word and goes with the cut; Gun 3 shows that reading
        // picks up again at the next line. The block frees this tree before the deep one is built.
        Parsed p(text);
        EXPECT_EQ(tree(p.list), "(4 2 1)(4 2 3)");
    }
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "SUB\nGun 1\n";
    ReportLog log;
    Parsed p(deep);
    // The 5000 levels asked for must stop at the limit, with the surplus neither becoming
    // top-level siblings nor repeating the report.
    EXPECT_LE(depth(p.list), MAXDESIGNDEPTH);
    EXPECT_EQ(NUMSIBLINGGEARS(p.list), 1);
    EXPECT_EQ(log.count("ERROR: Gears nested too deeply in test.txt"), 1);
}

TEST_F(DesignFileTest, ManySiblingsLoadInLinearTime) {
    std::string text = "Gun 1\nSUB\n";
    // END goes back to the Gun and SUB opens its list again, so the Ammo gears become 30000
    // siblings and not a nest. Walking to the tail for each append would take about 30000 * 30000
    // / 2 = 450 million steps, which would show as a slow run, since the check itself is on the
    // count.
    for (int i = 0; i < 30000; ++i)
        text += "Ammo 1\nEND\nSUB\n";
    Parsed p(text);
    ASSERT_NE(p.list, nullptr);
    EXPECT_EQ(NUMSIBLINGGEARS(p.list->SUBCOM), 30000);
}

TEST_F(DesignFileTest, RoomSizesAreClamped) {
    // 30 and 3 lie outside the range 5 to 25 and come back as its ends. The 10 of the second room
    // may move by one either way, hence bounds and not an exact value.
    Parsed p("ROOM 30 3\nROOM 10 10\n");
    ASSERT_NE(p.list, nullptr);
    EXPECT_EQ(p.list->G, GG_MAPFEATURE);
    EXPECT_EQ(p.list->S, -1);
    EXPECT_EQ(p.list->STAT[3], 25);
    EXPECT_EQ(p.list->STAT[4], 5);
    EXPECT_GE(p.list->NEXT->STAT[3], 9);
    EXPECT_LE(p.list->NEXT->STAT[3], 11);
}

TEST_F(DesignFileTest, SidesOfFactionsAndTeams) {
    // A faction keeps its sides under group 8 with values such as 10 and -20, a team under group
    // -1 with 1 and -1. The number in the command is the second index of the attribute.
    Parsed p("Faction\nSETALLY 3 4\nSETENEMY 5\nSETENEMY 5\nTeam\nSETALLY 1\nSETENEMY 2 x\n");
    ASSERT_NE(p.list, nullptr);
    const GEAR* f = p.list;
    const GEAR* t = f->NEXT;
    EXPECT_EQ(NATTVALUE(f->NA, 8, 3), 10);
    EXPECT_EQ(NATTVALUE(f->NA, 8, 4), 10);
    EXPECT_EQ(NATTVALUE(f->NA, 8, 5), -20);
    EXPECT_EQ(NATTVALUE(t->NA, -1, 1), 1);
    EXPECT_EQ(NATTVALUE(t->NA, -1, 2), -1);
    EXPECT_EQ(NATTVALUE(t->NA, -1, 0), -1); // "x" reads as team 0
}

TEST_F(DesignFileTest, CharacterDescriptions) {
    // Trait t is stored under index -t, so Shy, the negative side of trait 3, gives -25 at -3.
    // Repeating Heroic raises it from 25 to 35 instead of doubling it. The words match in either
    // case.
    Parsed p("Char\nCHARDESC Female Heroic heroic Shy YOUNG\nChar\nCHARDESC old Chaotic\n"
             "Gun 1\nCHARDESC Female\n");
    ASSERT_NE(p.list, nullptr);
    const GEAR* a = p.list;
    const GEAR* b = a->NEXT;
    EXPECT_EQ(NATTVALUE(a->NA, 3, 0), 1);
    EXPECT_EQ(NATTVALUE(a->NA, 3, -1), 35);
    EXPECT_EQ(NATTVALUE(a->NA, 3, -3), -25);
    EXPECT_LT(NATTVALUE(a->NA, 3, 1), 0);
    EXPECT_GT(NATTVALUE(b->NA, 3, 1), 20);
    EXPECT_EQ(NATTVALUE(b->NA, 3, -2), -25);
    // On a gear that is not a character the words are read as commands and ignored.
    EXPECT_EQ(b->NEXT->NA, nullptr);
}

TEST_F(DesignFileTest, AgeWordsEndEvenFarFromTheirGoal) {
    // Writes over the table from SetUp to add Age, which sets the same attribute, 3 1, that OLD
    // and YOUNG move. The temporary stream closes at the semicolon, so the file is complete before
    // it is loaded.
    std::ofstream(dir / "macros.txt", std::ios::binary)
        << "%%% macros %%%\nChar <G 2 0 0>\nAge <N 3 1 ?0>\n";
    ASSERT_TRUE(load_parser_macros((dir / "macros.txt").string()));
    // The start values lie two thousand million away from where the words aim. The words must give
    // up on the way, so the sign of the age is unchanged; a loop that ran until it arrived would
    // hang here.
    Parsed old("Char\nAge -2000000000\nCHARDESC OLD\nChar\nAge 2000000000\nCHARDESC YOUNG\n");
    ASSERT_NE(old.list, nullptr);
    EXPECT_LT(NATTVALUE(old.list->NA, 3, 1), 0);
    EXPECT_GT(NATTVALUE(old.list->NEXT->NA, 3, 1), 0);
}

TEST_F(DesignFileTest, ArchetypeLineNamesACharacter) {
    // The blanks after ARCH are skipped and the rest of the line, inner blank included, becomes
    // the name in capitals.
    Parsed p("ARCH   village elder\n");
    ASSERT_NE(p.list, nullptr);
    EXPECT_EQ(p.list->G, GG_CHARACTER);
    EXPECT_EQ(SATTVALUE(p.list->SA, "NAME"), "VILLAGE ELDER");
}

TEST_F(DesignFileTest, BrokenMechaAreRemovedAndReported) {
    // A mecha needs exactly one body and one cockpit. Each count that is wrong gives its own
    // report, and MetricScan adds one for the mecha: a lone Arm fails both counts and gives 1, 1,
    // 1. Only the mecha is removed, so the Gun beside or around it stays.
    struct Case {
        const char* text;
        const char* tree;
        int body_reports, cpit_reports, scan_reports;
    } cases[] = {
        // A body gets its engine and gyroscope.
        {"Mek 5\nMOD Body\nSUB\nCockpit\n", "(0 0 5 sub(1 1 5 sub(3 0 0)(9 2 5)(9 1 1)))", 0, 0, 0},
        {"Mek 5\nMOD Body\nMOD Body\nSUB\nCockpit\n", "", 1, 0, 1},
        {"Mek 5\nMOD Body\n", "", 0, 1, 1},
        {"Mek 5\nMOD Arm\n", "", 1, 1, 1},
        {"Mek 5\nMOD Body\nSUB\nCockpit\nCockpit\nEND\nEND\nGun 1\n", "(4 2 1)", 0, 1, 1},
        // A mecha inside another gear is checked too.
        {"Gun 1\nINV\nMek 3\nMOD Body\n", "(4 2 1)", 0, 1, 1},
    };
    for (const auto& c : cases) {
        ReportLog log;
        Parsed p(c.text);
        EXPECT_EQ(tree(p.list), c.tree) << c.text;
        EXPECT_EQ(log.count("ERROR: CheckMechaMetrics() (Body <> 1) "), c.body_reports) << c.text;
        EXPECT_EQ(log.count("ERROR: CheckMechaMetrics() (CPit <> 1) "), c.cpit_reports) << c.text;
        EXPECT_EQ(log.count("ERROR: MetricScan() "), c.scan_reports) << c.text;
    }
    BuildInfo release;
    release.flavour = Flavour::Release;
    set_build_info(release);
    ReportLog log;
    Parsed p("Mek 5\nMOD Arm\n");
    EXPECT_EQ(p.list, nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DesignFileTest, CustomEngineAndFreeSupportKeepTheBodyAsWritten) {
    // CUSTOM_ENGINE leaves out the (9 2 5) that the body would get and keeps the (9 1 1).
    Parsed custom("Mek 5\nCUSTOM_ENGINE <1>\nMOD Body\nSUB\nCockpit\n");
    EXPECT_EQ(tree(custom.list), "(0 0 5 sub(1 1 5 sub(3 0 0)(9 1 1)))");
    // The cheat is read during parsing, so it is set just around this one read and cleared before
    // the check, leaving later tests unaffected.
    CHEAT_MECHACUSTOMIZE_FREESUPPORT = true;
    Parsed free("Mek 5\nMOD Body\nSUB\nCockpit\n");
    CHEAT_MECHACUSTOMIZE_FREESUPPORT = false;
    EXPECT_EQ(tree(free.list), "(0 0 5 sub(1 1 5 sub(3 0 0)))");
}

TEST_F(DesignFileTest, ReadsAnOpenFileWithoutClosingIt) {
    std::string path = (dir / "mek.txt").string();
    std::ofstream(path, std::ios::binary) << "Gun 2\r\nSUB\r\nAmmo 2";
    // Opened in binary so that the CR LF pairs reach the reader unchanged on any platform.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    GEAR* list = READGEAR(f, path);
    EXPECT_EQ(tree(list), "(4 2 2 sub(5 2 2))");
    // The stream still belongs to the caller after READGEAR, which is why it can be closed here
    // with success.
    EXPECT_EQ(std::fclose(f), 0);
    DISPOSEGEAR(list);
    EXPECT_EQ(READGEAR(nullptr, "none"), nullptr);
}

TEST_F(DesignFileTest, MacroTableLookups) {
    // The definition comes back as written between the angle brackets. Names match in any case but
    // only whole, so "Gunn" finds nothing.
    EXPECT_EQ(macro_definition("gun"), "G 4 2 ?1");
    EXPECT_EQ(macro_definition("GUN"), "G 4 2 ?1");
    EXPECT_EQ(macro_definition("Gunn"), "");
    // A failed load also drops the table that was there before, so even "gun" is gone afterwards.
    EXPECT_FALSE(load_parser_macros((dir / "missing.txt").string()));
    EXPECT_EQ(macro_definition("gun"), "");
}

} // namespace
} // namespace zk
