/*
 * Checks the string helpers that take words and numbers off the front of a text, fill in "#"
 * placeholders, format numbers, compare texts and escape names. The extracting helpers change the
 * string they are given, so their cases look at both the result and what is left over. How bytes
 * group into characters depends on the global SENC, so tests on multibyte text set it before their
 * first call. Many tests run a table of cases and stream the failing input into the message.
 * Results are held to 255 bytes, and several cases sit exactly on that limit.
 */
#include "core/mbcs.h"
#include "core/texutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zk {
namespace {

// Each test chooses its system encoding; the default is the single-byte one.
class TexutilTest : public ::testing::Test {
  protected:
    void SetUp() override { SENC = SINGLEBYTE; }
    // SENC is global, so a test that switched to UTF8 or SJIS must not leave its choice behind for
    // whatever runs next.
    void TearDown() override { SENC = ENC_UNKNOWN; }
};

// The lead byte E6 announces two more bytes, so substr(0, 2) of this string gives a character cut
// short, which several tests use as broken input.
const std::string kKanji = "\xE6\xBC\xA2"; // a three-byte UTF-8 character
const std::string kKana = "\xE3\x81\x82";  // another one
const std::string kEucKanji = "\xB4\xC1";  // a two-byte EUC-JP character

TEST_F(TexutilTest, DeleteWhitespaceCountsAndEmpties) {
    struct Case {
        std::string in;
        int16_t count;
        std::string out;
    };
    // Tabs and blanks count alike, and trailing blanks are left alone. A text of nothing but
    // blanks is emptied yet counts one less than its length: three blanks give 2 and a single
    // blank gives 0.
    const Case cases[] = {
        {" a", 1, "a"}, {"   ", 2, ""},     {" ", 0, ""},
        {"", 0, ""},    {"\t\t x", 3, "x"}, {"x ", 0, "x "},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(DELETEWHITESPACE(s), c.count) << '"' << c.in << '"';
        EXPECT_EQ(s, c.out) << '"' << c.in << '"';
    }
}

TEST_F(TexutilTest, ExtractWordThenValue) {
    // Leading blanks are dropped, but the blanks after the word stay on the string. EXTRACTVALUE
    // therefore has to skip "  " itself before it reads the 5.
    std::string s = "  MOD  5";
    EXPECT_EQ(EXTRACTWORD(s), "MOD");
    EXPECT_EQ(s, "  5");
    EXPECT_EQ(EXTRACTVALUE(s), 5);
    EXPECT_EQ(s, "");
    EXPECT_EQ(EXTRACTWORD(s), "");
    // A text of blanks holds no word, yet it is still used up, so a loop that runs until the
    // string is empty comes to an end.
    s = " \t ";
    EXPECT_EQ(EXTRACTWORD(s), "");
    EXPECT_EQ(s, "");
}

TEST_F(TexutilTest, ExtractValueReadsOnlyWholeDecimalNumbers) {
    struct Case {
        std::string in;
        int32_t value;
        std::string rest;
    };
    // The whole first word is taken off even when it is no number: "12abc rest" gives 0 and leaves
    // " rest". A value outside 32 bits also gives 0 and is not clamped, while both limits
    // themselves are read. One sign is allowed, and leading zeros do not mean octal, so "007" is
    // 7. A caller cannot tell a bad word from a real 0.
    const Case cases[] = {
        {"12abc rest", 0, " rest"},
        {"abc rest", 0, " rest"},
        {"2147483648 x", 0, " x"},
        {"-2147483649", 0, ""},
        {"99999999999999999999", 0, ""},
        {"", 0, ""},
        {"   ", 0, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", INT32_MIN, ""},
        {"-17\t3", -17, "\t3"},
        {"+8", 8, ""},
        {"+", 0, ""},
        {"-", 0, ""},
        {"+-3", 0, ""},
        {"0x10", 0, ""},
        {"1.5", 0, ""},
        {"007", 7, ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(EXTRACTVALUE(s), c.value) << '"' << c.in << '"';
        EXPECT_EQ(s, c.rest) << '"' << c.in << '"';
    }
}

TEST_F(TexutilTest, ExtractTfWords) {
    // The words go by their first letter, not by a list: "Tuesday" and "yak" count as true. Among
    // the numbers 1 and -1 are true but 2 is not, and an empty text is true as well.
    const std::vector<std::string> yes = {"yes", "Y", "t", "1", "-1", "", "TRUE", "Tuesday", "yak"};
    const std::vector<std::string> no = {"no", "off", "0", "2", "FALSE", "nope", "f", "maybe"};
    for (const auto& w : yes) {
        // The tail shows that the first word alone decides. The empty case has to stay empty,
        // because with the tail added "rest" would become the word under test.
        std::string s = w.empty() ? w : w + " rest";
        EXPECT_TRUE(EXTRACTTF(s)) << w;
        EXPECT_TRUE(EVALUATETF(w)) << w;
    }
    for (const auto& w : no) {
        std::string s = w;
        EXPECT_FALSE(EXTRACTTF(s)) << w;
        EXPECT_FALSE(EVALUATETF(w)) << w;
    }
    const std::string kept = "no more";
    EXPECT_FALSE(EVALUATETF(kept));
    EXPECT_EQ(kept, "no more");
}

// Runs of multibyte characters are words of their own in the word readers.
TEST_F(TexutilTest, ExtractWordKeepsMultibyteRunsWhole) {
    SENC = UTF8;
    struct Case {
        std::string in;
        std::vector<std::string> words;
    };
    // A word ends at a blank and also where plain and multibyte bytes meet, so "abc", two
    // characters and "def" come out as three words. A character cut short still forms a multibyte
    // run of its own. The bytes 80 and 81 cannot start a character, so they are read like plain
    // letters up to the blank.
    const Case cases[] = {
        {"abc" + kKanji + kKana + "def", {"abc", kKanji + kKana, "def"}},
        {kKanji + "x y", {kKanji, "x", "y"}},
        {" " + kKanji + " " + kKana, {kKanji, kKana}},
        {"a" + kKanji.substr(0, 2), {"a", kKanji.substr(0, 2)}}, // cut mid-character
        {kKanji.substr(0, 1), {kKanji.substr(0, 1)}},
        {"\x80\x81 z", {"\x80\x81", "z"}}, // stray trail bytes are plain bytes here
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        std::vector<std::string> words;
        // The guard ends the loop after 20 rounds, so a reader that stops consuming its input
        // fails the comparison below and does not hang the test.
        for (int guard = 0; guard < 20 && !s.empty(); ++guard) {
            std::string w = EXTRACTWORD(s);
            if (!w.empty()) words.push_back(w);
        }
        EXPECT_EQ(words, c.words) << c.in;
    }
}

TEST_F(TexutilTest, ParseAndPrintSplitting) {
    SENC = UTF8;
    struct Step {
        std::string word;
        bool spaced;
        bool i18n;
    };
    struct Case {
        bool eow_contains_space;
        std::string in;
        std::vector<Step> steps;
    };
    // With eow_contains_space false, each multibyte character is a word by itself, unlike in
    // EXTRACTWORD, which keeps a run together. With it true only blanks separate words, so "ab"
    // and both characters stay in one piece, and i18n is false for that mixed word. A character
    // cut short is still flagged as i18n.
    const Case cases[] = {
        {false,
         "ab" + kKanji + kKana + " cd",
         {{"ab", false, false}, {kKanji, false, true}, {kKana, false, true}, {"cd", true, false}}},
        {true,
         "ab" + kKanji + kKana + " cd",
         {{"ab" + kKanji + kKana, false, false}, {"cd", true, false}}},
        {false, "  " + kKanji.substr(0, 2), {{kKanji.substr(0, 2), true, true}}},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        for (const auto& step : c.steps) {
            // Both flags start as the opposite of what is expected, so a call that leaves one of
            // them unset fails the checks.
            bool spaced = !step.spaced, i18n = !step.i18n;
            EXPECT_EQ(EXTRACTWORD_INTERNAL(s, spaced, i18n, c.eow_contains_space), step.word);
            EXPECT_EQ(spaced, step.spaced) << step.word;
            EXPECT_EQ(i18n, step.i18n) << step.word;
        }
        EXPECT_EQ(s, "");
    }
    // No blank stands between the two characters, and still the parse form returns the first one
    // alone. The second stays in s for the print form further down.
    std::string s = kKanji + kKana;
    bool spaced, i18n;
    EXPECT_EQ(EXTRACTWORDFORPARSE(s, spaced, i18n), kKanji);
    std::string two = " ab" + kKanji;
    EXPECT_EQ(EXTRACTWORDFORPARSE(two, spaced), "ab");
    EXPECT_TRUE(spaced);
    EXPECT_EQ(EXTRACTWORDFORPARSE(two, spaced), kKanji);
    EXPECT_FALSE(spaced);
    // This switch is global and the fixture resets only SENC, so the test has to put it back to
    // true itself.
    END_OF_WORD_CONTAINS_WHITESPACE = false;
    EXPECT_EQ(EXTRACTWORDFORPRINT(s, spaced, i18n), kKana);
    END_OF_WORD_CONTAINS_WHITESPACE = true;
}

TEST_F(TexutilTest, DeleteFirstChar) {
    SENC = UTF8;
    struct Case {
        std::string in, out;
    };
    // One whole character goes, however many bytes it has: the three-byte character before "b"
    // leaves "b". A character cut short at the end is removed completely, a stray trail byte
    // counts as one character, and an empty string stays empty.
    const Case cases[] = {
        {"", ""},       {"a", ""}, {"ab", "b"}, {kKanji + "b", "b"}, {kKanji.substr(0, 2), ""},
        {"\x80z", "z"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        DELETEFIRSTCHAR(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST_F(TexutilTest, ReplaceHashForms) {
    struct Case {
        std::string msg, s1, s2, s3, s4, out;
    };
    // The numbers 1 to 4 are placeholders; "#0", "#5" and a "#" with no digit after it are copied
    // as they are. In "##1" the first "#" is therefore kept and the "#1" behind it is filled,
    // giving "#x". The last case holds a zero byte in front of its "x": the replacement ends at
    // that byte, so nothing is inserted.
    const Case cases[] = {
        {"#1 hits #2 for #3", "Ann", "Bob", "", "", "Ann hits Bob for "},
        {"#2#1", "a", "b", "", "", "ba"},
        {"100# done #", "x", "", "", "", "100# done #"},
        {"##1", "x", "", "", "", "#x"},
        {"#5 #0 #", "x", "y", "z", "w", "#5 #0 #"},
        {"#1", "", "", "", "", ""}, // an empty replacement leaves nothing behind
        {"[#1|#2]", "", "b", "", "", "[|b]"},
        {"#4#3", "", "", "three", "four", "fourthree"},
        {"#1#1", "#2", "no", "", "", "#2#2"}, // replacements are not scanned again
        {"a#1b", std::string("\0x", 2), "", "", "", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(REPLACEHASH(c.msg, c.s1, c.s2, c.s3, c.s4), c.out) << c.msg;
    // The shorter forms fill only the numbers they are given.
    EXPECT_EQ(REPLACEHASH("#1 #2 #3 #4", "a", "b", "c"), "a b c #4");
    EXPECT_EQ(REPLACEHASH("#1 #2 #3 #4", "a", "b"), "a b #3 #4");
    // A replacement given as empty is not the same as one left out: the first three placeholders
    // vanish and leave their three separating blanks, while "#4" stays.
    EXPECT_EQ(REPLACEHASH("#1 #2 #3 #4", "", "", ""), "   #4");
    // With a single replacement the first bare "#" is replaced and digits mean nothing: in "#1 and
    // #" the "1" survives behind the 5, and the second "#" is not touched.
    EXPECT_EQ(REPLACEHASH("#c", "5"), "5c");
    EXPECT_EQ(REPLACEHASH("#1 and #", "5"), "51 and #");
    EXPECT_EQ(REPLACEHASH("none", "5"), "none");
}

TEST_F(TexutilTest, ReplaceHashKeepsMultibyteCharactersWhole) {
    SENC = SJIS;
    // In Shift_JIS a lead byte swallows the next byte, here a "#".
    const std::string msg = std::string("\x81#1 #1");
    // The first "#" belongs to the character begun by byte 81, so the "1" after it is ordinary
    // text. Only the second "#1" is a placeholder.
    EXPECT_EQ(REPLACEHASH(msg, "x", "", "", ""), std::string("\x81#1 x"));
    SENC = UTF8;
    // The last character lacks its third byte. It has to be copied as far as it goes, without
    // counting on a full character being there.
    const std::string cut = "#1" + kKanji.substr(0, 2);
    EXPECT_EQ(REPLACEHASH(cut, "x", "", "", ""), "x" + kKanji.substr(0, 2));
}

TEST_F(TexutilTest, ResultsAreCutAt255Bytes) {
    const std::string big(200, 'a');
    // The two replacements would make 400 bytes together, so the second one is cut after 55.
    EXPECT_EQ(REPLACEHASH("#1#2", big, big, "", "").size(), 255u);
    EXPECT_EQ(REPLACEHASH("#" + big, big).size(), 255u);
    EXPECT_EQ(WIDESTR(5, 1000).size(), 255u);
    std::string line(300, 'w');
    EXPECT_EQ(EXTRACTWORD(line).size(), 255u);
    // What is left on the string is cut too, not just the returned word: after "x" there remain a
    // blank and 300 letters, 301 bytes, and 255 of them are kept.
    std::string spaced = "x " + std::string(300, 'y');
    EXTRACTWORD(spaced);
    EXPECT_EQ(spaced.size(), 255u);
    // A word of exactly 255 bytes is read as one piece. Its value is out of range and gives 0, and
    // nothing may stay behind on the string.
    std::string exact(255, '7');
    EXPECT_EQ(EXTRACTVALUE(exact), 0);
    EXPECT_EQ(exact, "");
}

TEST_F(TexutilTest, NumberTexts) {
    EXPECT_EQ(BSTR(0), "0");
    EXPECT_EQ(BSTR(-42), "-42");
    // This value has no positive counterpart in 64 bits, so it cannot be formatted by negating it
    // first.
    EXPECT_EQ(BSTR(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(SGNSTR(0), "+0");
    EXPECT_EQ(SGNSTR(5), "+5");
    EXPECT_EQ(SGNSTR(-5), "-5");
    EXPECT_EQ(WIDESTR(7, 2), "07");
    // The width counts digits and the sign comes on top, so -5 at width 3 takes four characters. A
    // number longer than the width is never shortened, and a negative width adds no zeros.
    EXPECT_EQ(WIDESTR(-5, 3), "-005");
    EXPECT_EQ(WIDESTR(123, 2), "123");
    EXPECT_EQ(WIDESTR(INT16_MIN, 6), "-032768");
    EXPECT_EQ(WIDESTR(4, -3), "4");
    EXPECT_EQ(SGN(-9), -1);
    EXPECT_EQ(SGN(0), 0);
    EXPECT_EQ(SGN(INT32_MAX), 1);
}

TEST_F(TexutilTest, CaseBlindTests) {
    EXPECT_TRUE(ASTRINGHASBSTRING("Heavy Laser", "LASER"));
    // An empty text to look for is never found here, whereas HEADMATCHESSTRING below accepts an
    // empty head.
    EXPECT_FALSE(ASTRINGHASBSTRING("Heavy Laser", ""));
    EXPECT_FALSE(ASTRINGHASBSTRING("", "a"));
    EXPECT_TRUE(HEADMATCHESSTRING("sdl_", "SDL_COLORS"));
    EXPECT_TRUE(HEADMATCHESSTRING("", "x"));
    // The head comes first and the full text second. A head longer than the text cannot match,
    // even if the text agrees with its beginning.
    EXPECT_FALSE(HEADMATCHESSTRING("SDL_COLORS_X", "SDL_COLORS"));
    // Every word of the criteria must occur somewhere in the name, in any order and any case.
    // Criteria without a word have nothing to fail on, so they match anything.
    EXPECT_TRUE(PARTMATCHESCRITERIA("Heavy Laser Cannon", "laser  heavy"));
    EXPECT_TRUE(PARTMATCHESCRITERIA("anything", "   "));
    EXPECT_TRUE(PARTMATCHESCRITERIA("anything", ""));
    EXPECT_FALSE(PARTMATCHESCRITERIA("Heavy Laser", "laser missile"));
}

TEST_F(TexutilTest, NumberAfterKey) {
    struct Case {
        std::string a, b;
        int16_t value;
    };
    // The number must be the next thing after the key, which is found in any case; "FOO bar" gives
    // 0. Reading stops at the first character that is no digit, so "12,3" gives 12, where
    // EXTRACTVALUE would reject the whole word. Values too large for 16 bits are clamped to
    // INT16_MAX, and an empty key finds nothing.
    const Case cases[] = {
        {"SPEED 3 FOO 12 BAR", "foo", 12},
        {"FOO -4", "FOO", -4},
        {"x FOO", "foo", 0},
        {"x FOO ", "foo", 0},
        {"FOO bar", "foo", 0},
        {"FOO 12,3", "foo", 12},
        {"FOO -", "foo", 0},
        {"FOO 99999", "foo", INT16_MAX},
        {"nothing", "foo", 0},
        {"FOO 5", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ASTRINGHASBSTRINGNUM(c.a, c.b), c.value) << c.a;
}

TEST_F(TexutilTest, BracketsAndPreamble) {
    EXPECT_EQ(RETRIEVEBRACKETSTRING("Sword (heavy) x"), "heavy");
    // Without a closing bracket the text runs to the end of the string.
    EXPECT_EQ(RETRIEVEBRACKETSTRING("Sword (heavy"), "heavy");
    EXPECT_EQ(RETRIEVEBRACKETSTRING("Sword"), "");
    EXPECT_EQ(RETRIEVEBRACKETSTRING("()"), "");
    EXPECT_EQ(RETRIEVEAPREAMBLE("NAME <Ann>"), "NAME");
    EXPECT_EQ(RETRIEVEAPREAMBLE("<Ann>"), "");
    // The preamble is what stands before "<", without the blank in between. If there is no "<",
    // the result is empty and not the whole text.
    EXPECT_EQ(RETRIEVEAPREAMBLE("NAME"), "");
}

TEST_F(TexutilTest, ByteClasses) {
    for (char c : std::string("!',./:;?@"))
        EXPECT_TRUE(ISPUNCTUATION(c)) << c;
    // The length is given so that the zero byte at the end is tested as well; without it the
    // string would stop before that byte.
    for (char c : std::string("a-#\"(\0", 6))
        EXPECT_FALSE(ISPUNCTUATION(c)) << c;
    int allowed = 0;
    for (int b = 0; b < 256; ++b)
        allowed += TEXTISO646_ALLOWABLECHECK(static_cast<char>(b));
    // ASCII has 95 printable characters, from the blank to "~", and "%", "<" and ">" are taken
    // out. A total of 92 over all 256 byte values therefore also shows that no control or high
    // byte is let through.
    EXPECT_EQ(allowed, 95 - 3);
    EXPECT_FALSE(TEXTISO646_ALLOWABLECHECK('%'));
    EXPECT_FALSE(TEXTISO646_ALLOWABLECHECK('<'));
    EXPECT_FALSE(TEXTISO646_ALLOWABLECHECK('>'));
    EXPECT_TRUE(TEXTISO646_ALLOWABLECHECK(' '));
    EXPECT_TRUE(TEXTISO646_ALLOWABLECHECK('~'));
}

TEST_F(TexutilTest, TextEncodeForms) {
    EXPECT_EQ(TEXTENCODE("My Unit"), "My%20Unit");
    EXPECT_EQ(TEXTENCODE("a/b\\c%"), "a%2Fb%5Cc%25");
    EXPECT_EQ(TEXTENCODE(kKanji), "%E6%BC%A2");
    EXPECT_EQ(TEXTENCODE("(x)-=_."), "(x)-=_.");
    // This form replaces blanks and slashes with "_" and writes no escapes, so the original text
    // cannot be recovered from the result.
    EXPECT_EQ(TEXTENCODE_("My Unit/../x"), "My_Unit_.._x");
    EXPECT_EQ(TEXTENCODE(std::string("\0", 1)), "%00");
}

TEST_F(TexutilTest, TextEncodeDecodeRoundTrip) {
    std::string every_byte;
    // The 84 bytes are the multiples of three from 3 to 252. Even with each one escaped to three
    // bytes the result has at most 252, so it fits the limit and can be decoded in full.
    for (int b = 1; b < 85; ++b)
        every_byte += static_cast<char>(b * 3);
    // The last two names fill the limit exactly: 255 letters that need no escape, and 85 slashes
    // that take three bytes each.
    const std::vector<std::string> names = {
        "",
        "My Unit",
        "..",
        "100% <hero>",
        kKanji + " Ann",
        every_byte,
        std::string(255, 'z'),
        std::string(85, '/'),
    };
    for (const auto& name : names) {
        const std::string encoded = TEXTENCODE(name);
        ASSERT_LE(encoded.size(), 255u);
        EXPECT_EQ(encoded.find_first_not_of(ALLOWABLECHARACTERS + std::string("%")),
                  std::string::npos);
        EXPECT_EQ(TEXTDECODE(encoded), name);
    }
    // A name too long to encode whole is cut before an escape, never inside one.
    const std::string long_name(100, ' ');
    // Each blank becomes "%20", so 100 of them would need 300 bytes. The limit has room for 85
    // escapes, and those decode to 85 blanks.
    const std::string encoded = TEXTENCODE(long_name);
    EXPECT_EQ(encoded.size(), 255u);
    EXPECT_EQ(TEXTDECODE(encoded), std::string(85, ' '));
}

TEST_F(TexutilTest, TextDecodeOfMalformedEscapes) {
    struct Case {
        std::string in, out;
    };
    // A "%" with no hex digit behind it is kept as text, so in "%%41" the first one stays and the
    // second starts the escape for "A". A single digit is enough for an escape: "%4G" gives byte 4
    // followed by "G". Hex digits may be in lower case.
    const Case cases[] = {
        {"%", "%"},     {"a%", "a%"},   {"%4", "\x04"},   {"%4G", "\x04G"},
        {"%G1", "%G1"}, {"%%41", "%A"}, {"%41%42", "AB"}, {"%e6", "\xE6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEXTDECODE(c.in), c.out) << c.in;
}

TEST_F(TexutilTest, QuickCopyIsIndependent) {
    std::string s = "hello";
    auto copy = QUICKPCOPY(s);
    s[0] = 'j';
    EXPECT_STREQ(copy.get(), "hello");
    // The owning pointer is a temporary here; it lives until the comparison is done, so the buffer
    // is still valid when it is read.
    EXPECT_STREQ(QUICKPCOPY("").get(), "");
}

} // namespace
} // namespace zk
