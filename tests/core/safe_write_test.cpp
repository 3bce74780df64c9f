#include "core/safe_write.h"
#include "files_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zk {
namespace {

using test::read_bytes;
using test::ReportedLines;
using test::TempFolder;
using test::write_bytes;

size_t entries_in(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(SafeWrite, ReplacesTheFileAndKeepsItsMode) {
    TempFolder tmp;
    write_bytes(tmp / "save.txt", "old");
    ::chmod((tmp / "save.txt").c_str(), 0640);
    SafeWriter w(tmp / "save.txt");
    w.write_line("first");
    w.write(std::string(200000, 'x')); // past the internal buffer
    EXPECT_TRUE(w.good());
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(read_bytes(tmp / "save.txt"), "first\r\n" + std::string(200000, 'x'));
    struct stat st;
    ASSERT_EQ(::stat((tmp / "save.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries_in(tmp.path), 1u); // no temporary left behind
}

TEST(SafeWrite, TargetNamesOfTheLongestAllowedLength) {
    TempFolder tmp;
    const std::string name = std::string(251, 'n') + ".txt";
    ASSERT_TRUE(safe_write_file(tmp / name, "long"));
    EXPECT_EQ(read_bytes(tmp / name), "long");
    EXPECT_EQ(entries_in(tmp.path), 1u);
}

TEST(SafeWrite, CreatesAMissingFileRelativeToTheWorkingFolder) {
    TempFolder tmp;
    test::WorkingFolder cwd(tmp.path);
    ASSERT_TRUE(safe_write_file("new.txt", "data"));
    EXPECT_EQ(read_bytes("new.txt"), "data");
    EXPECT_EQ(entries_in("."), 1u);
}

TEST(SafeWrite, FailureKeepsTheOldFileRemovesTheTemporaryAndReports) {
    TempFolder tmp;
    write_bytes(tmp / "file", "not a folder");
    ::mkdir((tmp / "target").c_str(), 0700);
    write_bytes(tmp / "target/inside", "keep");
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"parent is a file", tmp / "file/save.txt"},
        {"parent is missing", tmp / "missing/save.txt"},
        {"target is a folder", tmp / "target"},
        {"no file name", tmp / "target/"},
    };
    for (const Case& c : cases) {
        ReportedLines reports;
        EXPECT_FALSE(safe_write_file(c.path, "new contents")) << c.what;
        ASSERT_EQ(reports.lines.size(), 1u) << c.what;
        EXPECT_NE(reports.lines[0].find("Can not write file"), std::string::npos) << c.what;
    }
    EXPECT_EQ(read_bytes(tmp / "file"), "not a folder");
    EXPECT_EQ(read_bytes(tmp / "target/inside"), "keep");
    EXPECT_EQ(entries_in(tmp.path), 2u);
    EXPECT_EQ(entries_in(tmp / "target"), 1u);
}

TEST(SafeWrite, WriteErrorMidwayKeepsTheOldFile) {
    // A file-size limit makes the writes themselves fail, as a full disk would.
    TempFolder tmp;
    write_bytes(tmp / "save.txt", "old contents");
    rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok;
    {
        ReportedLines reports;
        ok = safe_write_file(tmp / "save.txt", std::string(100000, 'n'));
        EXPECT_EQ(reports.lines.size(), 1u);
    }
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(read_bytes(tmp / "save.txt"), "old contents");
    EXPECT_EQ(entries_in(tmp.path), 1u);
}

TEST(SafeWrite, AbandonedWriterLeavesNothing) {
    TempFolder tmp;
    write_bytes(tmp / "save.txt", "old");
    {
        SafeWriter w(tmp / "save.txt");
        w.write("half");
    }
    EXPECT_EQ(read_bytes(tmp / "save.txt"), "old");
    EXPECT_EQ(entries_in(tmp.path), 1u);
}

} // namespace
} // namespace zk
