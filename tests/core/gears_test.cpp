/*
 * Exercises attribute lists, gear trees and watched pointers by building small structures by hand
 * and reading them back. List and tree calls take the caller's head pointer and may move it, so
 * the tests check the head as well as the nodes. Removal often has two stages: a set or mark call
 * leaves a dead node linked, and a later purge unlinks and frees it. Small guard structs own what
 * a test builds and free it on leaving the scope. The report observer, the build info and the
 * trace switch are global, so a test that changes one affects those that run after it.
 */
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/gears.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

// Captures every report line for the duration of a test.
class ReportLog {
  public:
    ReportLog() {
        // The callback holds this object's address, so the object must stay where it was made and
        // clear the observer in its destructor; otherwise a later report would write into a dead
        // vector.
        set_report_observer([this](const std::string& l) { lines.push_back(l); });
    }
    ~ReportLog() { set_report_observer(nullptr); }
    bool has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A list built from lines, freed at the end of the test.
struct Lines {
    SATT* list = nullptr;
    // Lines are stored in the order given, so the first argument is the list head and positions in
    // the tests can be read straight off the initializer.
    explicit Lines(std::initializer_list<const char*> ls) {
        for (const char* l : ls)
            STORESATT(list, l);
    }
    ~Lines() { DISPOSESATT(list); }
};

// Owns a sibling chain through its head. Disposing the head also frees the gears linked after it,
// so a test that takes a gear out of the chain must free that gear itself.
struct Chain {
    GEAR* head = nullptr;
    ~Chain() { DISPOSEGEAR(head); }
};

// The first '>' matters even when it stands before the '<': "A >x<y" gives an empty value. A
// missing '>' is tolerated instead, and "A <x" gives "x". Blanks inside the brackets are kept.
TEST(StringAttributes, RetrieveAString) {
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"NAME <Fenrir>", "Fenrir"},  {"A <x", "x"}, {"A >x<y", ""},     {"NAME Fenrir", ""},
        {"A < spaced >", " spaced "}, {"A <>", ""},  {"<only>", "only"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RETRIEVEASTRING(c.line), c.value) << c.line;
}

// The label is everything before '<', compared without regard to case, blanks or tabs on either
// side. It must match in full, so NAMES and NAM both fail against NAME. A line without '<' or an
// empty label matches nothing.
TEST(StringAttributes, LabelsMatch) {
    struct Case {
        const char* line;
        const char* label;
        bool match;
    } cases[] = {
        {"Name <x>", "NAME", true},  {"N A M E<x>", "NAME", true},  {"NAMES <x>", "NAME", false},
        {"NAME", "NAME", false},     {"", "NAME", false},           {"NAME <x>", "", false},
        {"NAME <x>", "NA ME", true}, {"\tname\t<x>", "NAME", true}, {"NAM <x>", "NAME", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LABELSMATCH(c.line, c.label), c.match) << c.line << " / " << c.label;
}

TEST(StringAttributes, SetFindAndRemove) {
    Lines l{"NAME <Fenrir>", "TYPE <scout>"};
    EXPECT_EQ(SATTVALUE(l.list, "name"), "Fenrir");
    SETSATT(l.list, "NAME <Skoll>");
    EXPECT_EQ(SATTVALUE(l.list, "NAME"), "Skoll");
    EXPECT_EQ(l.list->INFO, "NAME <Skoll>") << "a changed line keeps its place";
    EXPECT_EQ(NUMSATTS(l.list), 2);
    SETSATT(l.list, "NAME <>");
    EXPECT_EQ(NUMSATTS(l.list), 1);
    // Positions count live lines only. With NAME removed, TYPE becomes number 1 although it was
    // stored second.
    EXPECT_EQ(RETRIEVESATT(l.list, 1)->INFO, "TYPE <scout>");
    EXPECT_EQ(SATTVALUE(l.list, "NAME"), "");
    // Removing a label that was never there must not create a node, so the empty list stays null.
    SATT* none = nullptr;
    EXPECT_EQ(SETSATT(none, "NAME <>"), nullptr);
    EXPECT_EQ(none, nullptr);
    // A label glued to "<" is not found by its first word, so a second line is appended.
    SETSATT(l.list, "TYPE<brawler>");
    SETSATT(l.list, "TYPE<brawler>");
    // TYPE <scout> plus the two glued lines make 3; the removed NAME line adds nothing.
    EXPECT_EQ(NUMSATTS(l.list), 3);
}

TEST(StringAttributes, CountingSkipsRemovedAndAtLines) {
    Lines l{"A <1>", "@kept", "B <2>"};
    EXPECT_EQ(NUMSATTS(l.list), 2);
    EXPECT_EQ(RETRIEVESATT(l.list, 0), nullptr);
    // "@kept" is passed over both in counting and in numbering, so "B <2>", third in the list, is
    // number 2. Numbers start at 1; 0 and anything past the count give null.
    EXPECT_EQ(RETRIEVESATT(l.list, 2)->INFO, "B <2>");
    EXPECT_EQ(RETRIEVESATT(l.list, 3), nullptr);
    // The head serves as both the list and the line to remove, so after the purge the list must
    // start at the next node instead of a freed one.
    REMOVESATT(l.list, l.list);
    PURGESATT(l.list);
    ASSERT_NE(l.list, nullptr);
    EXPECT_EQ(l.list->INFO, "@kept") << "only lines that are exactly @ are purged";
    EXPECT_EQ(NUMSATTS(l.list), 1);
}

TEST(StringAttributes, AddSattNumbersAfterHighest) {
    Lines l{"NOTE3 <b>"};
    // The new number is one above the highest in use for that label, not the count of lines: a
    // lone NOTE3 leads to NOTE4. The label is written in capitals even when given as "note".
    ADDSATT(l.list, "note", "a");
    EXPECT_EQ(LASTSATT(l.list)->INFO, "NOTE4 <a>");
    Lines h{};
    for (int i = 0; i < 7; ++i)
        ADDSATT(h.list, "HISTORY", "x");
    EXPECT_EQ(LASTSATT(h.list)->INFO, "HISTORY7 <x>");
    // Dropping the highest line lowers the maximum from 7 to 6, so the next add yields 7 again and
    // not 8.
    SETSATT(h.list, "HISTORY7 <>");
    ADDSATT(h.list, "HISTORY", "y");
    EXPECT_EQ(LASTSATT(h.list)->INFO, "HISTORY7 <y>") << "the removed line is found again";
}

TEST(StringAttributes, HeadMatchesAndCloning) {
    Lines l{"ZKU_one", "zku_two", "other", "@", "A <1>", "A <2>", "B <>"};
    EXPECT_EQ(NUMHEADMATCHES("zku", l.list), 2);
    EXPECT_EQ(FINDHEADMATCH("ZKU", l.list, 2)->INFO, "zku_two");
    EXPECT_EQ(FINDHEADMATCH("ZKU", l.list, 3), nullptr);
    // An empty head matches all seven lines, "@" included, whereas NUMSATTS would skip that one.
    EXPECT_EQ(NUMHEADMATCHES("", l.list), 7);
    EXPECT_TRUE(STRINGINLIST("other", l.list));
    EXPECT_FALSE(STRINGINLIST("OTHER", l.list));
    SATT* copy = CLONESATT(l.list);
    // Only label A reaches the copy. The first three lines have no bracketed value, "@" is a
    // removed line, and B has an empty value.
    EXPECT_EQ(NUMSATTS(copy), 1);
    EXPECT_EQ(copy->INFO, "A <2>") << "one line per label, the last line's text";
    DISPOSESATT(copy);
}

TEST(StringAttributes, LongLinesAreCut) {
    SATT* l = nullptr;
    STORESATT(l, std::string(300, 'x'));
    EXPECT_EQ(l->INFO.size(), 255u);
    SETSATT(l, "NAME <" + std::string(300, 'y') + ">");
    EXPECT_EQ(LASTSATT(l)->INFO.size(), 255u);
    // The opening "NAME <" takes 6 of the 255 characters kept, which leaves 255 - 6 = 249 for the
    // value and cuts off the closing bracket.
    EXPECT_EQ(SATTVALUE(l, "NAME").size(), 249u) << "cut line has no '>': value to end";
    DISPOSESATT(l);
}

// Zero is also the answer for text, for a number as large as 40000, for an empty value and for a
// missing label, so a caller can't tell these from a stored 0.
TEST(StringAttributes, ValueToInt) {
    Lines l{"A <12>", "B <-7>", "C <x1>", "D <40000>", "E <>"};
    EXPECT_EQ(SATTVALUETOINT(l.list, "A"), 12);
    EXPECT_EQ(SATTVALUETOINT(l.list, "B"), -7);
    EXPECT_EQ(SATTVALUETOINT(l.list, "C"), 0);
    EXPECT_EQ(SATTVALUETOINT(l.list, "D"), 0);
    EXPECT_EQ(SATTVALUETOINT(l.list, "E"), 0);
    EXPECT_EQ(SATTVALUETOINT(l.list, "missing"), 0);
}

TEST(NumericAttributes, SetAndAdd) {
    NATT* l = nullptr;
    // Setting 0 on an absent pair creates nothing and returns null, and reading an absent pair
    // gives 0, so zero and absent look the same to readers.
    EXPECT_EQ(SETNATT(l, 5, 1, 0), nullptr);
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(NATTVALUE(l, 5, 1), 0);

    // Sums stop at V_MAX and V_MIN instead of wrapping. V_MAX + V_MIN is -1, because the negative
    // range is one longer, and 3 - 3 reaches 0, which turns the node into a removed one.
    struct Case {
        int32_t start;
        int64_t add;
        int32_t result;
        bool removed;
    } cases[] = {
        {V_MAX, 1, V_MAX, false}, {V_MIN, -1, V_MIN, false}, {3, -3, 0, true},
        {10, -4, 6, false},       {V_MAX, V_MIN, -1, false},
    };
    for (const auto& c : cases) {
        NATT* list = nullptr;
        SETNATT(list, 1, 2, c.start);
        NATT* n = ADDNATT(list, 1, 2, c.add);
        EXPECT_EQ(NATTVALUE(list, 1, 2), c.result) << c.start << " + " << c.add;
        // The returned node may be a removed one. It is still allocated here, so its G can be
        // read, but a purge would free it.
        EXPECT_EQ(n->G == NAG_DISPOSENA, c.removed);
        DISPOSENATT(list);
    }

    NATT* absent = nullptr;
    ADDNATT(absent, 4, 4, 0);
    EXPECT_EQ(NATTVALUE(absent, 4, 4), 0);
    PURGENATT(absent);
    EXPECT_EQ(absent, nullptr) << "adding 0 leaves only a removed node behind";
}

TEST(NumericAttributes, RemovedNodeStaysUntilPurge) {
    NATT* l = nullptr;
    SETNATT(l, 2, 0, 7);
    SETNATT(l, 2, 0, 0);
    EXPECT_EQ(NATTVALUE(l, 2, 0), 0);
    ASSERT_NE(l, nullptr);
    // Clearing overwrites both G and S, so a search for the pair (2, 0) can't match, yet the node
    // stays linked. Code walking the list can therefore clear attributes without losing its place.
    EXPECT_EQ(l->G, -32767);
    EXPECT_EQ(l->S, -32767);
    EXPECT_EQ(l->NEXT, nullptr);
    PURGENATT(l);
    EXPECT_EQ(l, nullptr);
}

TEST(NumericAttributes, NewestFirstAndLastMatchWins) {
    NATT* l = nullptr;
    SETNATT(l, 1, 1, 10);
    SETNATT(l, 1, 2, 20);
    EXPECT_EQ(l->S, 2) << "new attributes go to the head";
    // A duplicate pair made by hand: NATTVALUE reads the last one in the list.
    CREATENATT(l);
    l->G = 1;
    l->S = 1;
    l->V = 99;
    // The list now reads (1,1)=99, (1,2)=20, (1,1)=10 from the head. A lookup that stopped at the
    // first match would give 99.
    EXPECT_EQ(NATTVALUE(l, 1, 1), 10);
    DISPOSENATT(l);
    EXPECT_EQ(l, nullptr);
}

// The tree hangs gears on both SUBCOM and INVCOM, with one part two levels down, so the strip has
// to follow both lists recursively. The sibling is reachable only through NEXT of the starting
// gear, which must not be followed. Group 8 shows that other groups survive.
TEST(NumericAttributes, StripReachesDescendantsNotSiblings) {
    Chain c;
    GEAR* mecha = ADDGEAR(c.head, nullptr);
    GEAR* sibling = ADDGEAR(c.head, nullptr);
    GEAR* module = NEWGEAR(mecha);
    INSERTSUBCOM(mecha, module);
    GEAR* part = NEWGEAR(module);
    INSERTSUBCOM(module, part);
    GEAR* carried = NEWGEAR(mecha);
    INSERTINVCOM(mecha, carried);
    for (GEAR* g : {mecha, sibling, module, part, carried}) {
        SETNATT(g, 9, 1, 5);
        SETNATT(g, 8, 1, 5);
    }
    STRIPNATT(mecha, 9);
    for (GEAR* g : {mecha, module, part, carried}) {
        EXPECT_EQ(NATTVALUE(g, 9, 1), 0);
        EXPECT_EQ(NATTVALUE(g, 8, 1), 5);
    }
    EXPECT_EQ(NATTVALUE(sibling, 9, 1), 5);
}

// A gear tree fixture: root with two components (each with a part) and one item.
struct Tree {
    // Here a1 is a sub-component of a, while b1 is an inventory item of b, so a walk that follows
    // only one kind of list misses a gear. Inserts append, which puts a at root->SUBCOM and b at
    // a->NEXT; several tests rely on that order.
    GEAR* root = nullptr;
    GEAR *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr, *item = nullptr;
    Tree() {
        root = NEWGEAR(nullptr);
        root->G = GG_MECHA;
        SETSATT(root->SA, "NAME <Root>");
        a = NEWGEAR(root);
        a->G = GG_MODULE;
        INSERTSUBCOM(root, a);
        a1 = NEWGEAR(a);
        a1->G = GG_WEAPON;
        INSERTSUBCOM(a, a1);
        b = NEWGEAR(root);
        b->G = GG_MODULE;
        INSERTSUBCOM(root, b);
        b1 = NEWGEAR(b);
        b1->G = GG_AMMO;
        INSERTINVCOM(b, b1);
        item = NEWGEAR(root);
        item->G = GG_SWAG;
        INSERTINVCOM(root, item);
    }
    // Disposal follows NEXT, so a test that hangs a sibling on the root must unhook it first if
    // something else frees it.
    ~Tree() { DISPOSEGEAR(root); }
};

TEST(GearTree, NewGearIsZeroedMecha) {
    GEAR* g = NEWGEAR(nullptr);
    EXPECT_EQ(g->G, GG_MECHA);
    EXPECT_EQ(g->S, 0);
    EXPECT_EQ(g->SCALE, 0);
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        EXPECT_EQ(g->STAT[i], 0);
    EXPECT_EQ(g->STAT[0], 0) << "index outside 1..8 reads 0";
    g->STAT[9] = 5;
    EXPECT_EQ(g->STAT[9], 0) << "and writes nowhere";
    // Disposal takes the pointer by reference and sets it to null, so the caller is not left
    // holding a freed address.
    DISPOSEGEAR(g);
    EXPECT_EQ(g, nullptr);
}

TEST(GearTree, DelinkAndRemove) {
    ReportLog log;
    Chain c;
    GEAR* first = ADDGEAR(c.head, nullptr);
    GEAR* second = ADDGEAR(c.head, nullptr);
    first->PARENT = second; // any parent: delinking clears it
    DELINKGEAR(c.head, first);
    EXPECT_EQ(c.head, second);
    EXPECT_EQ(first->NEXT, nullptr);
    EXPECT_EQ(first->PARENT, nullptr);

    // The gear is already out of the chain. A failed removal reports the error, leaves the chain
    // alone and does not free the gear, which is why it can be used again below.
    REMOVEGEAR(c.head, first);
    EXPECT_TRUE(log.has("ERROR- RemoveGear asked to remove a link that doesnt exist."));
    EXPECT_EQ(c.head, second);
    DELINKGEAR(c.head, first);
    EXPECT_TRUE(log.has("ERROR- DelinkGear asked to remove a link that doesnt exist."));
    // Once delinked, the gear no longer belongs to the chain guard and has to be freed by hand.
    DISPOSEGEAR(first);
}

TEST(GearTree, CountsAndRetrieval) {
    Chain c;
    GEAR* g1 = ADDGEAR(c.head, nullptr);
    GEAR* g2 = ADDGEAR(c.head, nullptr);
    GEAR* g3 = ADDGEAR(c.head, nullptr);
    // The two special kinds are treated differently: a gear marked GG_ABSOLUTELYNOTHING still
    // counts as a sibling, while one marked GG_DISPOSEGEAR is skipped by counting, numbering,
    // searching and random choice. Number 2 is therefore g3.
    g1->G = GG_ABSOLUTELYNOTHING;
    g2->G = GG_DISPOSEGEAR;
    EXPECT_EQ(NUMSIBLINGGEARS(c.head), 2);
    EXPECT_EQ(RETRIEVEGEARSIB(c.head, 0), nullptr);
    EXPECT_EQ(RETRIEVEGEARSIB(c.head, 1), g1);
    EXPECT_EQ(RETRIEVEGEARSIB(c.head, 2), g3);
    EXPECT_EQ(RETRIEVEGEARSIB(c.head, 3), nullptr);
    EXPECT_TRUE(ISFOUNDALONGTRACK(c.head, g1));
    EXPECT_FALSE(ISFOUNDALONGTRACK(c.head, g2));
    // The picks are random, so the draw is repeated to give a wrongly included g2 a fair chance to
    // show up.
    for (int i = 0; i < 20; ++i) {
        GEAR* pick = SELECTRANDOMGEAR(c.head);
        EXPECT_TRUE(pick == g1 || pick == g3);
        pick = SELECTRNDXGEAR(c.head);
        EXPECT_TRUE(pick == g1 || pick == g3);
    }
    GEAR* empty = nullptr;
    EXPECT_EQ(SELECTRANDOMGEAR(empty), nullptr);
}

TEST(GearTree, FindRootAndMembership) {
    Tree t;
    EXPECT_EQ(FINDROOT(t.a1), t.root);
    EXPECT_TRUE(ISSUBCOM(t.a));
    EXPECT_FALSE(ISINVCOM(t.a));
    EXPECT_TRUE(ISINVCOM(t.item));
    EXPECT_FALSE(ISSUBCOM(t.root));
    // The climb from a1 still ends at this gear, but a root marked for disposal counts as no root,
    // so the result is null although the links are intact.
    t.root->G = GG_DISPOSEGEAR;
    EXPECT_EQ(FINDROOT(t.a1), nullptr);
    EXPECT_EQ(FINDROOT(nullptr), nullptr);
    t.root->G = GG_MECHA;
}

TEST(GearTree, RescaleAndMarkReachDescendantsOnly) {
    Chain c;
    Tree t;
    GEAR* sibling = NEWGEAR(nullptr);
    t.root->NEXT = sibling;
    RESCALE(t.root, 2);
    MARK_GG_ABSOLUTELYNOTHING(t.root);
    for (GEAR* g : {t.root, t.a, t.a1, t.b, t.b1, t.item}) {
        EXPECT_EQ(g->SCALE, 2);
        EXPECT_EQ(g->G, GG_ABSOLUTELYNOTHING);
    }
    EXPECT_EQ(sibling->SCALE, 0);
    EXPECT_EQ(sibling->G, GG_MECHA);
    // Ownership passes from the tree to the chain guard. Without the unhooking, both destructors
    // would free the sibling.
    t.root->NEXT = nullptr;
    c.head = sibling;
}

TEST(GearTree, CloneCopiesGearAndSubtreesOnly) {
    Tree t;
    GEAR* sibling = NEWGEAR(nullptr);
    t.root->NEXT = sibling;
    SETNATT(t.a1, 3, 4, 5);
    SETSATT(t.a1->SA, "NAME <Gun>");
    t.a1->STAT[8] = -12;
    GEAR* copy = CLONEGEAR(t.root);
    // Unhook before disposing, or the root would keep a pointer to a freed gear and its destructor
    // would follow it.
    t.root->NEXT = nullptr;
    DISPOSEGEAR(sibling);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->NEXT, nullptr);
    EXPECT_EQ(copy->PARENT, nullptr);
    EXPECT_EQ(GEARSATTVALUE(copy, "NAME"), "Root");
    GEAR* ca = copy->SUBCOM;
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->PARENT, copy);
    GEAR* ca1 = ca->SUBCOM;
    ASSERT_NE(ca1, nullptr);
    EXPECT_EQ(ca1->PARENT, ca);
    // The clone must be deep: same contents, new nodes, and each PARENT pointing into the copy
    // rather than back into the source.
    EXPECT_NE(ca1, t.a1);
    EXPECT_EQ(ca1->G, GG_WEAPON);
    EXPECT_EQ(ca1->STAT[8], -12);
    EXPECT_EQ(NATTVALUE(ca1, 3, 4), 5);
    EXPECT_EQ(GEARSATTVALUE(ca1, "NAME"), "Gun");
    ASSERT_NE(ca->NEXT, nullptr);
    EXPECT_EQ(ca->NEXT->INVCOM->G, GG_AMMO);
    EXPECT_EQ(ca->NEXT->INVCOM->PARENT, ca->NEXT);
    EXPECT_EQ(copy->INVCOM->G, GG_SWAG);
    DISPOSEGEAR(copy);
}

TEST(GearTree, CloneOfDeepTree) {
    GEAR* root = NEWGEAR(nullptr);
    GEAR* at = root;
    for (int depth = 0; depth < 2000; ++depth) {
        GEAR* child = NEWGEAR(at);
        // Each gear stores its own depth, 0 to 1999, so the walk down the copy proves that no
        // level was lost or swapped, not just that 2000 exist.
        child->V = static_cast<int16_t>(depth);
        INSERTSUBCOM(at, child);
        at = child;
    }
    GEAR* copy = CLONEGEAR(root);
    int depth = 0;
    for (GEAR* g = copy->SUBCOM; g; g = g->SUBCOM, ++depth)
        EXPECT_EQ(g->V, depth);
    EXPECT_EQ(depth, 2000);
    DISPOSEGEAR(copy);
    DISPOSEGEAR(root);
}

TEST(GearTree, PurgeDisposeKeepsMiddleAndPurgesItsAttributes) {
    Chain c;
    GEAR* first = ADDGEAR(c.head, nullptr);
    GEAR* middle = ADDGEAR(c.head, nullptr);
    GEAR* last = ADDGEAR(c.head, nullptr);
    // A value set and then cleared leaves a removed entry in each attribute list. The gear purge
    // must sweep these out of surviving gears too, so both lists end up null.
    SETNATT(middle, 1, 1, 1);
    SETNATT(middle, 1, 1, 0);
    SETSATT(middle->SA, "NAME <x>");
    SETSATT(middle->SA, "NAME <>");
    MARK_GG_DISPOSEGEAR(first);
    MARK_GG_DISPOSEGEAR(last);
    PURGE_GG_DISPOSEGEAR(c.head);
    ASSERT_EQ(c.head, middle);
    EXPECT_EQ(middle->NEXT, nullptr);
    EXPECT_EQ(middle->NA, nullptr);
    EXPECT_EQ(middle->SA, nullptr);
}

TEST(GearTree, PurgeNothingRemovesMarkedDescendants) {
    Tree t;
    // Marking a also marks a1 beneath it. After the purge both are freed, so t.a and t.a1 must not
    // be read; b moves up to the head of the list.
    MARK_GG_ABSOLUTELYNOTHING(t.a);
    PURGE_GG_ABSOLUTELYNOTHING(t.root->SUBCOM);
    EXPECT_EQ(t.root->SUBCOM, t.b);
    EXPECT_EQ(t.b->INVCOM, t.b1);
}

TEST(WatchedPointers, ClearedOnMarkBeforePurge) {
    set_build_info({"test", Flavour::Debug, Screen::Console, false, false});
    ReportLog log;
    Tree t;
    GEAR* watched = t.a1;
    GEAR* other = t.b;
    ATTACH_SMARTPOINTER("Watched_Gear: GearPtr", &watched);
    ATTACH_SMARTPOINTER("Other_Gear: GearPtr", &other);
    // The mark reaches a1 through its parent and clears the watching variable at once, while the
    // gear itself still exists. By the time of the purge no watched variable points at it, so no
    // error line is due.
    MARK_GG_DISPOSEGEAR(t.a);
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(other, t.b);
    EXPECT_TRUE(log.has("WARNING: Mark_GG_DisposeGear() (Watched_Gear: GearPtr) is purged. :"));
    PURGE_GG_DISPOSEGEAR(t.root->SUBCOM);
    EXPECT_EQ(t.root->SUBCOM, t.b);
    EXPECT_FALSE(log.has("ERROR: Purge_GG_DisposeGear()"));
    // The watch list holds the addresses of these local variables, so they must be detached before
    // the function returns.
    DETACH_SMARTPOINTER(&watched);
    DETACH_SMARTPOINTER(&other);
}

TEST(WatchedPointers, ClearedOnDisposeAndSilentWithEmptyLabel) {
    set_build_info({"test", Flavour::Debug, Screen::Console, false, false});
    ReportLog log;
    GEAR* chain = nullptr;
    GEAR* g1 = ADDGEAR(chain, nullptr);
    ADDGEAR(chain, nullptr);
    GEAR* w1 = g1;
    GEAR* w2 = g1; // two variables on one gear: both cleared
    ATTACH_SMARTPOINTER("W1: GearPtr", &w1);
    ATTACH_SMARTPOINTER("W2: GearPtr", &w2);
    EXPECT_TRUE(CHECKANDNIL_POINTER("", g1, true));
    EXPECT_EQ(w1, nullptr);
    EXPECT_EQ(w2, nullptr);
    EXPECT_TRUE(log.lines.empty() || !log.has("is purged")) << "an empty label writes no line";
    // A cleared variable stays attached, so aiming it at another gear puts that gear under watch
    // without a new attach call. It points at the second sibling here, and disposing of the head
    // must reach it.
    w1 = chain->NEXT;
    DISPOSEGEAR(chain);
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(w1, nullptr);
    EXPECT_TRUE(log.has("WARNING: DisposeGear() (W1: GearPtr) is purged. :"));
    // The address is only compared with the watched variables, not read, so a made-up one will do.
    // No variable holds it, hence false.
    EXPECT_FALSE(CHECKANDNIL_POINTER("x", reinterpret_cast<void*>(0x10), true));
    DETACH_SMARTPOINTER(&w1);
    DETACH_SMARTPOINTER(&w2);
}

TEST(WatchedPointers, ReleaseFlavourWritesOnlyErrorsAndNoTrace) {
    set_build_info({"test", Flavour::Release, Screen::Console, false, false});
    ReportLog log;
    GEAR* g = NEWGEAR(nullptr);
    GEAR* w = g;
    ATTACH_SMARTPOINTER("W: GearPtr", &w);
    DISPOSEGEAR(g);
    // Clearing the variable doesn't depend on the flavour; only the warning and the memory trace
    // lines are held back.
    EXPECT_EQ(w, nullptr);
    EXPECT_TRUE(log.lines.empty());
    DETACH_SMARTPOINTER(&w);
    // The build info outlives the test, so Debug is put back for tests that expect warnings.
    set_build_info({"test", Flavour::Debug, Screen::Console, false, false});
}

TEST(WatchedPointers, MemoryTraceFormat) {
    set_build_info({"test", Flavour::Debug, Screen::Console, false, false});
    ReportLog log;
    TRACE_MEMORYLEAK("NewGear() New", reinterpret_cast<void*>(0xABCDEF));
    ASSERT_EQ(log.lines.size(), 1u);
    // The address is padded with zeros to 16 capital hex digits and follows the colon without a
    // space.
    EXPECT_EQ(log.lines[0], "MEMORY_TRACE: NewGear() New :0000000000ABCDEF");
    // With the switch off the line count stays at 1. The switch is global, so it is turned on
    // again afterwards.
    DEBUG_MEMORYLEAK = false;
    TRACE_MEMORYLEAK("x", nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    DEBUG_MEMORYLEAK = true;
}

} // namespace
} // namespace zk
