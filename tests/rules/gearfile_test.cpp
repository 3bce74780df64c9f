/*
 * Checks the text form in which gear trees are saved: the exact lines written, what the reader
 * accepts, and how it reports files that are cut short, nested too deeply or unreadable. Trees are
 * built in code or read from lines, written with WRITECGEARS, read with READCGEARS and written
 * again, and the texts are compared. GearReadReport carries the outcome beside the gears, because
 * a damaged file still yields the part that could be read. Chain owns each list, so the trees are
 * disposed of when a test ends.
 */
#include "rules/gearfile.h"

#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace zk {
namespace {

// Ends every line, the last one included, because the writer does the same and texts are compared
// byte for byte. No lines give an empty text.
std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

std::string write_text(GEAR* chain) {
    TextWriter w;
    WRITECGEARS(w, chain);
    return w.text();
}

// The caller owns the returned list, which may be null, and should put it in a Chain.
GEAR* read_text(const std::string& text, GearReadReport& report) {
    TextReader r(text);
    return READCGEARS(r, report);
}

// A new gear of the given kind with its defaults, as the game makes them.
GEAR* add_gear(GEAR*& chain, GEAR* parent, int g, int s, int v) {
    GEAR* p = ADDGEAR(chain, parent);
    p->G = static_cast<int16_t>(g);
    p->S = static_cast<int16_t>(s);
    p->V = static_cast<int16_t>(v);
    // Comes after G, S and V, since the gear itself is all that INITGEAR has to pick the defaults
    // by.
    INITGEAR(p);
    return p;
}

// Disposes of the whole list at the end of its scope, also when an ASSERT leaves the test early.
// It must not be copied, as both copies would dispose of the same gears.
struct Chain {
    GEAR* list = nullptr;
    ~Chain() { DISPOSEGEAR(list); }
};

// A record opens with 0 followed by G, S and V. The Stats line holds pairs of index and value,
// numeric attributes follow up to -1, and string attributes up to Z. Then come the inventory and
// the components, each a list closed by -1. The five -1 at the end close the pistol's two lists,
// the scout's inventory, the scout's components and the top list.
const std::vector<std::string> kScoutLines = {
    "0 2 0 0 0",
    "Stats 1 10 2 12 3 9 4 11 5 10 6 8 7 10 8 9 ",
    "0 9 2 30",
    "-1",
    "NAME <Scout>",
    "Z",
    "0 4 2 8 0",
    "Stats 2 1 ",
    "-1",
    "NAME <Pistol>",
    "Z",
    "-1",
    "-1",
    "-1",
    "-1",
    "-1",
};

GEAR* build_scout(GEAR*& chain) {
    GEAR* pc = add_gear(chain, nullptr, GG_CHARACTER, 0, 0);
    // The array counts from 0 and STAT from 1, hence the i - 1 below.
    const int stats[] = {10, 12, 9, 11, 10, 8, 10, 9};
    for (int i = 1; i <= 8; ++i)
        pc->STAT[i] = static_cast<int16_t>(stats[i - 1]);
    DISPOSENATT(pc->NA); // the example holds the hunger value alone
    SETNATT(pc->NA, 9, 2, 30);
    SETSATT(pc->SA, "NAME <Scout>");
    GEAR* pistol = add_gear(pc->INVCOM, pc, GG_WEAPON, 2, 8);
    // Differs from the default, so it appears as "2 1" on the Stats line; the range in STAT[1]
    // keeps its default and is left out.
    pistol->STAT[2] = 1;
    SETSATT(pistol->SA, "NAME <Pistol>");
    return pc;
}

// Writer and reader are each held against the fixed lines, so a mistake they share cannot cancel
// out in a round trip.
TEST(GearFile, ExampleIsWrittenAndReadByteForByte) {
    Chain c;
    build_scout(c.list);
    EXPECT_EQ(write_text(c.list), crlf(kScoutLines));

    GearReadReport report;
    Chain back;
    back.list = read_text(crlf(kScoutLines), report);
    EXPECT_TRUE(report.complete());
    ASSERT_NE(back.list, nullptr);
    // Parents are not stored in the text; the reader has to restore them from the nesting.
    EXPECT_EQ(back.list->PARENT, nullptr);
    ASSERT_NE(back.list->INVCOM, nullptr);
    EXPECT_EQ(back.list->INVCOM->PARENT, back.list);
    EXPECT_EQ(back.list->INVCOM->STAT[1], 4); // the pistol's range default came back
    EXPECT_EQ(write_text(back.list), crlf(kScoutLines));
}

TEST(GearFile, ReaderAcceptsLfAndStripsCarriageReturns) {
    std::string lf;
    for (const auto& l : kScoutLines)
        lf += l + "\n";
    GearReadReport report;
    Chain back;
    back.list = read_text(lf, report);
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(GEARSATTVALUE(back.list, "NAME"), "Scout");
    // Whatever line ends came in, CRLF goes out.
    EXPECT_EQ(write_text(back.list), crlf(kScoutLines));
}

TEST(GearFile, EmptyChainIsOneEndLine) {
    EXPECT_EQ(write_text(nullptr), "-1\r\n");
    GearReadReport report;
    EXPECT_EQ(read_text("-1\r\n", report), nullptr);
    EXPECT_TRUE(report.complete());
}

// Left-out values are filled in again from the defaults when read. Changing a default therefore
// also changes what files already saved will load as. The Stats line itself stays, with its
// trailing blank, even when it has no pairs.
TEST(GearFile, StatisticsAtTheirDefaultsAreLeftOut) {
    Chain c;
    add_gear(c.list, nullptr, GG_WEAPON, 3, 10);           // beam gun at its defaults
    GEAR* clip = add_gear(c.list, nullptr, GG_AMMO, 2, 8); // free magazine: one shot
    ASSERT_EQ(clip->STAT[7], 1);
    const std::string text = write_text(c.list);
    EXPECT_EQ(text, crlf({"0 4 3 10 0", "Stats ", "-1", "Z", "-1", "-1", "0 5 2 8 0", "Stats ",
                          "-1", "Z", "-1", "-1", "-1"}));
    GearReadReport report;
    Chain back;
    back.list = read_text(text, report);
    ASSERT_NE(back.list, nullptr);
    EXPECT_EQ(back.list->STAT[1], 7);
    EXPECT_EQ(back.list->STAT[3], 2);
    ASSERT_NE(back.list->NEXT, nullptr);
    EXPECT_EQ(back.list->NEXT->STAT[7], 1);
}

TEST(GearFile, StringAttributes) {
    Chain c;
    GEAR* g = add_gear(c.list, nullptr, GG_SWAG, 0, 1);
    SETSATT(g->SA, "NAME <Box>");
    // Stored in memory but dropped by the writer, which is why four stored attributes come back as
    // three.
    STORESATT(g->SA, "no brackets here");
    // The name, blank and brackets take 7 characters, so 248 of value make a line of exactly 255,
    // which must survive uncut.
    const std::string long_line = "DESC <" + std::string(255 - 7, 'x') + ">";
    ASSERT_EQ(long_line.size(), 255u);
    SETSATT(g->SA, long_line);
    // A line break inside a value would split the record; it is written as a blank.
    STORESATT(g->SA, "NOTE <two\r\nlines\nhere>");
    const std::string text = write_text(c.list);
    EXPECT_EQ(text.find("no brackets"), std::string::npos);
    // Each line-break character turns into its own blank: the CRLF gives two, the single LF one.
    EXPECT_NE(text.find("NOTE <two  lines here>\r\n"), std::string::npos);

    GearReadReport report;
    Chain back;
    back.list = read_text(text, report);
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(NUMSATTS(back.list->SA), 3);
    EXPECT_EQ(GEARSATTVALUE(back.list, "DESC"), std::string(255 - 7, 'x'));
    EXPECT_EQ(GEARSATTVALUE(back.list, "NOTE"), "two  lines here");
}

TEST(GearFile, StrayCarriageReturnInsideALineReadsAsABlank) {
    GearReadReport report;
    Chain back;
    // The third line end is followed by a lone CR right before NAME <a>. One attribute must
    // remain, with the value b.
    back.list = read_text(
        "0 12 0 1 0\r\nStats \r\n-1\r\n\rNAME <a>\r\nNAME <b>\r\nZ\r\n-1\r\n-1\r\n-1\r\n", report);
    ASSERT_NE(back.list, nullptr);
    EXPECT_EQ(NUMSATTS(back.list->SA), 1);
    EXPECT_EQ(GEARSATTVALUE(back.list, "NAME"), "b");
}

TEST(GearFile, SavedThroughTheSafeWriter) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir_template[] = "/tmp/zk-gearfile-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    Chain c;
    build_scout(c.list);
    ASSERT_TRUE(save_gear_file(dir + "/unit.txt", c.list));
    GearReadReport report;
    Chain back;
    back.list = load_gear_file(dir + "/unit.txt", report);
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(write_text(back.list), crlf(kScoutLines));

    // The directory does not exist, so saving reports failure. Loading from there gives a null
    // list and sets unreadable, even though the report was used for a good load before.
    EXPECT_FALSE(save_gear_file(dir + "/missing/unit.txt", c.list));
    Chain none;
    none.list = load_gear_file(dir + "/missing/unit.txt", report);
    EXPECT_TRUE(report.unreadable);
    EXPECT_EQ(none.list, nullptr);
    // The file has to go first, because rmdir removes only empty directories.
    std::remove((dir + "/unit.txt").c_str());
    rmdir(dir.c_str());
}

TEST(GearFile, RemovedAttributesAndDisposedGearsAreNotWritten) {
    Chain c;
    GEAR* keep = add_gear(c.list, nullptr, GG_SWAG, 0, 1);
    SETNATT(keep->NA, 4, 2, 500);
    SETNATT(keep->NA, 7, 0, 3);
    REMOVENATT(keep->NA, FINDNATT(keep->NA, 7, 0));
    SETSATT(keep->SA, "NAME <Kept>");
    SETSATT(keep->SA, "GONE <x>");
    REMOVESATT(keep->SA, FINDSATT(keep->SA, "GONE"));
    GEAR* dead = add_gear(c.list, nullptr, GG_SWAG, 0, 1);
    add_gear(dead->SUBCOM, dead, GG_SWAG, 0, 2);
    // The marked gear is still linked into the chain. The writer has to skip it together with its
    // component, so only the kept gear's lines are expected.
    MARK_GG_DISPOSEGEAR(dead);
    EXPECT_EQ(write_text(c.list), crlf({"0 12 0 1 0", "Stats ", "0 4 2 500", "-1", "NAME <Kept>",
                                        "Z", "-1", "-1", "-1"}));
}

TEST(GearFile, ReadNamesEnterTheUsedNamesRegistry) {
    // The registry is shared by the whole program. It is purged before the read so that an earlier
    // name cannot satisfy the check, and afterwards so that this one does not leak into other
    // tests. The lookup ignores case.
    PURGE_CHECK_DUPLICATENAMES();
    GearReadReport report;
    Chain back;
    back.list = read_text(
        crlf({"0 2 0 0 0", "Stats ", "-1", "name_i18n <Vela Korr>", "Z", "-1", "-1", "-1"}),
        report);
    EXPECT_TRUE(CHECK_DUPLICATENAMES("vela korr"));
    PURGE_CHECK_DUPLICATENAMES();
}

// Line tables: a file, what the reader makes of it, and how it ended.
struct ReadCase {
    const char* what;
    std::vector<std::string> lines;
    // Gears expected in the top list, counting those kept from a file that ended too early.
    int top_gears;
    bool truncated;
};

class GearFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GearFileRead, Cases) {
    const ReadCase& rc = GetParam();
    GearReadReport report;
    Chain back;
    back.list = read_text(crlf(rc.lines), report);
    EXPECT_EQ(NUMSIBLINGGEARS(back.list), rc.top_gears) << rc.what;
    EXPECT_EQ(report.truncated, rc.truncated) << rc.what;
    EXPECT_FALSE(report.too_deep);
}

// A file that stops early still yields the gear it had begun, with truncated set. Lines that do
// not open a record are passed over until one does, including a number too large for 32 bits. An
// empty line closes the list like -1, so the record after it is not read and nothing counts as
// truncated.
INSTANTIATE_TEST_SUITE_P(
    Lines, GearFileRead,
    ::testing::Values(
        ReadCase{"ends after Z", {"0 12 0 1 0", "Stats ", "-1", "NAME <A>", "Z"}, 1, true},
        ReadCase{"ends in the attributes", {"0 12 0 1 0", "Stats ", "0 4 2 5"}, 1, true},
        ReadCase{
            "ends before the list end", {"0 12 0 1 0", "Stats ", "-1", "Z", "-1", "-1"}, 1, true},
        ReadCase{"empty file", {}, 0, true},
        ReadCase{"words are not record openers",
                 {"Stats 1 5", "Z", "NAME <ghost>", "x1", "0 12 0 1 0", "Stats ", "-1", "Z", "-1",
                  "-1", "-1"},
                 1,
                 false},
        ReadCase{"other numbers are skipped",
                 {"7 1 1", "99999999999", "0 12 0 1 0", "Stats ", "-1", "Z", "-1", "-1", "-1"},
                 1,
                 false},
        ReadCase{"an empty line ends the list", {"", "0 12 0 1 0"}, 0, false}));

// The stray line must neither end the block nor be stored as an attribute with numbers 0 and 0;
// the real attribute after it still has to arrive.
TEST(GearFile, TextLinesInNumericBlockAreNotAttributes) {
    GearReadReport report;
    Chain back;
    back.list = read_text(
        crlf({"0 12 0 1 0", "Stats ", "junk 4 5", "0 4 2 7", "-1", "Z", "-1", "-1", "-1"}), report);
    ASSERT_NE(back.list, nullptr);
    EXPECT_EQ(NATTVALUE(back.list, 4, 2), 7);
    EXPECT_EQ(FINDNATT(back.list->NA, 0, 0), nullptr);
}

// The reader must take nothing past the closing -1, as a caller may keep other fields in the same
// text and go on with the same TextReader.
TEST(GearFile, LinesAfterTheListAreLeftForTheCaller) {
    TextReader r(crlf({"0 12 0 1 0", "Stats ", "-1", "Z", "-1", "-1", "-1", "NEXTFIELD 3"}));
    GearReadReport report;
    Chain back;
    back.list = READCGEARS(r, report);
    EXPECT_TRUE(report.complete());
    std::string line;
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ(line, "NEXTFIELD 3");
}

// Makes a chain of gears, each the only component of the one before. A depth of 2 gives 2 * 5
// lines of records, one -1 for the innermost components and 2 more for the lists around them, 13
// lines in all.
std::string nested_file(int depth) {
    std::vector<std::string> lines;
    for (int i = 0; i < depth; ++i)
        for (const char* l : {"0 12 0 1 0", "Stats ", "-1", "Z", "-1"}) // record, empty inventory
            lines.push_back(l);
    lines.push_back("-1"); // the innermost record's components
    for (int i = 0; i < depth; ++i)
        lines.push_back("-1"); // each list, from the innermost out
    return crlf(lines);
}

TEST(GearFile, NestingDepthIsLimited) {
    // Tries the last depth allowed, the first one refused and one far beyond, where recursion
    // without a limit could exhaust the stack. Even a refused file keeps the gears above the
    // limit.
    for (int depth : {MAX_GEAR_FILE_DEPTH, MAX_GEAR_FILE_DEPTH + 1, 100000}) {
        GearReadReport report;
        Chain back;
        back.list = read_text(nested_file(depth), report);
        EXPECT_EQ(report.too_deep, depth > MAX_GEAR_FILE_DEPTH) << depth;
        EXPECT_EQ(report.complete(), depth <= MAX_GEAR_FILE_DEPTH) << depth;
        ASSERT_NE(back.list, nullptr);
    }
    GearReadReport report;
    Chain back;
    // The deepest file allowed must also be written back unchanged, so the writer has to reach the
    // same depth as the reader.
    back.list = read_text(nested_file(MAX_GEAR_FILE_DEPTH), report);
    EXPECT_EQ(write_text(back.list), nested_file(MAX_GEAR_FILE_DEPTH));
}

// A tree holding every kind of gear, each with attributes and changed statistics.
GEAR* build_every_kind(GEAR*& chain) {
    GEAR* root = add_gear(chain, nullptr, GG_UNIT, 0, 0);
    SETSATT(root->SA, "NAME <Everything>");
    GEAR* holder = root;
    // Odd kinds go into the inventory and even ones among the components. Adding 20 keeps the
    // remainders from going negative for kinds numbered below 0, which matters most for the STAT
    // index. For g = 2 this gives S 2, V 14 and STAT[7] = -14.
    for (int g = GG_STORY; g <= GG_WEAPONADDON; ++g) {
        GEAR* p =
            add_gear((g % 2) ? holder->INVCOM : holder->SUBCOM, holder, g, (g + 20) % 4, g + 12);
        p->STAT[(g + 20) % 8 + 1] = static_cast<int16_t>(-g * 7);
        SETNATT(p->NA, 4, static_cast<int16_t>(g), 100000 * g);
        SETSATT(p->SA, "NAME <Kind " + std::to_string(g) + ">");
        SETSATT(p->SA, "TYPE <A B>");
        add_gear(p->INVCOM, p, GG_SWAG, 1, 1);
        // Kinds after a multiple of 5 hang below it, so the tree gets deeper as the loop goes on.
        if (g % 5 == 0) holder = p; // some depth as well as breadth
    }
    return root;
}

// Compares texts and not trees, so a value that the writer leaves out would go unnoticed here.
TEST(GearFile, RoundTripOverEveryKindIsAFixedPoint) {
    Chain c;
    build_every_kind(c.list);
    const std::string first = write_text(c.list);
    GearReadReport report;
    Chain back;
    back.list = read_text(first, report);
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(write_text(back.list), first);
}

// Damaged copies of a real save: cut at every byte, doubled, and corrupted byte by byte.
// None may crash or read past its text; a cut copy is always reported.
TEST(GearFile, DamagedCopiesOfASavedTree) {
    Chain c;
    build_scout(c.list);
    build_every_kind(c.list);
    const std::string saved = write_text(c.list);
    const std::string end = "-1\r\n";
    // Stops short of the last end line, since a text cut right after that -1 already holds the
    // whole list.
    for (size_t cut = 0; cut + end.size() < saved.size(); ++cut) {
        GearReadReport report;
        Chain back;
        back.list = read_text(saved.substr(0, cut), report);
        EXPECT_FALSE(report.complete()) << cut;
    }

    {
        // Two saves in one text, read through one reader: the second call has to start exactly
        // where the first one stopped.
        TextReader r(saved + saved);
        GearReadReport report;
        Chain first, second;
        first.list = READCGEARS(r, report);
        EXPECT_TRUE(report.complete());
        second.list = READCGEARS(r, report);
        EXPECT_TRUE(report.complete());
        EXPECT_EQ(write_text(first.list), saved);
        EXPECT_EQ(write_text(second.list), saved);
    }

    const char noise[] = {'\0', '\n', '\r', '<', '-', '9', ' ', 'Z', '\xff'};
    for (size_t pos = 0; pos < saved.size(); pos += 3) {
        std::string bad = saved;
        bad[pos] = noise[pos % sizeof noise];
        GearReadReport report;
        Chain back;
        // This report is not checked, because some changed bytes still leave a complete file and
        // others do not. What counts is that the result, once written, reads back complete and
        // unchanged.
        back.list = read_text(bad, report);
        // Whatever was made of it must itself save and load cleanly.
        const std::string again = write_text(back.list);
        GearReadReport report2;
        Chain back2;
        back2.list = read_text(again, report2);
        EXPECT_TRUE(report2.complete()) << pos;
        EXPECT_EQ(write_text(back2.list), again) << pos;
    }
}

} // namespace
} // namespace zk
