/*
 * Tests linked text lists in both directions between memory and disk, and the file listings that
 * are delivered in the same kind of list. Loading drops the first line as a header, which saving
 * writes, so a saved list comes back with the same entries. Lists belong to the caller and are
 * released with DISPOSESATT, while an empty list is just a null pointer. The wildcard matcher is
 * tested alone first and then through listings of real folders.
 */
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/textlist.h"
#include "files_fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zk {
namespace {

using test::read_bytes;
using test::ReportedLines;
using test::TempFolder;
using test::write_bytes;

// Copies the texts in list order; a null list gives an empty vector.
std::vector<std::string> entries(SATT* list) {
    std::vector<std::string> out;
    for (SATT* s = list; s; s = s->NEXT)
        out.push_back(s->INFO);
    return out;
}

// The texts are copied out before the list is released, so callers can compare them without owning
// anything.
std::vector<std::string> load(const std::string& path) {
    SATT* list = LOADSTRINGLIST(path);
    std::vector<std::string> out = entries(list);
    DISPOSESATT(list);
    return out;
}

struct LoadCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> expected;
};

TEST(TextList, LoadsEntriesAfterTheHeader) {
    const std::string s255(255, 'a');
    // The first line is dropped whatever it holds, and empty lines are skipped wherever they
    // stand. One CR before the LF belongs to the line end, so "x\r\r\n" keeps the other one.
    // Entries hold at most 255 bytes and the rest of the line is thrown away: of 256 bytes the
    // final "b" is lost and does not become an entry of its own. The header of 600 bytes is
    // likewise dropped up to its line end.
    const LoadCase cases[] = {
        {"empty file", "", {}},
        {"header only", "header\r\n", {}},
        {"header without line end", "header", {}},
        {"empty second line skipped", "header\r\n\r\nx\r\n", {"x"}},
        {"LF line ends", "h\nfirst\n\nsecond\n", {"first", "second"}},
        {"CR LF line ends", "h\r\nfirst\r\nsecond\r\n", {"first", "second"}},
        {"last line without line end", "h\r\nfirst\r\nlast", {"first", "last"}},
        {"mixed line ends", "h\n\r\nx\r\r\n", {"x\r"}},
        {"inner CR kept", "h\na\rb\n", {"a\rb"}},
        {"300 bytes cut to 255", "h\n" + std::string(300, 'a') + "\nnext\n", {s255, "next"}},
        {"255 bytes and CR LF", "h\r\n" + s255 + "\r\nnext\r\n", {s255, "next"}},
        {"256 bytes and CR LF", "h\r\n" + s255 + "b\r\nnext\r\n", {s255, "next"}},
        {"long header dropped whole", std::string(600, 'h') + "\nx\n", {"x"}},
        {"NUL byte kept", std::string("h\na\0b\n", 6), {std::string("a\0b", 3)}},
    };
    TempFolder tmp;
    for (const LoadCase& c : cases) {
        write_bytes(tmp / "list.txt", c.bytes);
        EXPECT_EQ(load(tmp / "list.txt"), c.expected) << c.what;
    }
}

TEST(TextList, MissingOrUnreadableFileIsAnEmptyListWithoutReport) {
    TempFolder tmp;
    ::mkdir((tmp / "folder.txt").c_str(), 0700);
    ::mkfifo((tmp / "pipe.txt").c_str(), 0600); // must not block the loader
    // A list that cannot be read is a normal case and stays silent, unlike a failed save, which
    // reports one line.
    ReportedLines reports;
    for (const std::string& name :
         {tmp / "none.txt", tmp / "folder.txt", tmp / "pipe.txt", std::string()})
        EXPECT_EQ(LOADSTRINGLIST(name), nullptr) << name;
    EXPECT_TRUE(reports.lines.empty());
}

TEST(TextList, SavesHeaderAndEveryLineWithCrLf) {
    TempFolder tmp;
    SATT* list = nullptr;
    STORESATT(list, "NAME <Grey Heron>");
    STORESATT(list, "plain line");
    // The entry is not unlinked: its place remains, and it is saved as "@". Loading gives that
    // back as an ordinary entry, so the list still has two.
    REMOVESATT(list, list->NEXT); // removed lines are written as stored
    ASSERT_TRUE(SAVESTRINGLIST(tmp / "out.txt", list));
    EXPECT_EQ(read_bytes(tmp / "out.txt"),
              "%%% File saved by SaveStringList %%%\r\nNAME <Grey Heron>\r\n@\r\n");
    EXPECT_EQ(load(tmp / "out.txt"), (std::vector<std::string>{"NAME <Grey Heron>", "@"}));
    DISPOSESATT(list);
}

TEST(TextList, EmptyListSavesOnlyTheHeaderAndLoadsEmpty) {
    TempFolder tmp;
    // Old contents show that saving an empty list really replaces the file and does not skip the
    // write.
    write_bytes(tmp / "out.txt", "old contents\r\nold entry\r\n");
    ASSERT_TRUE(SAVESTRINGLIST(tmp / "out.txt", nullptr));
    EXPECT_EQ(read_bytes(tmp / "out.txt"), "%%% File saved by SaveStringList %%%\r\n");
    EXPECT_EQ(LOADSTRINGLIST(tmp / "out.txt"), nullptr);
}

TEST(TextList, FailedSaveReportsAndReturnsFalse) {
    TempFolder tmp;
    write_bytes(tmp / "file", "x");
    SATT* list = nullptr;
    STORESATT(list, "entry");
    ReportedLines reports;
    // "file" is no folder, so nothing can be created below it; the report has to name the full
    // path.
    EXPECT_FALSE(SAVESTRINGLIST(tmp / "file/out.txt", list));
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(tmp / "file/out.txt"), std::string::npos);
    DISPOSESATT(list);
}

TEST(FileList, WildcardsIgnoreCase) {
    // A pattern must cover the whole name, so "*.txt" refuses "a.txt.gz". A star takes any number
    // of characters, none included, and "?" exactly one. In "a*b*c" against "aXbYbZc" the first
    // star takes "X" and the second "YbZ"; without the final "c" there is no way to match.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.txt", "a.txt", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.gz", false},
        {"*.txt.gz", "RPGx.TXT.GZ", true},
        {"PLOT*.txt", "plot_a.txt", true},
        {"PLOT*.txt", "xPLOT.txt", false},
        {"cha_?_*.*", "CHA_M_pilot.png", true},
        {"cha_?_*.*", "cha_mm_pilot.png", false},
        {"*", "", true},
        {"?", "", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**", "anything", true},
        {"", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    // A long pattern of stars against a long mismatch stays fast (no exponential search).
    EXPECT_FALSE(wildcard_match(std::string(100, '*') + "b", std::string(255, 'a')));
}

TEST(FileList, ListingIsSortedAndKeepsRawAndShownNames) {
    TempFolder tmp;
    for (const char* name : {"b.txt", "A.TXT", "a.txt", "c.dat", "My%20Unit.txt",
                             "%2E%2E%2Fescape.txt", ".hidden.txt"})
        write_bytes(tmp / name, "");
    ::mkdir((tmp / "dir.txt").c_str(), 0700);

    // The pattern is in capitals and still finds the names in small letters.
    std::vector<FileName> found = list_files(tmp / "*.TXT");
    std::vector<std::string> raw, shown;
    for (const FileName& f : found) {
        raw.push_back(f.raw);
        shown.push_back(f.shown);
    }
    // The order ignores case, which puts "dir.txt" before "My%20Unit.txt", although "M" comes
    // before "d" in byte order. Folders and hidden files are listed too; only "c.dat" does not
    // match.
    EXPECT_EQ(raw, (std::vector<std::string>{"%2E%2E%2Fescape.txt", ".hidden.txt", "A.TXT", "a.txt",
                                             "b.txt", "dir.txt", "My%20Unit.txt"}));
    // Shown names have their %XX codes decoded, so one of them reads "../escape.txt" and must not
    // be used as a path.
    EXPECT_EQ(shown, (std::vector<std::string>{"../escape.txt", ".hidden.txt", "A.TXT", "a.txt",
                                               "b.txt", "dir.txt", "My Unit.txt"}));
    // Names for opening are the raw ones, which stay inside the folder.
    for (const FileName& f : found)
        EXPECT_TRUE(is_safe_file_name(f.raw)) << f.raw;

    SATT* list = CREATEFILELIST(tmp / "*.dat");
    EXPECT_EQ(entries(list), (std::vector<std::string>{"c.dat"}));
    // New matches go after the existing entries and the whole is not sorted again, so "b.txt"
    // follows "c.dat".
    EXPANDFILELIST(list, tmp / "b*");
    EXPECT_EQ(entries(list), (std::vector<std::string>{"c.dat", "b.txt"}));
    DISPOSESATT(list);
}

TEST(FileList, NoMatchIsNil) {
    TempFolder tmp;
    write_bytes(tmp / "a.txt", "");
    // No match, a missing folder and an empty pattern all give the same null list, so there is
    // nothing to release.
    EXPECT_EQ(CREATEFILELIST(tmp / "*.png"), nullptr);
    EXPECT_EQ(CREATEFILELIST(tmp / "missing/*.txt"), nullptr);
    EXPECT_EQ(CREATEFILELIST(tmp / ""), nullptr);
}

TEST(FileList, PatternWithoutFolderSearchesTheWorkingFolder) {
    TempFolder tmp;
    write_bytes(tmp / "zz_here.txt", "");
    test::WorkingFolder cwd(tmp.path);
    std::vector<FileName> found = list_files("zz_*.txt");
    ASSERT_EQ(found.size(), 1u);
    // The name comes back as it stands in the folder, with no "./" before it.
    EXPECT_EQ(found[0].raw, "zz_here.txt");
}

} // namespace
} // namespace zk
