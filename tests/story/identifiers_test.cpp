// Issuing character and narrative identifiers, and finding the persona of a character.
#include "story/identifiers.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "story_fixture.h"

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

// Collects each reported line, so the tests can tell what was written to the log from what was
// raised as an alert.
struct Identifiers : StoryTest {
    std::vector<std::string> reports;
    void SetUp() override {
        StoryTest::SetUp();
        // The observer holds a pointer to this fixture, so TearDown has to remove it before the
        // object goes away.
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        set_report_observer(nullptr);
        StoryTest::TearDown();
    }
    // Matches any part of a line, so a prefix or suffix around the message does not matter.
    bool reported(const std::string& text) const {
        for (const auto& r : reports)
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
};

// The character and narrative counters are separate: after character numbers 2 and 3, the first
// narrative number is again 2. The stored value is the last number issued, not the next one.
TEST_F(Identifiers, FreshAdventureStartsAboveOne) {
    EXPECT_EQ(NEWCID(gb, adv), 2);
    EXPECT_EQ(NEWCID(gb, adv), 3);
    // The board may be null; the adventure alone is then enough.
    EXPECT_EQ(NEWNID(nullptr, adv), 2);
    EXPECT_EQ(NATTVALUE(adv, NAG_NARRATIVE, NAS_MAXCID), 3);
}

// With no counter set yet, the first number is one above the highest found anywhere: 5 in the
// adventure and 30 on the board give 31, while a persona numbered 44 outweighs 5 and 6 and gives
// 45. A 0 in the table means that the gear is not made.
TEST_F(Identifiers, FreshCounterStartsAboveEveryIdentifierInUse) {
    struct Case {
        int in_adventure, on_board, persona, want;
    } cases[] = {{12, 0, 0, 13}, {5, 30, 0, 31}, {5, 6, 44, 45}};
    for (const Case& c : cases) {
        // A separate adventure and board for each row, because issuing a number sets the counter
        // and the next row would no longer be a fresh start.
        GEAR* a = NEWGEAR(nullptr);
        a->G = GG_ADVENTURE;
        GAMEBOARD* board = NEWMAP();
        GEAR* s = make(a->SUBCOM, a, GG_SCENE, 1);
        // character() only puts the gear in the list, so the parent link is set by hand.
        character(s->INVCOM, 0, c.in_adventure, "A")->PARENT = s;
        if (c.on_board) character(board->MEKS, 0, c.on_board, "B");
        if (c.persona) make(s->SUBCOM, s, GG_PERSONA, c.persona);
        EXPECT_EQ(NEWCID(board, a), c.want) << c.in_adventure << " " << c.on_board;
        DISPOSEMAP(board);
        DISPOSEGEAR(a);
    }
}

// Once the counter is set, the trees are not searched again: character 90 exists, yet 40 is
// followed by 41. The narrative counter is still unset here, so that one does search and finds
// item 8.
TEST_F(Identifiers, CounterIsTrustedOnceSet) {
    character(scene->INVCOM, 0, 90, "High")->PARENT = scene;
    SETNATT(adv, NAG_NARRATIVE, NAS_MAXCID, 40);
    EXPECT_EQ(NEWCID(gb, adv), 41);
    GEAR* item = make(gb->MEKS, nullptr, GG_PROP, 0);
    SETNATT(item, NAG_NARRATIVE, NAS_NID, 8);
    make(scene->SUBCOM, scene, GG_PERSONA, 50); // personas are not narrative identifiers
    EXPECT_EQ(NEWNID(gb, adv), 9);
}

// Told in the log only: play goes on without a box to dismiss.
TEST_F(Identifiers, BadAdventures) {
    // The hook refers to this local variable, so it is removed at the end of the test.
    int alerts = 0;
    set_alert_hook([&](const std::string&) { ++alerts; });
    EXPECT_EQ(NEWCID(gb, nullptr), 0);
    EXPECT_TRUE(reported("ERROR: NewCID(): Adventure is NIL."));
    EXPECT_EQ(NEWNID(gb, nullptr), 0);
    EXPECT_TRUE(reported("ERROR: NewNID(): Adventure is NIL."));
    GEAR* a = NEWGEAR(nullptr);
    // A marked adventure is reported but still gets its number, unlike a null one, which gets 0.
    MARK_GG_DISPOSEGEAR(a);
    EXPECT_EQ(NEWCID(nullptr, a), 2) << "the work goes on";
    EXPECT_TRUE(reported("ERROR: NewCID(): Adventure is GG_DisposeGear."));
    EXPECT_EQ(alerts, 0);
    // At the top of the range there is no next number, and 0 is returned as "none".
    SETNATT(a, NAG_NARRATIVE, NAS_MAXNID, V_MAX);
    EXPECT_EQ(NEWNID(nullptr, a), 0) << "an exhausted counter never wraps";
    DISPOSEGEAR(a);
    set_alert_hook(nullptr);
}

// Builds the world up step by step so that each new persona should displace the one found before:
// first the whole adventure, then the current scene, then a plot that has the character as an
// element.
TEST_F(Identifiers, PersonaLookupOrder) {
    GEAR* far = make(adv->SUBCOM, adv, GG_SCENE, 2);
    GEAR* far57 = make(far->SUBCOM, far, GG_PERSONA, 57);
    make(far->SUBCOM, far, GG_PERSONA, 5);
    EXPECT_EQ(SEEKPERSONA(gb, 57), far57) << "found in the whole adventure";
    // The far scene does hold a persona 5, but a search across the adventure passes over the
    // numbers 1..8.
    EXPECT_EQ(SEEKPERSONA(gb, 5), nullptr) << "1..8 are element numbers out there";
    GEAR* here57 = make(scene->SUBCOM, scene, GG_PERSONA, 57);
    EXPECT_EQ(SEEKPERSONA(gb, 57), here57) << "the current scene first";
    GEAR* plot = make(adv->INVCOM, adv, GG_PLOT, 0, {"ELEMENT3 <Character>"});
    // STAT[3] holds the character number that belongs to ELEMENT3. The plot's persona is numbered
    // 3, after the element, so 57 is found by way of 57 -> element 3 -> persona 3.
    plot->STAT[3] = 57;
    EXPECT_EQ(SEEKPERSONA(gb, 57), here57) << "a plot without its persona";
    GEAR* spoken = make(plot->SUBCOM, plot, GG_PERSONA, 3);
    EXPECT_EQ(SEEKPERSONA(gb, 57), spoken) << "a live plot speaks for its character";
    // A board without a scene, and then no board at all, must give null without failing.
    GAMEBOARD* bare = NEWMAP();
    EXPECT_EQ(SEEKPERSONA(bare, 57), nullptr);
    DISPOSEMAP(bare);
    EXPECT_EQ(SEEKPERSONA(nullptr, 57), nullptr);
}

// The debug flavour cross-checks every new identifier against what the trees already
// hold, naming the place (scene root, board list, adventure) and raising an alert; its
// trace of the counter goes to the log alone.
TEST_F(Identifiers, DebugCrossCheckReportsIdentifiersAtOrAboveTheNewOne) {
    // Kept so that the global flavour can be put back after the last case.
    const BuildInfo saved = build_info();
    int alerts = 0;
    set_alert_hook([&](const std::string&) { ++alerts; });
    // The numbers are chosen around the next one to be issued, 41: the character 90 and the
    // persona 57 lie above it, and the character on the board equals it. The item 8 equals the
    // next narrative number.
    character(scene->INVCOM, 0, 90, "High")->PARENT = scene;
    make(scene->SUBCOM, scene, GG_PERSONA, 57);
    character(gb->MEKS, 0, 41, "Same");
    GEAR* item = make(gb->MEKS, nullptr, GG_PROP, 0);
    SETNATT(item, NAG_NARRATIVE, NAS_NID, 8);
    // The scene is part of the adventure, so 57 and 90 are each reported twice, once for the scene
    // (S) and once for the adventure (A), while 41 is found on the board only (M). Order matters,
    // as the lists are compared whole.
    struct Case {
        Flavour flavour;
        bool cid_check, nid_check;
        std::vector<std::string> want; // every "ERROR: Max" line, in order
    } cases[] = {
        {Flavour::Debug,
         true,
         true,
         {"ERROR: MaxCID(S)(GP) is illigal. G:-5 S:57 V:0",
          "ERROR: MaxCID(S)(NA) is illigal. G:5 S:0 V:90",
          "ERROR: MaxCID(M)(NA) is illigal. G:5 S:0 V:41",
          "ERROR: MaxCID(A)(GP) is illigal. G:-5 S:57 V:0",
          "ERROR: MaxCID(A)(NA) is illigal. G:5 S:0 V:90",
          "ERROR: MaxNID(M)(NA) is illigal. G:7 S:0 V:8"}},
        {Flavour::Debug, false, true, {"ERROR: MaxNID(M)(NA) is illigal. G:7 S:0 V:8"}},
        {Flavour::Debug, false, false, {}},
        {Flavour::Release, true, true, {}},
    };
    for (const Case& c : cases) {
        BuildInfo b = saved;
        b.flavour = c.flavour;
        set_build_info(b);
        DEBUG_MAXCID = c.cid_check;
        DEBUG_MAXNID = c.nid_check;
        reports.clear();
        alerts = 0;
        // Both calls below advance their counters, so each case starts again from 40 and 7. The
        // check only reports: the numbers 41 and 8 are issued in each flavour.
        SETNATT(adv, NAG_NARRATIVE, NAS_MAXCID, 40);
        SETNATT(adv, NAG_NARRATIVE, NAS_MAXNID, 7);
        EXPECT_EQ(NEWCID(gb, adv), 41);
        EXPECT_EQ(NEWNID(gb, adv), 8);
        std::vector<std::string> got;
        // Keeps only lines that begin with the text of the check, which leaves out the counter
        // trace that the debug flavour also logs.
        for (const std::string& r : reports)
            if (r.rfind("ERROR: Max", 0) == 0) got.push_back(r);
        EXPECT_EQ(got, c.want) << int(c.flavour) << c.cid_check << c.nid_check;
        EXPECT_EQ(alerts, int(c.want.size())) << "only the lines of the check alert";
        // The trace is expected even when both checks are switched off.
        if (c.flavour == Flavour::Debug) {
            EXPECT_TRUE(reported("NewCID: counter 40"));
        }
    }
    // The switches are global and other tests expect them on.
    DEBUG_MAXCID = DEBUG_MAXNID = true;
    set_build_info(saved);
    set_alert_hook(nullptr);
}

} // namespace
} // namespace zk
