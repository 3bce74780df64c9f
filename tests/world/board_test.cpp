/*
 * Checks how a 50 by 50 map is written to and read from a run-length text record, and how boards,
 * frozen maps and campaigns are stored and freed. The record tests write a LOCATION through a
 * TextWriter, then compare its lines or feed the text back to READMAP. The board tests build
 * gears, frozen lists and a campaign by hand and check which pointers the dispose calls reset to
 * null.
 */
#include "world/board.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

// Line ends are lost here: the record has CR LF, yet the expected strings match without a CR.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    TextReader r(text);
    std::string l;
    while (r.next(l))
        out.push_back(l);
    return out;
}

std::string record_of(const LOCATION& map) {
    TextWriter w;
    WRITEMAP(map, w);
    return w.text();
}

TEST(MapRecord, UniformMapWritesOneRun) {
    LOCATION map;
    auto l = lines_of(record_of(map));
    // Three header lines, then terrain as length and kind pairs (2500 tiles of kind 1), the
    // separator, and the visibility runs.
    std::vector<std::string> want = {
        "*** Zonderak Location Record ***", "50", "50", "2500", "1", "***", "2500"};
    EXPECT_EQ(l, want);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            map(x, y).VISIBLE = true;
    l = lines_of(record_of(map));
    EXPECT_EQ(l.size(), 8u);
    // Visibility runs carry no flag: they alternate, starting with hidden tiles. A fully visible
    // map therefore needs a leading run of 0.
    EXPECT_EQ(l[6], "0");
    EXPECT_EQ(l[7], "2500");
    EXPECT_NE(record_of(map).find("\r\n"), std::string::npos) << "written with CR LF";
}

TEST(MapRecord, VisibilityRuns) {
    LOCATION first, last;
    first(1, 1).VISIBLE = true;
    last(50, 50).VISIBLE = true;
    auto a = lines_of(record_of(first));
    auto b = lines_of(record_of(last));
    EXPECT_EQ(std::vector<std::string>(a.begin() + 6, a.end()),
              (std::vector<std::string>{"0", "1", "2499"}));
    EXPECT_EQ(std::vector<std::string>(b.begin() + 6, b.end()),
              (std::vector<std::string>{"2499", "1"}));
}

TEST(MapRecord, RoundTripIsExact) {
    LOCATION map;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            // Neighbours in a row differ in kind, (1,1) giving 11 and (2,1) giving 18, so the
            // terrain runs stay short. The + 1 keeps kinds within 1..NUMTERR.
            map(x, y).TERR = static_cast<int16_t>((x * 7 + y * 3) % NUMTERR + 1);
            map(x, y).VISIBLE = (x + y) % 3 == 0;
        }
    TextReader in(record_of(map));
    // Starts as true so that the check below proves READMAP clears the flag itself.
    bool repaired = true;
    LOCATION back = READMAP(in, &repaired);
    EXPECT_FALSE(repaired);
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            ASSERT_EQ(back(x, y).TERR, map(x, y).TERR) << x << "," << y;
            ASSERT_EQ(back(x, y).VISIBLE, map(x, y).VISIBLE) << x << "," << y;
        }
    // The header lines and the separator are not interpreted.
    TextReader odd("junk\nx\ny\n2500\n3\nnot a separator\n2500\n");
    LOCATION m = READMAP(odd, &repaired);
    EXPECT_FALSE(repaired);
    EXPECT_EQ(m(17, 33).TERR, 3);
}

TEST(MapRecord, MalformedRecordsGiveLegalMaps) {
    struct Case {
        const char* name;
        std::string text;
        // Tile (50,50) is the last in scan order, so it shows what filled the tail. In "truncated
        // terrain" ten tiles get kind 4 and the rest fall back to 1.
        int16_t kind_at_50_50;
        bool repaired = true;
    } cases[] = {
        {"empty", "", 1},
        {"header only", "h\n50\n50\n", 1},
        {"huge run", "h\n50\n50\n999999999\n4\n***\n2500\n", 4},
        {"negative and zero runs", "h\n50\n50\n-5\n3\n0\n3\n2500\n6\n***\n2500\n", 6, false},
        {"bad kinds", "h\n50\n50\n1000\n0\n1500\n99\n***\n2500\n", 1},
        {"not numbers", "h\n50\n50\nabc\n4\n2500\n7\n***\nxyz\n", 7},
        {"truncated terrain", "h\n50\n50\n10\n4\n", 1},
        {"binary", std::string("h\n50\n50\n\x01\xff\x00\n4\n", 14), 1},
        {"number overflow", "h\n50\n50\n99999999999999999999999\n4\n***\n", 1},
    };
    for (const auto& c : cases) {
        TextReader in(c.text);
        bool repaired = false;
        LOCATION m = READMAP(in, &repaired);
        EXPECT_EQ(repaired, c.repaired) << c.name;
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y) {
                ASSERT_GE(m(x, y).TERR, 1) << c.name;
                ASSERT_LE(m(x, y).TERR, NUMTERR) << c.name;
            }
        EXPECT_EQ(m(50, 50).TERR, c.kind_at_50_50) << c.name;
    }
}

TEST(Board, FreezeKeepsOneEntryPerNameIgnoringCase) {
    GAMEBOARD* b = NEWMAP();
    FROZENLOCATION* list = nullptr;
    b->MAP(3, 3).TERR = 4;
    FREEZELOCATION("Harbour", b, list);
    b->MAP(3, 3).TERR = 5;
    // The second freeze must replace the first entry, so kind 5 is found later, not 4.
    FREEZELOCATION("HARBOUR", b, list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NEXT, nullptr);
    EXPECT_EQ(FINDFROZENLOCATION("harbour", list)->MAP(3, 3).TERR, 5);
    EXPECT_EQ(UNFREEZELOCATION("nowhere", list), nullptr);
    // Unfreezing unlinks the entry and hands back a separate board, which the caller disposes of.
    GAMEBOARD* back = UNFREEZELOCATION("Harbour", list);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->MAP(3, 3).TERR, 5);
    EXPECT_EQ(back->SCALE, DEFAULTSCALE);
    EXPECT_EQ(list, nullptr);
    DISPOSEMAP(back);
    DISPOSEMAP(b);
    EXPECT_EQ(b, nullptr);
    DISPOSEMAP(b); // nil is accepted
}

TEST(Board, RemovingAnUnknownFrozenMapChangesNothing) {
    FROZENLOCATION* list = nullptr;
    CREATEFROZENLOCATION(list)->NAME = "A";
    FROZENLOCATION other;
    // This entry is on the stack and was never linked, so the call must neither free it nor touch
    // the list.
    REMOVEFROZENLOCATION(list, &other);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NAME, "A");
    DISPOSEFROZENLOCATION(list);
    EXPECT_EQ(list, nullptr);
}

TEST(Board, PositionsComeFromTheRoot) {
    GEAR* mecha = NEWGEAR(nullptr);
    GEAR* arm = NEWGEAR(mecha);
    INSERTSUBCOM(mecha, arm);
    // Only the root gets coordinates; the arm's position is found through its parent.
    SETNATT(mecha, NAG_LOCATION, NAS_X, 12);
    SETNATT(mecha, NAG_LOCATION, NAS_Y, 30);
    EXPECT_TRUE(ONTHEMAP(arm));
    POINT p = GEARCURRENTLOCATION(arm);
    EXPECT_EQ(p.X, 12);
    EXPECT_EQ(p.Y, 30);
    // A root marked for disposal counts as off the map although its coordinates are still set.
    mecha->G = GG_DISPOSEGEAR;
    EXPECT_FALSE(ONTHEMAP(arm));
    EXPECT_EQ(GEARCURRENTLOCATION(arm).X, -1);
    EXPECT_FALSE(ONTHEMAP(nullptr));
    mecha->G = GG_MECHA;
    DISPOSEGEAR(mecha);
}

TEST(Board, ScanOrderAndTerrainSearch) {
    POINT p;
    p.X = 50;
    p.Y = 4;
    NEXTPOINT(p);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 5);
    p.X = 50;
    p.Y = 50;
    NEXTPOINT(p);
    // Stepping past the last tile leaves the map, which lets a scan loop end on ONTHEMAP.
    EXPECT_FALSE(ONTHEMAP(p.X, p.Y));

    GAMEBOARD* b = NEWMAP();
    EXPECT_EQ(FINDTHISTERRAIN(b, 7).X, 0);
    b->MAP(3, 7).TERR = 7;
    b->MAP(5, 2).TERR = 7;
    // The search goes row by row, so (5,2) comes before (3,7); a column-first search would return
    // (3,7).
    POINT found = FINDTHISTERRAIN(b, 7);
    EXPECT_EQ(found.X, 5);
    EXPECT_EQ(found.Y, 2);
    DISPOSEMAP(b);
}

TEST(Board, TerrainTableIsGuarded) {
    EXPECT_STREQ(terrain(19).NAME, "Threshold");
    EXPECT_STREQ(terrain(42).NAME, "Organic Wall");
    // Kinds outside 1..42 fall back to open ground instead of reading beyond the table.
    EXPECT_STREQ(terrain(0).NAME, "Open Ground");
    EXPECT_STREQ(terrain(-7).NAME, "Open Ground");
    EXPECT_STREQ(terrain(43).NAME, "Open Ground");
    EXPECT_EQ(terrain(15).PASS, -100);
    EXPECT_EQ(angdir(9).X, 0);
    EXPECT_EQ(angdir(3).X, -1);
}

TEST(Board, DisposingACampaignFreesEverything) {
    CAMPAIGN* c = NEWCAMPAIGN();
    c->GB = NEWMAP();
    c->GB->MEKS = NEWGEAR(nullptr);
    c->GB->SCENE = NEWGEAR(nullptr);
    STORESATT(c->GB->TRIG, "START");
    c->SOURCE = NEWGEAR(nullptr);
    CREATEFROZENLOCATION(c->MAPS)->NAME = "x";
    GAMEBOARD* watched = c->GB;
    // The address of the local pointer is registered, so disposing of the board sets it to null.
    ATTACH_SMARTPOINTER("Watched_Board: GameBoardPtr", &watched);
    DISPOSECAMPAIGN(c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(watched, nullptr);
    // Must happen before the local goes out of scope, or the registry would keep a dangling
    // address.
    DETACH_SMARTPOINTER(&watched);
}

} // namespace
} // namespace zk
