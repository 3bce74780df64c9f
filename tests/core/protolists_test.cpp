/*
 * Writes small design files into a temporary folder, loads them through the prototype and file
 * loaders, and compares the gear trees and report lines that result. The loaders use relative
 * paths and global hooks, so the fixture switches the working folder, loads the macros and
 * installs simple rules before each test, then undoes this. Gears returned by a loader belong to
 * the test, which frees them through Owned or DISPOSEGEAR. The last tests use the same parser to
 * build characters and buy equipment for them.
 */
#include "core/buildinfo.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/protolists.h"
#include "core/random.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

class ReportLog {
  public:
    ReportLog() {
        // The hook holds this object's address, so a log must stay where it was created and must
        // not be copied.
        set_report_observer([this](const std::string& l) { lines.push_back(l); });
    }
    // This clears the hook instead of restoring an earlier one, so use one log at a time.
    ~ReportLog() { set_report_observer(nullptr); }
    // Counts matching lines, not matches: a line that contains the text twice adds one.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;
};

// Frees the gear at the end of its scope, also when an ASSERT leaves the test early. Two copies
// would free the same gear twice, so pass the pointer and not this object.
struct Owned {
    GEAR* g;
    explicit Owned(GEAR* p) : g(p) {}
    ~Owned() { DISPOSEGEAR(g); }
};

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Searches depth first: a gear, its SUBCOM tree, its INVCOM tree, then the next sibling. Case is
// ignored, the first match in that order wins when names repeat, and an empty chain gives null.
GEAR* seek_name(GEAR* chain, const std::string& name) {
    for (GEAR* g = chain; g; g = g->NEXT) {
        if (upper(SATTVALUE(g->SA, "NAME")) == upper(name)) return g;
        if (GEAR* f = seek_name(g->SUBCOM, name)) return f;
        if (GEAR* f = seek_name(g->INVCOM, name)) return f;
    }
    return nullptr;
}

// A working folder of its own with the data folders, and stand-in kind rules.
class LoaderTest : public ::testing::Test {
  protected:
    fs::path old_dir, dir;
    std::vector<std::string> shown;

    // Creates missing parent folders and replaces a file of the same name. Binary mode keeps the
    // bytes exactly as given, which the damaged-file test needs.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        BuildInfo debug;
        debug.flavour = Flavour::Debug;
        set_build_info(debug);
        old_dir = fs::current_path();
        // The process id and the test name keep tests running at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("zk_loaders_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // From here on relative names such as "GameData/zkpmacro.txt" resolve inside the test's
        // folder, so this must come before the macros are loaded.
        fs::current_path(dir);
        for (const char* d : {"Design", "Series", "GameData"})
            fs::create_directories(d);
        // The gear words used in the tests are defined here, and ?1 takes the word's argument:
        // "Gun 3" becomes "G 4 2 3", so V is 3. Tests use that V to tell guns apart.
        write("GameData/zkpmacro.txt", "%%% macros %%%\nChar <G 2 0 0>\nGun <G 4 2 ?1>\n"
                                       "Armor <G 11 ?1 ?1>\nCloud <G 15 2 1>\nArm <G 1 3 1>\n"
                                       "Hand <G 7 0 1>\n");
        load_parser_macros("GameData/zkpmacro.txt");
        DesignRules r;
        r.SEEKGEARBYNAME = seek_name;
        // The value is simply the Price text, so a test sets what an item costs in its own gear
        // text.
        r.GEARVALUE = [](GEAR* g) { return int64_t(SATTVALUETOINT(g->SA, "PRICE")); };
        // Returns the gear that did not stay: the item itself when armour is offered to something
        // other than a module, the displaced item of the same kind, or null when the place was
        // free. The old item is looked up before the insertion, since afterwards the new one would
        // match as well.
        r.EQUIPGEAR = [](GEAR* slot, GEAR* item) -> GEAR* {
            if (item->G == GG_EXARMOR && slot->G != GG_MODULE) return item;
            GEAR* old = nullptr;
            for (GEAR* i = slot->INVCOM; i; i = i->NEXT)
                if (i->G == item->G) old = i;
            INSERTINVCOM(slot, item);
            if (old) DELINKGEAR(slot->INVCOM, old);
            return old;
        };
        // The two results must equal the hand names in Armed's text, because the hands are found
        // by name.
        r.ability_message = [](const std::string& key) {
            return std::string(key == "EXPAND_RightHand" ? "Right Hand" : "Left Hand");
        };
        r.RANDOMNAME = [] { return std::string("Tamsin Orr"); };
        r.DIALOGMSG = [this](const std::string& m) { shown.push_back(m); };
        install_design_rules(r);
    }
    void TearDown() override {
        zkparser_fini();
        // Drops the hooks; DIALOGMSG captures this fixture and would otherwise point to a
        // destroyed object.
        install_design_rules({});
        set_build_info(BuildInfo{});
        // Leave the folder before deleting it, or the process would stand in a removed folder
        // where relative paths no longer resolve.
        fs::current_path(old_dir);
        fs::remove_all(dir);
        DEBUG_MEMORYLEAK = true;
    }
};

TEST_F(LoaderTest, PrototypeFilesThatReferToTheirOwnKindDoNotRecurse) {
    // Pilot asks for an NPC from the file being read, which is refused, while the Rat line needs
    // the monster file, whose list is not loaded yet. Reading that file meets its own Rat
    // reference and gives the first of the two RAT reports.
    write("Series/ANPCdefault.txt", "Char\nName <Pilot>\nNPC Pilot\nChar\nName <Trader>\n"
                                    "MONSTER Rat\n");
    write("Series/WMONdefault.txt", "Char\nName <Rat>\nMONSTER Rat\nNPC Trader\n");
    write("Design/PC_Equipment.txt", "Gun 3\nName <Pistol>\n");
    write("Series/STCdefault.txt", "Cloud\nDesig <SMOKE-1>\nSTC SMOKE-1\n");
    ReportLog log;
    LOADARCHETYPES();
    EXPECT_EQ(log.count("ERROR: recursive prototype reference in Series/ANPCdefault.txt: PILOT"),
              1);
    // Once while the archetypes read the monster file, once while it loads itself.
    EXPECT_EQ(log.count("ERROR: recursive prototype reference in Series/WMONdefault.txt: RAT"), 2);
    EXPECT_EQ(log.count("ERROR: recursive prototype reference in Series/STCdefault.txt: SMOKE-1"),
              1);
    // A reference to another kind reads that kind's file while its list is not loaded.
    ASSERT_NE(ARCHETYPES_LIST, nullptr);
    // The list is Pilot, Trader, rat: the refused self-reference added no gear, and the loaded
    // monster was appended as a sibling.
    GEAR* rat = ARCHETYPES_LIST->NEXT->NEXT;
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(SATTVALUE(rat->SA, "JOB"), "ANIMAL");
    ASSERT_NE(WMONLIST, nullptr);
    EXPECT_EQ(SATTVALUE(WMONLIST->NEXT->SA, "JOB"), "TRADER");
    EXPECT_NE(STANDARD_EQUIPMENT_LIST, nullptr);
    EXPECT_NE(STC_ITEM_LIST, nullptr);
    // Loaded lists give copies, never the prototypes themselves.
    Owned a(LOADNEWNPC("trader"));
    ASSERT_NE(a.g, nullptr);
    EXPECT_NE(a.g, ARCHETYPES_LIST->NEXT);
    // The job is the word as it was asked for: a direct call keeps "trader", while words read from
    // a file arrive in upper case, hence "TRADER" above. The prototype's own name is replaced by
    // the one from RANDOMNAME.
    EXPECT_EQ(SATTVALUE(a.g->SA, "JOB"), "trader");
    EXPECT_EQ(SATTVALUE(a.g->SA, "NAME"), "Tamsin Orr");
    Owned s(LOADNEWSTC("smoke-1"));
    ASSERT_NE(s.g, nullptr);
    EXPECT_EQ(s.g->G, GG_METATERRAIN);
}

TEST_F(LoaderTest, LoadedPartsGoWhereTheCursorSays) {
    write("Series/ANPCdefault.txt", "Char\nName <Trader>\n");
    write("Series/WMONdefault.txt", "Char\nName <Rat>\n");
    write("Design/PC_Equipment.txt", "Gun 3\nName <Pistol>\nPrice <5>\n");
    write("Series/STCdefault.txt", "Cloud\nDesig <SMOKE-1>\n");
    // Loaded before the log exists, so only reports from the text below are counted.
    LOADARCHETYPES();
    ReportLog log;
    // Gun 4 and Gun 1 become siblings. INV moves the cursor into Gun 1's inventory, where the
    // trader and then the rat are placed; SUB moves it below the rat, so the cloud and Gun 5 end
    // up in the rat's SUBCOM.
    GEAR* list = read_gear_text("NPC Gun 4\nGun 1\nINV\nNPC Trader\nMONSTER Rat\nSUB\n"
                                "STC smoke-1\nMONSTER Yeti Gun 5\nEQUIPCHAR 100\n",
                                "t");
    ASSERT_NE(list, nullptr);
    // Without a gear before it the NPC line is refused and its words read on.
    EXPECT_EQ(log.count("ERROR: CMD_NPC() it = Nil"), 1);
    EXPECT_EQ(list->V, 4);
    GEAR* gun = list->NEXT;
    ASSERT_NE(gun->INVCOM, nullptr);
    GEAR* trader = gun->INVCOM;
    EXPECT_EQ(SATTVALUE(trader->SA, "JOB"), "TRADER");
    GEAR* rat = trader->NEXT;
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(SATTVALUE(rat->SA, "JOB"), "ANIMAL");
    ASSERT_NE(rat->SUBCOM, nullptr);
    EXPECT_EQ(rat->SUBCOM->G, GG_METATERRAIN);
    // A failed load leaves the rest of its line to be read as words.
    EXPECT_EQ(log.count("ERROR: LoadNewMonster failed : YETI GUN 5"), 1);
    GEAR* five = rat->SUBCOM->NEXT;
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->V, 5);
    DISPOSEGEAR(list);
}

TEST_F(LoaderTest, MissingPrototypesAreReportedAndShown) {
    ReportLog log;
    LOADARCHETYPES();
    EXPECT_EQ(log.count("ERROR: Prototype file not found: Series/ANPCdefault.txt"), 1);
    // The three loads run while this list is built, before the first pass of the loop, so each
    // message must already be there exactly once.
    for (auto [loaded, msg] : {std::pair{LOADNEWSTC("NOPE-1"), "ERROR: LoadNewSTC failed : NOPE-1"},
                               {LOADNEWNPC("Nobody"), "ERROR: LoadNewNPC failed : Nobody"},
                               {LOADNEWMONSTER("Yeti"), "ERROR: LoadNewMonster failed : Yeti"}}) {
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(log.count(msg), 1);
        EXPECT_NE(std::find(shown.begin(), shown.end(), msg), shown.end());
    }
    EXPECT_EQ(LOADNEWNPC_WITHOUTERRORCHECK(""), nullptr);
    EXPECT_EQ(LOADNEWSTC_WITHOUTERRORCHECK("NOPE-1"), nullptr);
    // Still the three boxes from the loop: the forms without error check show nothing, and the
    // missing prototype files were reported without a box.
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(LoaderTest, UnsafeNamesAreRefused) {
    write("Design/ok.txt", "Gun 1\n");
    // This file exists, so a null result for it cannot be explained by a missing file.
    write("secret.txt", "Gun 2\n");
    ReportLog log;
    EXPECT_EQ(LOADFILE("../secret.txt", "Design/"), nullptr);
    EXPECT_EQ(LOADFILE("Design/ok.txt", ""), nullptr);
    EXPECT_EQ(LOADFILE("ok.txt", "/tmp/"), nullptr);
    // Refused although the path leads back to Design: the text of the folder name is judged, not
    // the place it resolves to.
    EXPECT_EQ(LOADFILE("ok.txt", "Design/../Design/"), nullptr);
    EXPECT_EQ(LOADFILE("ok.txt", "Design\\"), nullptr);
    EXPECT_EQ(LOADFILE("secret.txt", "Series/;../"), nullptr);
    EXPECT_EQ(LOADGEARPATTERN("..*", "Design/"), nullptr);
    EXPECT_EQ(AGGREGATEPATTERN("*.txt", "../"), nullptr);
    EXPECT_EQ(LOADXRANPLOT("../#.txt", "Design/", 0, 0, 0), nullptr);
    EXPECT_EQ(LOADNAMEDGEAR("/etc/passwd", "root"), nullptr);
    EXPECT_EQ(LOADNAMEDGEAR("Design/../secret.txt", "x"), nullptr);
    // One line for each of the eleven calls above, including the folder list in which only the
    // second entry is at fault.
    EXPECT_EQ(log.count("refused file name"), 11);
    Owned ok(LOADFILE("ok.txt", "Design/"));
    EXPECT_NE(ok.g, nullptr);
}

TEST_F(LoaderTest, FilesAreFoundWithoutRegardToCaseAndAlongAFolderList) {
    write("Design/Mek_One.txt", "Gun 1\nGun 2\n");
    write("Series/Two.txt", "Gun 3\n");
    Owned one(LOADFILE("MEK_ONE.TXT", "Design/"));
    ASSERT_NE(one.g, nullptr);
    EXPECT_EQ(NUMSIBLINGGEARS(one.g), 2);
    // The folders are separated by semicolons; Design has no such file, so Series supplies it.
    Owned two(LOADFILE("two.txt", "Design/;Series/"));
    ASSERT_NE(two.g, nullptr);
    EXPECT_EQ(two.g->V, 3);
    EXPECT_EQ(LOADFILE("three.txt", "Design/;Series/"), nullptr);
    // LOADFILE takes a name, not a pattern: Mek_One.txt would match, yet nothing is loaded.
    EXPECT_EQ(LOADFILE("*.txt", "Design/"), nullptr);
}

// A damaged design file is not loaded, not even in part: the player is told its name
// and line in the box, the log has its path.
TEST_F(LoaderTest, DamagedDesignFilesAreToldWithTheirLineAndNotLoaded) {
    write("Design/a_mek.txt", "Gun 1\nSUB\nGun 2\n");       // cut inside its first gear
    write("Design/b_mek.txt", "Gun 3\nGu\x01n 4\nGun 5\n"); // bytes overwritten
    write("Design/c_mek.txt", "Gun 6\n");
    std::vector<std::string> boxes;
    set_alert_hook([&](const std::string& m) { boxes.push_back(m); });
    ReportLog log;
    Owned all(AGGREGATEPATTERN("*_mek.txt", "Design/"));
    // Cleared directly after the one call that needs it, before an ASSERT can leave the test with
    // the hook still pointing at the local list.
    set_alert_hook(nullptr);
    ASSERT_NE(all.g, nullptr);
    // Only the third file contributes. Gun 3 and Gun 5 stand on readable lines of the second file
    // but are dropped with it.
    EXPECT_EQ(all.g->V, 6);
    EXPECT_EQ(all.g->NEXT, nullptr);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{
                  "Design file \"a_mek.txt\" is cut short at line 3; it was not loaded.",
                  "Design file \"b_mek.txt\" cannot be read at line 2; it was not loaded."}));
    EXPECT_EQ(log.count("Design file \"Design/a_mek.txt\" is cut short at line 3"), 1);
    EXPECT_EQ(log.count("Design file \"Design/b_mek.txt\" cannot be read at line 2"), 1);
    EXPECT_EQ(LOADFILE("a_mek.txt", "Design/"), nullptr);
}

TEST_F(LoaderTest, PatternsAggregateInListingOrderAndPickSingleCopies) {
    write("Design/b_mek.txt", "Gun 2\n");
    write("Design/A_mek.txt", "Gun 1\nGun 4\n");
    write("Design/c_mek.txt", "Gun 3\n");
    write("Design/other.txt", "Gun 9\n");
    Owned all(AGGREGATEPATTERN("*_MEK.txt", "Design/"));
    std::string order;
    for (GEAR* g = all.g; g; g = g->NEXT)
        order += std::to_string(g->V);
    // A_mek.txt gives 1 and 4 in file order, then b_mek.txt gives 2 and c_mek.txt gives 3. One
    // digit per gear keeps the string unambiguous.
    EXPECT_EQ(order, "1423");
    EXPECT_EQ(AGGREGATEPATTERN("", "Design/"), nullptr);
    EXPECT_EQ(LOADGEARPATTERN("", "Design/"), nullptr);
    EXPECT_EQ(LOADGEARPATTERN("nothing*", "Design/"), nullptr);
    std::set<int> seen;
    // The loop alternates between the two pickers; sixty draws from four gears make it very
    // unlikely that one is missed.
    for (int i = 0; i < 60; ++i) {
        Owned one(i % 2 ? LOADSINGLEMECHA("*_mek.txt", "Design/")
                        : LOADSINGLEMECHARNDX("*_mek.txt", "Design/"));
        ASSERT_NE(one.g, nullptr);
        // The pick must be detached from its siblings and parent, so it can be used and freed by
        // itself.
        EXPECT_EQ(one.g->NEXT, nullptr);
        EXPECT_EQ(one.g->PARENT, nullptr);
        seen.insert(one.g->V);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    Owned named(LOADNAMEDGEAR("Design/other.txt", "missing"));
    EXPECT_EQ(named.g, nullptr);
}

TEST_F(LoaderTest, RandomPlotsMatchEveryCombinationOfTheirCodes) {
    // The indexes 1, 3 and 5 select C, A and X, and each # matches either its letter or a dash.
    // That gives 2 x 2 x 2 = 8 names, numbered 1 to 8 in this order.
    const char* matching[] = {"XR_---a.txt", "XR_C--b.txt", "XR_-A-c.txt", "XR_CA-d.txt",
                              "XR_--Xe.txt", "XR_C-Xf.txt", "XR_-AXg.txt", "XR_CAXh.txt"};
    int v = 1;
    for (const char* f : matching)
        write(std::string("Series/") + f, "Gun " + std::to_string(v++) + "\n");
    // None of these match C, A, X: the first has U in the first place, the second R in the third,
    // and the last has a dot where the third code belongs.
    for (const char* f : {"XR_U--x.txt", "XR_CAR--.txt", "XR_CA.txt"})
        write(std::string("Series/") + f, "Gun 20\n");
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        Owned plot(LOADXRANPLOT("XR_###*.txt", "Series/", 1, 3, 5));
        ASSERT_NE(plot.g, nullptr);
        seen.insert(plot.g->V);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // An index out of range counts as 0: U, R, R.
    write("Series/XR_URRz.txt", "Gun 21\n");
    std::set<int> low;
    for (int i = 0; i < 100; ++i) {
        Owned plot(LOADXRANPLOT("XR_###*.txt", "Series/", 7, -1, 9));
        ASSERT_NE(plot.g, nullptr);
        low.insert(plot.g->V);
    }
    // With U, R, R the matches are "---a" (1), "U--x" (20) and "URRz" (21). The other two files
    // holding Gun 20 start with C and do not match.
    EXPECT_EQ(low, (std::set<int>{1, 20, 21}));
    EXPECT_EQ(LOADXRANPLOT("", "Series/", 0, 0, 0), nullptr);
    EXPECT_EQ(LOADXRANPLOT("none_###.txt", "Series/", 0, 0, 0), nullptr);
}

TEST_F(LoaderTest, IndividualizedCharactersKeepEveryStatisticPositive) {
    for (int i = 0; i < 50; ++i) {
        GEAR* npc = NEWGEAR(nullptr);
        npc->G = GG_CHARACTER;
        // The statistics start at 0, 1 or 2, so a small random reduction would take them below the
        // minimum of 1 if it were not held there.
        for (int s = 1; s <= NUMGEARSTATS; ++s)
            npc->STAT[s] = static_cast<int16_t>(s % 3);
        SETNATT(npc->NA, 9, 3, 40);
        INDIVIDUALIZENPC(npc);
        for (int s = 1; s <= NUMGEARSTATS; ++s)
            EXPECT_GE(npc->STAT[s], 1);
        // The 40 stored before the call has to be gone afterwards.
        EXPECT_EQ(NATTVALUE(npc->NA, 9, 3), 0);
        int gender = NATTVALUE(npc->NA, 3, 0);
        EXPECT_TRUE(gender == 0 || gender == 1);
        EXPECT_EQ(SATTVALUE(npc->SA, "NAME"), "Tamsin Orr");
        DISPOSEGEAR(npc);
    }
    // A null character has to be accepted without a crash.
    INDIVIDUALIZENPC(nullptr);
}

// A character with two arms and hands and a list of priced gear.
struct Armed {
    GEAR* npc = nullptr;
    GEAR* list = nullptr;
    Armed(const std::string& equipment) {
        // END closes the first arm's list, so the second Arm becomes its sibling: SUBCOM is the
        // right arm and SUBCOM->NEXT the left one.
        npc = read_gear_text("Char\nSUB\nArm\nSUB\nHand\nName <Right Hand>\nEND\n"
                             "Arm\nSUB\nHand\nName <Left Hand>\n",
                             "npc");
        list = read_gear_text(equipment, "list");
    }
    ~Armed() {
        DISPOSEGEAR(npc);
        DISPOSEGEAR(list);
    }
    int cash() const { return NATTVALUE(npc->NA, 4, 2); }
    // Gives the first item in the named hand, or null when it is empty. The hand itself must
    // exist, as its search result is used unchecked.
    const GEAR* held(const char* hand) const { return seek_name(npc, hand)->INVCOM; }
};

TEST_F(LoaderTest, CombatEquipmentWithinABudget) {
    {
        Armed a("Gun 1\nPrice <0>\nGun 2\nPrice <50>\nArmor 3 2\nPrice <0>\n");
        // Only the free gun fits a budget of 0, and it goes to the right hand; the left hand stays
        // empty although the gun costs nothing.
        SELECTCOMBATEQUIPMENT(a.npc, a.list, 0);
        ASSERT_NE(a.held("Right Hand"), nullptr);
        EXPECT_EQ(a.held("Right Hand")->V, 1);
        EXPECT_EQ(a.held("Left Hand"), nullptr);
        EXPECT_EQ(a.npc->SUBCOM->INVCOM, nullptr); // no armour bought at budget 0
        EXPECT_EQ(a.cash(), 0);
    }
    {
        Armed a("Gun 1\nPrice <10>\nArmor 3 2\nPrice <10>\n");
        // Both items cost 10, one more than the budget, so nothing is bought and all 9 become
        // cash.
        SELECTCOMBATEQUIPMENT(a.npc, a.list, 9);
        EXPECT_EQ(a.held("Right Hand"), nullptr);
        EXPECT_EQ(a.npc->SUBCOM->INVCOM, nullptr);
        EXPECT_EQ(a.cash(), 9);
    }
    {
        // A rich buyer arms both hands, and the rest of the money becomes cash.
        Armed a("Gun 4\nPrice <30>\nArmor 3 2\nPrice <20>\n");
        SELECTCOMBATEQUIPMENT(a.npc, a.list, 100000);
        ASSERT_NE(a.held("Right Hand"), nullptr);
        ASSERT_NE(a.held("Left Hand"), nullptr);
        // The two guns cost 2 x 30 = 60. Armour is not certain for either arm, so its price is
        // added only where it was bought, leaving between 99900 and 99940 in cash.
        int spent = 60 + (a.npc->SUBCOM->INVCOM ? 20 : 0) + (a.npc->SUBCOM->NEXT->INVCOM ? 20 : 0);
        EXPECT_EQ(a.cash(), 100000 - spent);
        // The buyer receives copies: the list still holds both items, although its gun was bought
        // twice.
        EXPECT_EQ(NUMSIBLINGGEARS(a.list), 2);
    }
    SELECTCOMBATEQUIPMENT(nullptr, nullptr, 10);
}

} // namespace
} // namespace zk
