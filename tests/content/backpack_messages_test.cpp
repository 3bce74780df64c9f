// Every text the inventory screens, item operations, pick-up, repair and part screens
// show is in the shipped tables, so the player never sees a bare key.
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "rules/pilots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

// Looks up fixed lists of message keys in two shipped text sources and fails for each key that has
// no text of its own. The fixture loads both before each test: the translation table behind
// I18N_MSGSTRING, and GameData/messages.txt as a linked list of lines. One test asks the
// translation table by group and key and also requires that nothing was reported; the other walks
// the linked list by label. The report observer writes into the fixture, so it is set last and
// cleared first.
struct BackpackMessages : ::testing::Test {
    // Holds what is reported while the test body runs. Anything reported while the tables load
    // comes before the observer is set and does not land here.
    std::vector<std::string> reports;
    // Head of the loaded list, owned by the fixture from SetUp to TearDown. If it is null, the
    // search loop in ScreenMessages never runs and each label fails.
    SATT* screen = nullptr;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        screen = LOADSTRINGLIST("GameData/messages.txt");
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        // The observer captured a pointer to this fixture, which is destroyed after TearDown. Left
        // in place, a later report would write to a dead vector.
        set_report_observer(nullptr);
        DISPOSESATT(screen);
        i18nmsg_fini();
    }
};

// I18N_MSGSTRING hands back the key when it has no entry, so a result that differs from the key
// proves there is a text. It follows that a key listed here needs a text that is not identical to
// it.
TEST_F(BackpackMessages, TranslatedMessages) {
    // A key counts per group, so the same words can stand under several. "You can not install to
    // it" is looked up three times, for EquipItemFrontend, InstallFrontend and
    // InstallAmmoFrontend, and each needs its own entry.
    const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
        {"CreateInvMenu", {"no inventory items"}},
        {"CreateEqpMenu",
         {"no equipped items", "MassMeter", "MassMeter_Limit", "MassMeter_LimitOver",
          "MassMeter_LimitOver2"}},
        {"ThisItemWasSelected",
         {"DropAll", "TransferAll", "Equip", "Unequip", "YouCannotTransferIt", "YouCannotDropIt",
          "AllowSelling", "DisallowSelling", "AllowDropping", "DisallowDropping",
          "AllowTransfering", "DisallowTransfering"}},
        {"BACKPACK",
         {"Install", "Transformation", "Remove", "PurgeParts", "YouAreEating", "ClueSkillPrompt"}},
        {"UnequipFrontend", {"You unequip"}},
        {"EquipItemFrontend", {"cannot equip", "You can not install to it", "You equip"}},
        {"InstallFrontend",
         {"You can not install to it", "cannot install", "no room", "too tired"}},
        {"InstallAmmoFrontend", {"no weapon", "You can not install to it", "You load"}},
        {"ReloadAmmo", {"Ammo loaded"}},
        {"DropFrontEnd", {"You drop"}},
        {"DropAllFrontEnd", {"Cancel", "OK"}},
        {"TradeFrontEnd", {"CannotTrade", "GiveTo", "AllGiveTo"}},
        {"TradeAllFrontend", {"ItemTraded", "NotTraded"}},
        {"PCGetItem", {"you need hands", "No item found"}},
        {"SelectVisibleItem", {"PickUpAll"}},
        {"MechaPartBrowser",
         {"Working on it", "Exit Browser", "Search String Forward", "Search String Backward"}},
        {"MechaPartEditor", {"Exit Editor"}},
        {"BACKPACK_SwapMenu", {"Exit", "Cancel"}},
        {"BuildInventoryMenu", {"CannotBeDropped"}},
    };
    // EXPECT lets the loops go on after a miss, so one run names every missing pair.
    for (const auto& [group, keys] : groups)
        for (const char* key : keys)
            EXPECT_NE(I18N_MSGSTRING(group, key), key) << group << " " << key;
    EXPECT_NE(I18N_MSGSTRING("BACKPACK_Repair"), "BACKPACK_Repair");
    // Stands after the lookups so that it covers them all. The front element is read only when the
    // check fails, which is when the vector has one.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(BackpackMessages, ScreenMessages) {
    // Labels are matched byte for byte, so case and end characters such as the "?" in "YOU_GET_?"
    // belong to them.
    std::vector<std::string> labels = {"BACKPACK_UseItem",
                                       "BACKPACK_EatItem",
                                       "BACKPACK_UseItemScript",
                                       "BACKPACK_LoadAmmo",
                                       "BACKPACK_TradeItem",
                                       "BACKPACK_DropItem",
                                       "BACKPACK_EngageSafety",
                                       "BACKPACK_DisengageSafety",
                                       "BACKPACK_UseSkillOnItem",
                                       "BACKPACK_ExitTIWS",
                                       "BACKPACK_Directions",
                                       "BACKPACK_CantUse",
                                       "BACKPACK_CannotUseScript",
                                       "BACKPACK_Script_USE",
                                       "BACKPACK_CantBeEaten",
                                       "BACKPACK_NotHungry",
                                       "BACKPACK_InstallInfo",
                                       "BACKPACK_ItemTraded",
                                       "BACKPACK_NotTraded",
                                       "BACKPACK_CancelSkillUse",
                                       "EXTRACT_NOTACTIVE",
                                       "EXTRACT_FAIL",
                                       "EXTRACT_OK",
                                       "EXTRACT_WRECK",
                                       "INSTALL_NOTACTIVE",
                                       "INSTALL_OK",
                                       "INSTALL_FAIL",
                                       "INSTALL_WRECK",
                                       "TRANSFER_UNSAFE",
                                       "GET_WHICH_ITEM?",
                                       "YOU_GET_?",
                                       "CANT_GET_?",
                                       "YouFind$",
                                       "PCREPAIR_NoRepairFuel",
                                       "PCREPAIR_NoDamageDone",
                                       "PCREPAIR_DEAD",
                                       "PCREPAIR_FuelUsedUp",
                                       "SELECT_ROBOT_PARTS",
                                       "EXIT",
                                       "PARTBROWSER_CAPTION",
                                       "FHQ_GoBackpack",
                                       "FHQ_Transfer",
                                       "FHQ_SelectMecha",
                                       "FHQ_Rename",
                                       "FHQ_Redesig",
                                       "FHQ_PartEditor",
                                       "FHQ_EditColor",
                                       "FHQ_ReturnToMain",
                                       "FHQ_SelectDestination",
                                       "TRANSFER_GiveTo",
                                       "FHQ_ItemMoved",
                                       "Cancelled",
                                       "FHQ_Rename_Prompt",
                                       "FHQ_Rename_Prompt_Retry",
                                       "FHQ_Redesig_Prompt",
                                       "FHQ_AssociatePM",
                                       "FIELDHQ_SELECTPILOTFORMECHA",
                                       "FIELDHQ_SELECTMECHAFORPILOT",
                                       "FHQ_SMFP_NoPets"};
    // The clue skills' script triggers and each repair skill's report.
    for (int clue : {14, 29, 32, 34, 37})
        labels.push_back("BACKPACK_Script_CLUE" + std::to_string(clue));
    // REPAIRSKILLINDEX is read from 1, and the label carries the skill number stored there, not
    // the loop index. An entry of 15 would add PCREPAIR_UseSkill15, PCREPAIR_Success15 and
    // PCREPAIR_Failure15.
    for (int i = 1; i <= NUMREPAIRSKILLS; ++i)
        for (const char* head : {"PCREPAIR_UseSkill", "PCREPAIR_Success", "PCREPAIR_Failure"})
            labels.push_back(head + std::to_string(REPAIRSKILLINDEX[i]));
    for (const std::string& label : labels) {
        bool found = false;
        // With position 0, rfind can match only at the start of the line. The " <" after the label
        // keeps a longer label from standing in for a shorter one: a line starting
        // "FHQ_Rename_Prompt <" does not satisfy "FHQ_Rename". A matching line with an empty text
        // leaves found false, and the search goes on.
        for (SATT* s = screen; s && !found; s = s->NEXT)
            found = s->INFO.rfind(label + " <", 0) == 0 && RETRIEVEASTRING(s->INFO) != "";
        EXPECT_TRUE(found) << label;
    }
}

} // namespace
} // namespace zk
