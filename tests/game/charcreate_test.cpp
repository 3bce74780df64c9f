#include "core/colors.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/version.h"
#include "game/charcreate.h"
#include "game/charfile.h"
#include "game/savefiles.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "tests/game/modes_fixture.h"

#include <filesystem>
#include <functional>

namespace zk {
namespace {

namespace fs = std::filesystem;

GEAR* fresh_character() {
    GEAR* pc = NEWGEAR(nullptr);
    pc->G = GG_CHARACTER;
    INITGEAR(pc);
    return pc;
}

int32_t xp(GEAR* pc, int slot) {
    return NATTVALUE(pc, NAG_EXPERIENCE, slot);
}

int32_t parental_xp(GEAR* pc) {
    int32_t sum = 0;
    for (int s = 1; s <= NUMSKILL; ++s)
        sum += xp(pc, NAS_SKILL_XP_BASE + s);
    return sum;
}

class CharCreator : public test::ModesTest {
  protected:
    void SetUp() override {
        ModesTest::SetUp();
        // Every job teaches skills, so that only absent parents give plain experience.
        jobs("Pilot <5 1>\r\nMedic <16 20 11>\r\nTrader <21>\r\n");
        fe.set_message("RANDCHAR_ASPCaption", "Points: ");
        fe.set_message("RANDCHAR_ASPDone", "Done");
        for (const char* part : {"FHBothParents1", "FHBothParents2", "FM1", "FM2", "FM3", "MF1",
                                 "MF2", "MF3", "F1", "F2", "M1", "M2", "WCF"})
            fe.set_message(std::string("RANDCHAR_") + part, part);
    }
};

TEST_F(CharCreator, ARegularCharacterIsBuiltFromTheAnswersSavedAndReadBackEqual) {
    fe.choose_value(MODE_REGULAR)
        .choose_value(NAV_FEMALE)
        .choose_value(-4)    // 16 years old
        .choose_value(1)     // accept the family
        .choose_value(2)     // statistics: done at once, the rest is rolled
        .choose_value(3)     // the third job: Trader
        .choose_value(-2)    // skills: done, all 50 points kept as experience
        .choose_value(3)     // romance
        .choose_value(3)     // sociable
        .choose_value(5 + 7) // the negative side of cheerful
        .choose_value(-1)
        .type("Anna <Test>");
    GEAR* pc = CHARACTERCREATOR();
    done();
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(RCPC, nullptr);
    EXPECT_EQ(GEARNAME(pc), "Anna Test");
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_GENDER), NAV_FEMALE);
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_DAGE), -4);
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_ROMANCETYPE), 3);
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_SOCIABLE), 25);
    EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_CHEERFUL), -25);
    EXPECT_EQ(GEARSATTVALUE(pc, "JOB"), "Trader");
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 21), 1);
    EXPECT_FALSE(GEARSATTVALUE(pc, "BIO1").empty());
    EXPECT_EQ(GEARSATTVALUE(pc, "SDL_PORTRAIT"), "por_x_silhouette.png");

    // Cash: 35000, 12000 for being four years under 20, the job's 80000, and a tip.
    const int32_t cash = xp(pc, NAS_CREDITS);
    EXPECT_GE(cash, 35000 + 12000 + 80000);
    EXPECT_LT(cash, 35000 + 12000 + 80000 + 100);
    // Experience: 25 for the age, 5000 for the unspent skill points, 140 for each
    // absent parent; a present parent's 210 went to the skills of its job instead.
    const int32_t extra = xp(pc, NAS_TOTALXP) - 25 - 5000;
    ASSERT_TRUE(extra == 0 || extra == 140 || extra == 280) << extra;
    EXPECT_EQ(parental_xp(pc), 210 * (2 - extra / 140));
    int stats = 0;
    for (int s = 1; s <= NUM_CHAR_STATS; ++s) {
        EXPECT_GE(pc->STAT[s], 1);
        stats += pc->STAT[s];
    }
    EXPECT_GT(stats, 8 + 80);

    ASSERT_TRUE(SAVECHAR(pc));
    const std::string path = saves + "CHAAnna%20Test.txt";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(character_file_path(pc), path);
    GEAR* back = load_saved_gears(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(test::saved_form(back), test::saved_form(pc));
    DISPOSEGEAR(back);
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, AnEasyCharacterNeedsOnlyModeGenderAndName) {
    jobs("Drifter <>\r\n");
    fe.choose_value(MODE_EASY).choose_value(NAV_MALE).type("Bo");
    GEAR* pc = CHARACTERCREATOR();
    done();
    ASSERT_NE(pc, nullptr);
    const int32_t t = NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_DAGE);
    EXPECT_GE(t, -4);
    EXPECT_LE(t, 9);
    EXPECT_EQ(GEARSATTVALUE(pc, "JOB"), "Drifter");
    // A job without skills brings 100000.
    EXPECT_GE(xp(pc, NAS_CREDITS), 35000 - 3000 * t + 100000);
    EXPECT_LT(xp(pc, NAS_CREDITS), 35000 - 3000 * t + 100000 + 100);
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        EXPECT_GE(pc->STAT[s], 11);
    EXPECT_GE(NATTVALUE(pc, NAG_SKILL, 5), 4);
    EXPECT_LE(NATTVALUE(pc, NAG_SKILL, 5), 5);
    EXPECT_GE(NATTVALUE(pc, NAG_SKILL, 10), 4);
    EXPECT_GE(NATTVALUE(pc, NAG_SKILL, 19), 1);
    // Both parents are skill-less or absent: 140 each on top of the age experience.
    EXPECT_GE(xp(pc, NAS_TOTALXP), (t + 5) * 25 + 280);
    EXPECT_EQ(parental_xp(pc), 0);
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, CancellingModeGenderOrNameGivesNoCharacter) {
    fe.cancel();
    EXPECT_EQ(CHARACTERCREATOR(), nullptr);
    fe.choose_value(MODE_EASY).cancel();
    EXPECT_EQ(CHARACTERCREATOR(), nullptr);
    fe.choose_value(MODE_EASY).choose_value(NAV_NONBINARY).type("  ");
    EXPECT_EQ(CHARACTERCREATOR(), nullptr);
    // Escape at the name goes back to the gender, whose own cancel gives up.
    fe.choose_value(MODE_EASY).choose_value(NAV_NONBINARY).cancel().cancel();
    EXPECT_EQ(CHARACTERCREATOR(), nullptr);
    done();
    EXPECT_EQ(RCPC, nullptr);
}

// A character made where no sprite is drawn still gets its clothing, skin and hair
// colours from the colour list, each of its own set, so the graphical build shows it in
// its own colours; and the pick leaves the gameplay sequence where it was.
TEST_F(CharCreator, ATextBuildCharacterGetsColoursOfItsSets) {
    fs::create_directories(dir / "GameData");
    test::write_bytes(dir / "GameData/sdl_colors.txt",
                      "Colour list\r\n+----- Coat <1 2 3>\r\n-+---- Skin <4 5 6>\r\n"
                      "--+--- Hair <7 8 9>\r\n---+++ Hull <10 11 12>\r\n");
    fe.choose_value(MODE_EASY).choose_value(NAV_MALE).type("Ida");
    GEAR* pc = CHARACTERCREATOR();
    done();
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(GEARSATTVALUE(pc, "SDL_COLORS"), "1 2 3 4 5 6 7 8 9");
    DISPOSEGEAR(pc);

    SATT* list = LOADSTRINGLIST(dir / "GameData/sdl_colors.txt");
    STORESATT(list, "+----- Cape <20 21 22>");
    seed_general_source(5);
    const int undisturbed = Random(1000000);
    seed_general_source(5);
    for (int i = 0; i < 20; ++i)
        random_colour_of_set(list, 1);
    EXPECT_EQ(Random(1000000), undisturbed);
    DISPOSESATT(list);
}

// Escape at the name steps back to the last step the player answered, which is then
// answered anew, and the name is asked again: nothing of the character is lost.
TEST_F(CharCreator, EscapeAtTheNameStepsBackToTheStepBefore) {
    struct Case {
        const char* what;
        std::function<void()> script;
        const char* again; // the first line of the menu shown again
        int16_t gender;
        int64_t sociable; // trait 3 (slot -3)
    } cases[] = {
        {"quick start: the gender",
         [this] {
             fe.choose_value(MODE_EASY).choose_value(NAV_MALE).cancel();
             fe.choose_value(NAV_FEMALE).type("Ida");
         },
         "Male", NAV_FEMALE, 0},
        {"full creation: the personality traits, taken back",
         [this] {
             fe.choose_value(MODE_REGULAR).choose_value(NAV_MALE).choose_value(-4);
             fe.choose_value(1).choose_value(2).choose_value(3).choose_value(-2).choose_value(3);
             fe.choose_value(3).choose_value(3).choose_value(3).cancel(); // sociable thrice
             fe.choose_value(3).choose_value(-1).type("Ida");             // once
         },
         nullptr, NAV_MALE, 25},
    };
    for (const Case& c : cases) {
        const size_t before = fe.menus().size();
        c.script();
        GEAR* pc = CHARACTERCREATOR();
        done();
        ASSERT_NE(pc, nullptr) << c.what << "\n" << fe.transcript_text();
        EXPECT_EQ(GEARNAME(pc), "Ida") << c.what;
        EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_GENDER), c.gender) << c.what;
        EXPECT_EQ(NATTVALUE(pc, NAG_CHARDESCRIPTION, -3), c.sociable) << c.what;
        if (c.again) {
            ASSERT_GE(fe.menus().size(), before + 3) << c.what;
            EXPECT_EQ(fe.menus().back().texts.front(), c.again) << c.what;
        }
        DISPOSEGEAR(pc);
    }
}

TEST_F(CharCreator, GeneratingACharacterSavesItUnderItsEscapedName) {
    const std::string old_version = VERSION_ALL;
    VERSION_ALL = "9.9 test";
    fe.choose_value(MODE_EASY).choose_value(NAV_FEMALE).type("../Zed/x");
    GENERATENEWPC();
    VERSION_ALL = old_version;
    done();
    const std::string path = saves + "CHA..%2FZed%2Fx.txt";
    ASSERT_TRUE(fs::exists(path));
    GEAR* back = load_saved_gears(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GEARNAME(back), "../Zed/x");
    EXPECT_EQ(GEARSATTVALUE(back, "VERSION_GENERATE"), "9.9 test");
    DISPOSEGEAR(back);
}

TEST_F(CharCreator, ACharacterWhoseFileCannotBeWrittenIsOfferedAgain) {
    SAVE_CHARACTER_BASE = saves + "missing/CHA";
    fe.choose_value(MODE_EASY).choose_value(NAV_MALE).type("Ike");
    fe.choose_value(1).choose_value(-1); // try again (still failing), then give up
    GENERATENEWPC();
    done();
    EXPECT_EQ(fe.menus().back().values, (std::vector<int32_t>{1, -1}));
    EXPECT_TRUE(fs::is_empty(saves));
}

TEST_F(CharCreator, StatisticPointsCostDoubleBeyondFourteenAndEscapeTakesOneBack) {
    GEAR* pc = fresh_character();
    // 23 points: 8 buy the first point of every statistic, 15 are left.
    fe.choose(test::menu_row("Reflexes", 1));
    for (int i = 0; i < 13; ++i)
        fe.key('+'); // 14 added: 14 points spent, one left
    fe.key('+');     // refused: with one point left it cannot pass 14
    fe.cancel();     // escape takes one back: 13 added, two points left
    fe.key('6');     // 14 again, one left
    fe.choose(test::menu_row("Body", 1)).key('+').key('-').key('+'); // the last point
    fe.choose_value(2);
    ALLOCATESTATPOINTS(pc, 23);
    done();
    EXPECT_EQ(pc->STAT[STAT_REFLEXES], 15);
    EXPECT_EQ(pc->STAT[STAT_BODY], 2);
    for (int s = 3; s <= NUM_CHAR_STATS; ++s)
        EXPECT_EQ(pc->STAT[s], 1);
    EXPECT_TRUE(transcript_has("Points: 1\n"));
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, TheSheetShowsEachStatisticPointAsItIsGiven) {
    struct SheetWatch : ScriptedFrontEnd {
        std::vector<int> reflexes;
        void CHARACTERDISPLAY(GEAR* g, GAMEBOARD*, const Area&) override {
            reflexes.push_back(g->STAT[STAT_REFLEXES]);
        }
    } watch;
    GEAR* pc = fresh_character();
    RCPC = pc;
    watch.choose(test::menu_row("Reflexes", 1)).key('+').choose_value(2); // two points
    install_frontend(&watch);
    ALLOCATESTATPOINTS(pc, 23);
    install_frontend(&fe);
    RCPC = nullptr;
    EXPECT_FALSE(watch.failed()) << watch.transcript_text();
    // The sheet beside the menu is drawn before each answer: 1, then 2, then 3.
    EXPECT_EQ(watch.reflexes, (std::vector<int>{1, 2, 3}));
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, AFifteenthStatisticPointCostsTwo) {
    GEAR* pc = fresh_character();
    fe.choose(test::menu_row("Speed", 1));
    for (int i = 0; i < 14; ++i)
        fe.key('+');
    fe.choose_value(2);
    ALLOCATESTATPOINTS(pc, 8 + 17); // 15 added points cost 14 + 2: one left, rolled
    done();
    EXPECT_GE(pc->STAT[STAT_SPEED], 16);
    int sum = 0;
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        sum += pc->STAT[s];
    EXPECT_EQ(sum, 8 + 15 + 1);
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, SkillLevelFiveCostsElevenAndASixthIsRefused) {
    GEAR* pc = fresh_character();
    fe.choose(test::menu_row("Mecha Piloting", 0));
    for (int i = 0; i < 5; ++i)
        fe.key('+'); // levels 1..5 cost 1 + 1 + 2 + 3 + 4; the fifth press is refused
    fe.cancel();     // back to 4 levels: 4 points return
    fe.key('+');     // 5 again
    fe.choose_value(-2);
    ALLOCATESKILLPOINTS(pc, 20);
    done();
    EXPECT_EQ(NATTVALUE(pc, NAG_SKILL, 5), 5);
    EXPECT_EQ(xp(pc, NAS_TOTALXP), (20 - 11) * 100);
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, EasySkillsSpendThePointsWithinTheLevelCosts) {
    for (int round = 0; round < 20; ++round) {
        GEAR* pc = fresh_character();
        RANDOMSKILLPOINTS(pc, 50);
        int spent = 0;
        for (int s = 1; s <= NUMSKILL; ++s) {
            const int32_t level = NATTVALUE(pc, NAG_SKILL, s);
            ASSERT_LE(level, 2 * MAXSTARTINGSKILL) << s;
            if (level > 0 && level <= MAXSTARTINGSKILL) spent += POINTSFORLEVEL[level];
        }
        EXPECT_GE(xp(pc, NAS_TOTALXP), 0);
        EXPECT_EQ(xp(pc, NAS_TOTALXP) % 100, 0);
        EXPECT_LE(xp(pc, NAS_TOTALXP) / 100, 50);
        EXPECT_GE(NATTVALUE(pc, NAG_SKILL, 5), 4);
        DISPOSEGEAR(pc);
    }
}

TEST(CharJobs, LinesBonusesAndDescriptions) {
    struct Case {
        const char* line;
        std::vector<int> skills;
        int32_t bonus;
        const char* desc;
    } cases[] = {
        {"Drifter <>", {}, 100000, "Drifter: +$100000"},
        {"Pilot <5 99 1 0>", {5, 1}, 60000, "Pilot: Mecha Piloting+1, Mecha Gunnery+1, +$60000"},
        {"Ace <1 2 3 4 5>",
         {1, 2, 3, 4, 5},
         0,
         "Ace: Mecha Gunnery+1, Mecha Artillery+1, Mecha Weapons+1, Mecha Fighting+1, "
         "Mecha Piloting+1"},
        {"Odd <x 7>", {7}, 80000, nullptr},
    };
    for (const Case& c : cases) {
        const RcJob job = parse_job_line(c.line);
        EXPECT_EQ(job.skills, c.skills) << c.line;
        EXPECT_EQ(job_cash_bonus(job), c.bonus) << c.line;
        if (c.desc) {
            EXPECT_EQ(job_description(job), c.desc);
        }
    }
}

TEST(CharSkills, DescriptionsNameTheGoverningStatistic) {
    EXPECT_EQ(SKILLDESC(0), "");
    EXPECT_EQ(SKILLDESC(42), "");
    EXPECT_EQ(SKILLDESC(5).rfind("[" + STAT_NAME(SKILLMAN[5].STAT) + "] ", 0), 0u);
}

TEST_F(CharCreator, AFileCutShortIsRefusedAndKept) {
    GEAR* pc = fresh_character();
    SETSATT(pc, "name <Cut>");
    ASSERT_TRUE(SAVECHAR(pc));
    const std::string path = saves + "CHACut.txt";
    const std::string whole = test::read_bytes(path);
    for (size_t keep : {size_t{0}, whole.size() / 2, whole.size() - 4}) {
        test::write_bytes(path, whole.substr(0, keep));
        EXPECT_EQ(load_saved_gears(path), nullptr) << keep;
        EXPECT_EQ(test::read_bytes(path), whole.substr(0, keep));
    }
    test::write_bytes(path, "no gears here\r\njust words\r\n");
    EXPECT_EQ(load_saved_gears(path), nullptr);
    EXPECT_EQ(load_saved_gears(saves + "CHAMissing.txt"), nullptr);
    DISPOSEGEAR(pc);
}

TEST_F(CharCreator, OnlyAPrimaryCharacterNamesTheFile) {
    GEAR* list = nullptr;
    GEAR* mate = ADDGEAR(list, nullptr);
    mate->G = GG_CHARACTER;
    SETNATT(mate, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    SETSATT(mate, "name <Mate>");
    EXPECT_FALSE(SAVECHAR(list));
    EXPECT_TRUE(fs::is_empty(saves));
    GEAR* lead = ADDGEAR(list, nullptr);
    lead->G = GG_CHARACTER;
    SETSATT(lead, "name <Lead>");
    EXPECT_TRUE(SAVECHAR(list));
    GEAR* back = load_saved_gears(saves + "CHALead.txt");
    EXPECT_EQ(NUMSIBLINGGEARS(back), 2);
    DISPOSEGEAR(back);
    DISPOSEGEAR(list);
    EXPECT_FALSE(SAVECHAR(nullptr));
}

} // namespace
} // namespace zk
