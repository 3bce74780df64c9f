/*
 * Checks that the line reader splits text held in memory at LF or CR LF, and that whole files,
 * plain or gzip, are read into a string with their line ends unchanged.
 */
#include "core/textio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace zk {
namespace {

TEST(TextReader, LineEnds) {
    // A line end closes a line and does not open another: "\n" gives one empty line, "a\nb\n" two,
    // and empty text none.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        TextReader r(c.text);
        std::vector<std::string> got;
        std::string l;
        while (r.next(l))
            got.push_back(l);
        EXPECT_EQ(got, c.lines);
        EXPECT_TRUE(r.at_end());
        // After the last line the number equals the count of lines read.
        EXPECT_EQ(r.line_number(), c.lines.size());
    }
}

TEST(TextFiles, ReadsPlainAndGzip) {
    // mkstemp writes the final name over the six X, so this has to be a writable array.
    char plain[] = "/tmp/zk_textio_plainXXXXXX";
    int fd = mkstemp(plain);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "one\r\ntwo\r\n", 10), 10);
    close(fd);
    std::string out;
    EXPECT_TRUE(read_text_file(plain, out));
    EXPECT_EQ(out, "one\r\ntwo\r\n");

    std::string gz = std::string(plain) + ".gz";
    gzFile f = gzopen(gz.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    gzputs(f, "packed\r\n");
    gzclose(f);
    // The result replaces what the string held from the first file.
    EXPECT_TRUE(read_text_file(gz, out));
    EXPECT_EQ(out, "packed\r\n");
    std::remove(plain);
    std::remove(gz.c_str());
    EXPECT_FALSE(read_text_file("/nonexistent/zk/file.txt", out));
}

} // namespace
} // namespace zk
