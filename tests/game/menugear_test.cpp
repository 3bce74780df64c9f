/*
 * Builds a tree of six gears before each test and checks that finding a gear's number, finding a
 * gear by number and counting gears agree on one order. The master is 0, and each gear is followed
 * by its own subtree before its next sibling. A disposed gear drops out together with what it
 * holds, unless the debug flag is passed. Report lines are collected through an observer, so the
 * tests can tell quiet failures from reported ones. The observer captures the fixture's address,
 * so teardown must clear it before the fixture goes away.
 */
#include "core/errmsg.h"
#include "core/gears.h"
#include "game/menugear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// master: inventory [A (inventory [A1]), B], components [C (components [C1])].
class TreeNumbers : public ::testing::Test {
  protected:
    GEAR* master = nullptr;
    GEAR *A, *A1, *B, *C, *C1;
    std::vector<std::string> reports;

    GEAR* named(const char* name) {
        GEAR* g = NEWGEAR(nullptr);
        SETSATT(g, std::string("name <") + name + ">");
        return g;
    }
    void SetUp() override {
        master = named("master");
        A = named("A");
        A1 = named("A1");
        B = named("B");
        C = named("C");
        C1 = named("C1");
        // A goes in before B, and the tests rely on the inventory keeping that order: A gets 1, B
        // gets 3.
        INSERTINVCOM(master, A);
        INSERTINVCOM(A, A1);
        INSERTINVCOM(master, B);
        INSERTSUBCOM(master, C);
        INSERTSUBCOM(C, C1);
        set_report_observer([this](const std::string& line) { reports.push_back(line); });
    }
    void TearDown() override {
        set_report_observer({});
        DISPOSEGEAR(master);
    }
};

TEST_F(TreeNumbers, InventoryComesBeforeComponentsDepthFirst) {
    GEAR* order[] = {master, A, A1, B, C, C1};
    for (int n = 0; n <= 5; ++n) {
        EXPECT_EQ(FINDGEARINDEX(master, order[n]), n);
        EXPECT_EQ(LOCATEGEARBYNUMBER(master, n), order[n]) << n;
    }
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 6), nullptr);
    // The count leaves out the master, so it equals the highest valid number: 0 to 5 exist here,
    // and 6 finds nothing.
    EXPECT_EQ(COUNTGEARINDEX(master, false), 5);
    // Below a sub-gear the numbering starts afresh.
    EXPECT_EQ(FINDGEARINDEX(C, C1), 1);
    EXPECT_EQ(FINDGEARINDEX(A, C1), -1);
}

TEST_F(TreeNumbers, NumbersBelowOneGiveTheMaster) {
    for (int32_t n : {0, -1, -32768, int32_t(-2147483647 - 1)})
        EXPECT_EQ(LOCATEGEARBYNUMBER(master, n), master) << n;
}

TEST_F(TreeNumbers, DisposedGearsTakeNoNumberUnlessDebugging) {
    // Only A is marked, yet A1 loses its number with it. B therefore moves from 3 to 1, C from 4
    // to 2 and C1 from 5 to 3.
    MARK_GG_DISPOSEGEAR(A);
    EXPECT_EQ(FINDGEARINDEX(master, B), 1);
    EXPECT_EQ(FINDGEARINDEX(master, C), 2);
    EXPECT_EQ(FINDGEARINDEX(master, C1), 3);
    EXPECT_EQ(FINDGEARINDEX(master, A), -1);
    EXPECT_EQ(FINDGEARINDEX(master, A1), -1);
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 3), C1);
    EXPECT_EQ(COUNTGEARINDEX(master, false), 3);
    // The debug walk counts every gear.
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 2, true), A1);
    EXPECT_EQ(COUNTGEARINDEX(master, true), 5);
}

TEST_F(TreeNumbers, MissingOrDisposedMastersGiveNothing) {
    EXPECT_EQ(FINDGEARINDEX(nullptr, A), -1);
    EXPECT_EQ(FINDGEARINDEX(master, nullptr), -1);
    EXPECT_EQ(LOCATEGEARBYNUMBER(nullptr, 0), nullptr);
    EXPECT_EQ(COUNTGEARINDEX(nullptr, true), -1);
    EXPECT_TRUE(reports.empty());

    MARK_GG_DISPOSEGEAR(master);
    EXPECT_EQ(FINDGEARINDEX(master, master), -1);
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 0), nullptr);
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 0, true), master);
    EXPECT_EQ(COUNTGEARINDEX(master, false), -1);
}

TEST_F(TreeNumbers, CheckedLookupReportsFailuresAndCountChanges) {
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 5, false, 5, ""), C1);
    EXPECT_TRUE(reports.empty());

    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 9, false, 5, "Shop"), nullptr);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "ERROR: Shop: LocateGearByNumber(): NotFound: 9");

    reports.clear();
    // A wrong expected count does not stop the lookup: number 4 still gives C, while the 7 passed
    // in against the 5 counted adds a trace line and an error line.
    EXPECT_EQ(LOCATEGEARBYNUMBER(master, 4, false, 7, "Shop"), C);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "TRACE: LocateGearByNumber(): 4:name <C>");
    EXPECT_EQ(reports[1], "ERROR: Shop: MaxNum is mismatch, arg:7, Now:5.");

    reports.clear();
    EXPECT_EQ(LOCATEGEARBYNUMBER(nullptr, 1, false, 0, "Shop"), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "ERROR: Shop: LocateGearByNumber(): GG_DisposeGear");
}

} // namespace
} // namespace zk
