// What the field commands read from the shipped data: every screen message and
// translated message their screens show, animals that can be tamed and grow, and the
// parts a robot is built from.
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Checks that the message keys listed for the field commands have shipped texts, and that the
// monster list holds gears that can be tamed and one that can grow. The two message tests share
// the fixture, which loads the translation table and the screen message list and then records
// reports. Screen messages are judged by their text alone, while translated ones also depend on
// the recorded reports. The last test does not use the fixture: it starts the gear rules and the
// parser module itself, reads WMONLIST and finishes the modules again.
struct FieldContent : ::testing::Test {
    // The list that SATTVALUE searches in the screen message test. The fixture owns it and
    // disposes of it in TearDown.
    SATT* screen = nullptr;
    // Starts empty for each test, since the test framework builds a new fixture object every time.
    // The translated message test relies on that when it asks for no reports at all.
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        screen = LOADSTRINGLIST("GameData/messages.txt");
        // Comes after both loads, so the vector holds only what the lookups in the test body
        // report.
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        // Cleared first, because the lambda points into this fixture and must not be called once
        // it is gone.
        set_report_observer(nullptr);
        DISPOSESATT(screen);
        i18nmsg_fini();
    }
};

TEST_F(FieldContent, EveryScreenMessageOfTheFieldCommandsIsShipped) {
    // Held as std::string rather than plain literals because the loops below add labels built from
    // numbers. Several labels, such as "Cancelled" and "FHQ_Rename", are also checked by the
    // inventory message test, so removing one from the data fails both.
    std::vector<std::string> labels = {"EJECT_Prompt",
                                       "EJECT_Yes",
                                       "EJECT_No",
                                       "REST_TooHungry",
                                       "REST_OK",
                                       "REST_NotHere",
                                       "TRAINING_ImproveSkill",
                                       "TRAINING_NewSkill",
                                       "TRAINING_ImproveStat",
                                       "TRAINING_NewTalent",
                                       "TRAINING_ReviewTalents",
                                       "TRAINING_ReviewCyberware",
                                       "FREEXP",
                                       "SKILL_SLOTS_LEFT",
                                       "LearnSkill_AcceptPenalty",
                                       "LearnSkill_ForgetPrevious",
                                       "LearnSkill_Warning",
                                       "Cancel",
                                       "CANTAFFORDTALENT",
                                       "NOFREETALENTS",
                                       "TALENTS",
                                       "CYBERWARE",
                                       "RANDCHAR_ASPDone",
                                       "Exit",
                                       "Cancelled",
                                       "PCAS_Prompt",
                                       "PCAS_Cancel",
                                       "PCREPAIR_Prompt",
                                       "PCREPAIR_NoDamageDone",
                                       "PCUSOP_Prompt",
                                       "PCUS_NotFound",
                                       "PERFORMANCE_NoInstrument",
                                       "PERFORMANCE_Base",
                                       "BUILD_ROBOT_TOO_TIRED",
                                       "BUILD_ROBOT_NOT_SAFE",
                                       "BUILD_ROBOT_START",
                                       "BUILD_ROBOT_NO_PARTS",
                                       "BUILD_ROBOT_FAILED",
                                       "BUILD_ROBOT_SUCCESS",
                                       "BUILD_ROBOT_SENTIENT",
                                       "DOMINATE_TOO_TIRED",
                                       "DOMINATE_Announce",
                                       "DOMINATE_Prompt",
                                       "DOMINATE_NotFound",
                                       "DOMINATE_Fail",
                                       "DOMINATE_OK",
                                       "DOMINATE_Enraged",
                                       "DOMINATE_DontWant",
                                       "PICKPOCKET_TOO_TIRED",
                                       "PICKPOCKET_Announce",
                                       "PICKPOCKET_Prompt",
                                       "PICKPOCKET_NotFound",
                                       "PICKPOCKET_EMPTY",
                                       "PICKPOCKET_CASH",
                                       "PICKPOCKET_FAIL",
                                       "FHQ_Rename_Prompt",
                                       "FHQ_Rename_Prompt_Retry",
                                       "FHQ_Redesig_Prompt",
                                       "FHQ_LMV_Equip",
                                       "FHQ_LMV_Train",
                                       "FHQ_SelectMecha",
                                       "PCVIEW_Injuries",
                                       "PCVIEW_FieldHQ",
                                       "PCVIEW_SetOptions",
                                       "HELP_PersonalHistory",
                                       "PCVIEW_SetColor",
                                       "PCVIEW_SetSprite",
                                       "FHQ_Rename",
                                       "FHQ_Redesig",
                                       "FHQ_Rejoin",
                                       "FHQ_LMV_Dismiss",
                                       "FHQ_Disassemble",
                                       "FHQ_PartViewer",
                                       "FHQ_LMV_Removed",
                                       "FIELDHQ_TITLE",
                                       "AUTOTRAIN_FAIL",
                                       "REJOIN_OK",
                                       "REJOIN_DontWant",
                                       "FHQ_DIS_Doing"};
    // The numbering starts at 0 here and at 1 in the next two loops. This one adds six labels,
    // from PERFORMANCE_DidWell0 to PERFORMANCE_Horrible2.
    for (int i = 0; i <= 2; ++i) {
        labels.push_back("PERFORMANCE_DidWell" + BSTR(i));
        labels.push_back("PERFORMANCE_Horrible" + BSTR(i));
    }
    // Each talent needs a name and a description, so 28 talents add 56 labels. The limit is
    // written out, so a talent numbered 29 is covered only once the limit is raised.
    for (int t = 1; t <= 28; ++t) {
        labels.push_back("TALENT" + BSTR(t));
        labels.push_back("TALENTDESC" + BSTR(t));
    }
    for (int s = 1; s <= 8; ++s)
        labels.push_back("STAT_" + BSTR(s));
    // A label that is missing and one with an empty text both give an empty string, so this one
    // comparison catches either. The loop runs on after a failure and names every such label.
    for (const std::string& l : labels)
        EXPECT_NE(SATTVALUE(screen, l), "") << l;
}

TEST_F(FieldContent, EveryTranslatedMessageOfTheFieldCommandsIsShipped) {
    // Each row is one lookup, with the group repeated for each key. Keys must be spelled exactly
    // as in the table, case included: DoTraining_GetNewSkill has "Cancel" where
    // DoTraining_GetNewTalent has "CANCEL".
    const std::pair<const char*, const char*> grouped[] = {
        {"Transformation", "Select Form"},
        {"Transformation", "Can not transform"},
        {"Transformation", "Cancel"},
        {"Transformation", "Cancelled"},
        {"PurgeParts", "Select Mode"},
        {"PurgeParts", "Cancel"},
        {"PurgeParts", "Cancelled"},
        {"DoTraining_GetNewSkill", "Cancel"},
        {"DoTraining_GetNewTalent", "CANCEL"},
        {"DoTraining_GetNewTalent", "learned"},
        {"DoTraining_GetNewTalent", "FREE XP"},
        {"DoTraining_ReviewTalents", "Exit"},
        {"DoTraining_ReviewCyberware", "Exit"},
        {"pcaction", "Cancelled"},
        {"PICKPOCKET", "CASH+ITEM"},
        {"ForcePlot", "Select"},
        {"ForcePlot", "successfully"},
        {"ForcePlot", "rejected"},
        {"AUTOTRAIN", "EVOLVE"},
        {"SetPlayOptions", "Mecha Control"},
        {"SetPlayOptions", "Chara Control"},
        {"SetPlayOptions", "Explore Control"},
        {"SetPlayOptions", "Ballistic Wpn BV"},
        {"SetPlayOptions", "Energy Wpn BV"},
        {"SetPlayOptions", "Missile BV"},
        {"SetPlayOptions", "Enable Transparency"},
        {"SetPlayOptions", "Disable Transparency"},
        {"SetPlayOptions", "Enable Mini-Map"},
        {"SetPlayOptions", "Disable Mini-Map"},
        {"SetPlayOptions", "Enable Name Display"},
        {"SetPlayOptions", "Disable Name Display"},
        {"SetPlayOptions", "Enable Accessibility+"},
        {"SetPlayOptions", "Disable Accessibility+"},
        {"SetPlayOptions", "Exit"},
        {"SetPlayOptions", "prefrences"}};
    // A missing entry is reported (and shows its key); some texts equal their keys.
    for (const auto& [group, key] : grouped)
        EXPECT_NE(I18N_MSGSTRING(group, key), "") << group << " " << key;
    // These names have no group. Their text must differ from the name, which is stricter than the
    // loop above, where a result only has to be non-empty.
    for (const char* key : {"EJECT_Message", "DOTRAINING_IMPROVESKILLS_DOESNOTDO",
                            "DOTRAINING_IMPROVESKILLS_DONE", "DOTRAINING_GETNEWSKILL_DOESNOTDO",
                            "DOTRAINING_GETNEWSKILL_DONE", "IMPROVESTATS_NOTIMPROVED",
                            "IMPROVESTATS_IMPROVED", "BUILD_ROBOT_SKILL", "AUTOTRAIN_LEARN"})
        EXPECT_NE(I18N_MSGSTRING(key), key) << key;
    // This is what really catches a missing grouped key: the lookup then returns the key, which is
    // not empty, and only the report gives the miss away. It has to stay after both loops and
    // before the deliberate miss below. The failure shows the first report only, so several
    // missing entries may take several runs to find.
    EXPECT_TRUE(reports.empty()) << reports.front();
    // The test sees a miss.
    I18N_MSGSTRING("Transformation", "No such key");
    // Proves that the observer is connected and that a miss is reported. Without this, the empty
    // list checked above could simply mean that nothing was listening.
    EXPECT_FALSE(reports.empty());
}

TEST(FieldDesigns, AnimalsCanBeTamedAndAJackalGrowsIntoALargerKin) {
    // A global flag, turned off for this test and set to true again at its end.
    DEBUG_MEMORYLEAK = false;
    // The gear rules start before the parser module, which needs them in place when it reads
    // designs.
    start_gear_rule_modules();
    // The module is handed over with both its start and finish functions, so the test ends with
    // finish_modules and does not call zkparser_fini itself.
    start_module({"zkparser", zkparser_init, zkparser_fini});
    int tameable = 0;
    GEAR* jackal = nullptr;
    int larger_kin = 0;
    // Counts gears on the top level of the list only. A value of zero, which is also what an
    // absent attribute gives, means the animal cannot be tamed.
    for (GEAR* m = WMONLIST; m; m = m->NEXT)
        if (NATTVALUE(m, NAG_GEAROPS, NAS_DOMINATIONTARGET) > 0) ++tameable;
    // There is no break, so if several gears had a positive NAS_EVOLVEAT the last one in the list
    // would be kept. The pointer leads into WMONLIST and is not owned here.
    for (GEAR* m = WMONLIST; m; m = m->NEXT)
        if (NATTVALUE(m, NAG_GEAROPS, NAS_EVOLVEAT) > 0) jackal = m;
    // Must stop the test, because the next loop reads through jackal.
    ASSERT_NE(jackal, nullptr);
    // Kin are other gears with the same GENEPOOL text and a strictly greater V. If the jackal had
    // V 10 and its kin 10 and 25, only the one with 25 would count.
    for (GEAR* m = WMONLIST; m; m = m->NEXT)
        if (m != jackal && SATTVALUE(m->SA, "GENEPOOL") == SATTVALUE(jackal->SA, "GENEPOOL") &&
            m->V > jackal->V)
            ++larger_kin;
    EXPECT_GE(tameable, 4);
    // Exactly one, unlike the minimum above: adding a second larger gear to the same gene pool
    // makes this fail just as removing the only one does.
    EXPECT_EQ(larger_kin, 1);
    // Comes after the last use of WMONLIST and jackal, since finishing the parser module ends the
    // life of the lists it loaded.
    finish_modules();
    DEBUG_MEMORYLEAK = true;
}

} // namespace
} // namespace zk
