/*
 * Saves through the safe writer into temporary folders, then checks two things: the bytes under
 * the target name and the number of entries in the folder, where one entry too many means a
 * temporary was left behind. Successful saves come first, then failed and abandoned ones, which
 * must leave the old file as it was. Tests of failed saves also collect the reported lines and
 * expect one per failure. The last test leaves a real temporary behind in a child process and
 * checks that the clean-up chooses by name, age and kind of entry.
 */
#include "core/safe_write.h"
#include "files_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace zk {
namespace {

using test::read_bytes;
using test::ReportedLines;
using test::TempFolder;
using test::write_bytes;

// Hidden names are counted too, so a temporary that starts with a dot shows up here; "." and ".."
// are not, and subfolders are not entered.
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
    // The writer is still alive when the results are checked, so commit() itself has to put the
    // new file in place, not the destructor.
    SafeWriter w(tmp / "save.txt");
    w.write_line("first");
    w.write(std::string(200000, 'x')); // past the internal buffer
    EXPECT_TRUE(w.good());
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(read_bytes(tmp / "save.txt"), "first\r\n" + std::string(200000, 'x'));
    struct stat st;
    ASSERT_EQ(::stat((tmp / "save.txt").c_str(), &st), 0);
    // The mask drops the file type bits. 0640 was set with chmod, which the umask does not alter,
    // so the expected value is exact.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries_in(tmp.path), 1u); // no temporary left behind
}

TEST(SafeWrite, TargetNamesOfTheLongestAllowedLength) {
    TempFolder tmp;
    // 251 + 4 = 255 bytes, the longest single name usual on Linux file systems. A temporary that
    // put a dot before the whole name and ".tmp-" with six characters after it would need 267
    // bytes and could not be created.
    const std::string name = std::string(251, 'n') + ".txt";
    ASSERT_TRUE(safe_write_file(tmp / name, "long"));
    EXPECT_EQ(read_bytes(tmp / name), "long");
    EXPECT_EQ(entries_in(tmp.path), 1u);
}

TEST(SafeWrite, CreatesAMissingFileRelativeToTheWorkingFolder) {
    TempFolder tmp;
    test::WorkingFolder cwd(tmp.path);
    // The name has no folder part, so the temporary has to go into the working folder, which is
    // the one counted below.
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
        // Made anew for each case, so the count of one belongs to that case alone.
        ReportedLines reports;
        EXPECT_FALSE(safe_write_file(c.path, "new contents")) << c.what;
        ASSERT_EQ(reports.lines.size(), 1u) << c.what;
        EXPECT_NE(reports.lines[0].find("Can not write file"), std::string::npos) << c.what;
    }
    EXPECT_EQ(read_bytes(tmp / "file"), "not a folder");
    EXPECT_EQ(read_bytes(tmp / "target/inside"), "keep");
    // The two entries are "file" and "target": neither a temporary nor the folder "missing" may
    // have been made.
    EXPECT_EQ(entries_in(tmp.path), 2u);
    EXPECT_EQ(entries_in(tmp / "target"), 1u);
}

TEST(SafeWrite, WriteErrorMidwayKeepsTheOldFile) {
    // A file-size limit makes the writes themselves fail, as a full disk would.
    TempFolder tmp;
    write_bytes(tmp / "save.txt", "old contents");
    rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the writer can handle. Handler and limit hold for the whole
    // process, so both are put back after the save.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // privileges.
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
        // Leaving the block without commit() runs the destructor, which has to drop the temporary
        // and leave the target alone.
        SafeWriter w(tmp / "save.txt");
        w.write("half");
    }
    EXPECT_EQ(read_bytes(tmp / "save.txt"), "old");
    EXPECT_EQ(entries_in(tmp.path), 1u);
}

// The temporaries of saves that a crash interrupted are removed at the next start; a
// newer one (a save running in another program) and every other file stay.
TEST(SafeWrite, StaleTemporariesAreRemovedAndNothingElse) {
    TempFolder tmp;
    write_bytes(tmp / "ZKUTeam.txt", "the unit");
    // A real leftover: the writer's process ends in the middle of the save.
    if (pid_t pid = ::fork(); pid == 0) {
        // Allocated and not deleted, and _exit runs no destructors, so the temporary stays in the
        // folder as after a crash.
        auto* w = new SafeWriter(tmp / "ZKUTeam.txt");
        w->write("half a save");
        ::_exit(0);
    } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    // The unit file and the leftover; without this check the clean-up could pass with no real
    // temporary to remove.
    ASSERT_EQ(entries_in(tmp.path), 2u);
    // The first two names have the temporary form and differ in age. The others are all old, so
    // only their names can save them.
    struct Case {
        std::string name;
        bool old, removed;
    } cases[] = {
        {".ZKUAnna.txt.tmp-a1B2c3", true, true},
        {".ZKUBert.txt.tmp-Zz9Yy8", false, false}, // newer than the start
        {".hidden", true, false},
        {"CHAAnna.txt", true, false},
        {".x.tmp-abc", true, false},    // not six characters
        {".x.tmp-ab!d_f", true, false}, // not letters and digits
        {"x.txt.tmp-abcdef", true, false},
    };
    for (const Case& c : cases)
        write_bytes(tmp / c.name, "x");
    ::mkdir((tmp / ".d.tmp-abcdef").c_str(), 0700); // a folder is never ours
    timespec before{};
    ::clock_gettime(CLOCK_REALTIME, &before);
    for (const Case& c : cases) {
        timespec times[2] = {before, before};
        // Sets access and modification time 100 seconds before or after the moment passed to the
        // clean-up, far enough apart for coarse file times.
        times[0].tv_sec = times[1].tv_sec = before.tv_sec + (c.old ? -100 : 100);
        ::utimensat(AT_FDCWD, (tmp / c.name).c_str(), times, 0);
    }
    for (const auto& e : std::filesystem::directory_iterator(tmp.path)) {
        const std::string name = e.path().filename();
        // The end of the leftover's name is not known in advance, so it is found by its beginning;
        // rfind with position 0 tests just that. It is then made old like the others.
        if (name.rfind(".ZKUTeam.txt.tmp-", 0) == 0) {
            EXPECT_TRUE(is_safe_write_temporary(name)) << name;
            timespec times[2] = {before, before};
            times[0].tv_sec = times[1].tv_sec = before.tv_sec - 100;
            ::utimensat(AT_FDCWD, e.path().c_str(), times, 0);
        }
    }
    ReportedLines reports;
    // The old temporary from the table and the child's leftover, with one reported line for each.
    EXPECT_EQ(remove_stale_temporaries(tmp.path, before), 2);
    EXPECT_EQ(reports.lines.size(), 2u);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(tmp / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(tmp / ".d.tmp-abcdef"));
    EXPECT_EQ(read_bytes(tmp / "ZKUTeam.txt"), "the unit");
    // Seven table files less the removed one make 6; the unit file and the folder bring it to 8.
    EXPECT_EQ(entries_in(tmp.path), 8u);
}

} // namespace
} // namespace zk
