/*
 * Runs byte strings through the multi-byte text functions and compares character length, lead and
 * trail class, display width, first and last character, and the cut for a given width. Calls
 * without an encoding argument take it from the global SENC, so the tests set SENC before such
 * calls and the fixture resets it after each test.
 */
#include "core/mbcs.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

class MbcsTest : public ::testing::Test {
  protected:
    // SENC outlives the fixture object; without this reset the encoding of a table's last row
    // would still be set when the next test starts.
    void TearDown() override { SENC = ENC_UNKNOWN; }
};

TEST_F(MbcsTest, LengthOfEveryByteInEveryEncoding) {
    struct Case {
        ENC_TYPE enc;
        // Held as int so that a failure message prints a number; a uint8_t would be streamed as a
        // character.
        int byte;
        int16_t length;
        bool lead;
        bool trail;
    };
    // Length and class are separate answers: EUCKR 0x8E is a lead byte yet has length 0, while
    // UTF8 0x80, only a trail byte, has length 1. In SJIS 'A' can be a trail byte and gets 1, but
    // '1' cannot and gets 0.
    const Case cases[] = {
        {EUCJP, 0xB4, 2, true, true},         {EUCJP, 0x8E, 2, true, false},
        {EUCJP, 0x8F, 3, true, false},        {EUCJP, 0xA0, 0, false, false},
        {EUCJP, 0xFF, 0, false, false},       {EUCJP, 'A', 0, false, false},
        {EUCKR, 0x8E, 0, true, false},        {EUCKR, 0x8F, 0, true, false},
        {EUCKR, 0xB0, 2, true, true},         {EUCCN, 0x8E, 0, true, false},
        {EUCTW, 0x8E, 4, true, false},        {EUCTW, 0x8F, 0, true, false},
        {EUCTW, 0xC4, 2, true, true},         {UTF8, 0xC3, 2, true, false},
        {UTF8, 0xE6, 3, true, false},         {UTF8, 0xF0, 4, true, false},
        {UTF8, 0xF7, 4, true, false},         {UTF8, 0xF8, 0, false, false},
        {UTF8, 0x80, 1, false, true},         {UTF8, 0xBF, 1, false, true},
        {UTF8, 'a', 0, false, false},         {SJIS, 0x82, 2, true, true},
        {SJIS, 0xE0, 2, true, true},          {SJIS, 0xF0, 1, false, true},
        {SJIS, 'A', 1, false, true},          {SJIS, '@', 1, false, true},
        {SJIS, '1', 0, false, false},         {SJIS, 0xB1, 1, false, true},
        {SJIS, 0x7F, 0, false, false},        {SJIS, 0xFD, 0, false, false},
        {CP932, 0xF0, 2, true, true},         {CP932, 0xFC, 2, true, true},
        {CP932, 0xFD, 0, false, false},       {SINGLEBYTE, 0xE6, 0, false, false},
        {ENC_UNKNOWN, 0x82, 0, false, false},
    };
    for (const auto& c : cases) {
        const uint8_t b = static_cast<uint8_t>(c.byte);
        EXPECT_EQ(LENGTHMBCHAR(b, c.enc), c.length) << int(c.enc) << " " << c.byte;
        EXPECT_EQ(ISMBCHARLEADBYTE(b, c.enc), c.lead) << int(c.enc) << " " << c.byte;
        EXPECT_EQ(ISMBCHARTRAILBYTE(b, c.enc), c.trail) << int(c.enc) << " " << c.byte;
        SENC = c.enc;
        EXPECT_EQ(LENGTHMBCHAR(b), c.length);
        EXPECT_EQ(ISMBCHARLEADBYTE(b), c.lead);
    }
}

TEST_F(MbcsTest, BidiLengthMakesEveryHighByteAUnit) {
    // The plain length of a high SINGLEBYTE byte or of EUCKR 0x8E is 0; here both become 1, while
    // 'a' stays 0 and a UTF8 lead byte keeps its 3.
    EXPECT_EQ(LENGTHMBCHAR_BIDIRTL(0xE9, SINGLEBYTE), 1);
    EXPECT_EQ(LENGTHMBCHAR_BIDIRTL('a', SINGLEBYTE), 0);
    EXPECT_EQ(LENGTHMBCHAR_BIDIRTL(0x8E, EUCKR), 1);
    EXPECT_EQ(LENGTHMBCHAR_BIDIRTL(0xE6, UTF8), 3);
}

TEST_F(MbcsTest, DisplayWidth) {
    struct Case {
        ENC_TYPE enc;
        std::string text;
        int16_t width;
    };
    // A unit of non-zero length takes two columns and other bytes take one, so a letter plus a
    // three-byte character is 1 + 2 = 3. A character cut short still counts 2. SJIS "AB" gives 4
    // because each letter has length 1, while the digits in "12" have length 0 and give 2.
    const Case cases[] = {
        {UTF8, "a\xE6\xBC\xA2", 3},
        {UTF8, "\x80", 2},
        {UTF8, "a\xE6\xBC", 3}, // cut mid-character
        {UTF8, "\xF0", 2},
        {UTF8, "", 0},
        {SJIS, "12", 2},
        {SJIS, "AB", 4},
        {SJIS, "\x82\xA0x", 4},
        {EUCKR, "\x8E\x8E", 2}, // zero-length lead bytes step one byte each
        {EUCJP, "\x8F\xB0\xA1z", 3},
        {SINGLEBYTE, "\xE6\xBC\xA2", 3},
    };
    for (const auto& c : cases) {
        SENC = c.enc;
        EXPECT_EQ(WIDTHMBCHARSTR(c.text), c.width) << int(c.enc) << " " << c.text;
    }
}

TEST_F(MbcsTest, HeadAndTailCharacters) {
    struct Case {
        ENC_TYPE enc;
        std::string text, head, tail;
    };
    const Case cases[] = {
        {UTF8, "", "", ""},
        {UTF8, "ab", "a", "b"},
        {UTF8, "\xE6\xBC\xA2x\xE3\x81\x82", "\xE6\xBC\xA2", "\xE3\x81\x82"},
        {UTF8, "x\xE6\xBC", "x", "\xE6\xBC"}, // last character cut short
        {UTF8, "\xE6", "\xE6", "\xE6"},
        {UTF8, "a\x80", "a", "\x80"},
        {SJIS, "\x82\xA0\x82", "\x82\xA0", "\x82"},
        {EUCKR, "a\x8E", "a", "\x8E"},
        {SINGLEBYTE, "\xE6\xBC", "\xE6", "\xBC"},
    };
    for (const auto& c : cases) {
        SENC = c.enc;
        EXPECT_EQ(HEADMBCHAR(c.text), c.head) << c.text;
        EXPECT_EQ(TAILMBCHAR(c.text), c.tail) << c.text;
        EXPECT_EQ(TAILMBCHAR(c.text, c.enc), c.tail) << c.text;
    }
    // The explicit argument must win over SENC: read as SINGLEBYTE, the tail would be the last
    // byte alone.
    SENC = SINGLEBYTE;
    EXPECT_EQ(TAILMBCHAR("\xE6\xBC\xA2", UTF8), "\xE6\xBC\xA2");
}

TEST_F(MbcsTest, TrimmedLengthNeverSplitsACharacter) {
    struct Case {
        ENC_TYPE enc;
        std::string text;
        int16_t width;
        int16_t bytes;
    };
    // Nine bytes and six columns. At width 5 two characters use 4 columns and the third would need
    // 6, so 6 bytes remain; with "ab" in front, width 4 leaves room for one, giving 2 + 3 = 5
    // bytes.
    const std::string three = "\xE6\xBC\xA2\xE6\xBC\xA2\xE6\xBC\xA2";
    const Case cases[] = {
        {UTF8, three, 5, 6},        {UTF8, three, 6, 9},      {UTF8, three, 1, 0},
        {UTF8, three, 0, 0},        {UTF8, three, -4, 0},     {UTF8, "ab" + three, 3, 2},
        {UTF8, "ab" + three, 4, 5}, {UTF8, "\xE6\xBC", 2, 2}, {UTF8, "abc", 10, 3},
        {SJIS, "AB12", 3, 1},
    };
    for (const auto& c : cases) {
        SENC = c.enc;
        EXPECT_EQ(MBCHARTRIMEDLENGTH(c.text, c.width), c.bytes) << c.text << " " << c.width;
    }
}

} // namespace
} // namespace zk
