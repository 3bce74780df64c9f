/*
 * Tests how text moves between the system encoding, the terminal encoding and UTF-16, from
 * choosing the encodings to editing a line typed at the console. Encoding names are parsed into
 * the globals SENC, TENC and their charset strings, the converters are opened from those globals,
 * and only then do the CONV_ functions give any output. The fixtures close the converters, clear
 * those globals and put the environment back, because the state belongs to the whole process. Bidi
 * strings and settings lie outside that clean-up, so the tests that set them clear them too.
 */
#include "core/buildinfo.h"
#include "core/encoding.h"
#include "core/gears.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/texutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <langinfo.h>
#include <optional>
#include <string>
#include <vector>

namespace zk {
namespace {

// This and the next two constants hold one and the same text in three encodings, so an edit to one
// needs the same edit in the others. The ASCII tail checks that single bytes pass through beside
// the multibyte ones.
const std::string kUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82"
                          "\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x80\x81\xEF\xBC\xA1\xEF\xBC\xA2\xEF"
                          "\xBC\xA3 ok";
const std::string kEucJp =
    "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\xA1\xA2\xA3\xC1\xA3\xC2"
    "\xA3\xC3 ok";
const std::string kSjis = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x81"
                          "\x41\x82\x60\x82\x61\x82\x62 ok";

// Opens the converters between two named encodings, as start-up does after choosing them.
void use_encodings(const std::string& system, const std::string& terminal) {
    // PARSE_ENCTYPE returns the kind and writes the charset name into its second argument. Both
    // must be set before opening, which takes no arguments and works from the globals.
    SENC = PARSE_ENCTYPE(system, SYSTEM_CHARSET);
    TENC = PARSE_ENCTYPE(terminal, TERMINAL_CHARSET);
    // A failed ASSERT leaves only this helper, so the calling test goes on and its own checks fail
    // as well.
    ASSERT_TRUE(open_terminal_converters()) << system << " " << terminal;
    ASSERT_TRUE(open_unicode_converters()) << system;
}

std::string to_terminal(const std::string& s, size_t room = 256) {
    // Filling with 'X' makes the terminator checks mean something: a zero found at n must have
    // been written by the call.
    std::vector<char> buffer(room, 'X');
    const uint16_t n = CONV_TOTENC(s.data(), s.size(), buffer.data(), buffer.size());
    // Output for the terminal ends in two zero bytes, so at most room - 2 bytes are text.
    // from_terminal needs a single zero and checks for just that.
    if (room >= 2) {
        EXPECT_EQ(buffer[n], '\0');
        EXPECT_EQ(buffer[n + 1], '\0');
    }
    return std::string(buffer.data(), n);
}

std::string from_terminal(const std::string& s, size_t room = 256) {
    std::vector<char> buffer(room, 'X');
    const uint16_t n = CONV_FROMTENC(s.data(), s.size(), buffer.data(), buffer.size());
    if (room >= 1) {
        EXPECT_EQ(buffer[n], '\0');
    }
    return std::string(buffer.data(), n);
}

class EncodingTest : public ::testing::Test {
  protected:
    // Converters left open would let a later test convert with the encodings of an earlier one.
    void TearDown() override {
        close_converters();
        SENC = TENC = ENC_UNKNOWN;
        SYSTEM_CHARSET.clear();
        TERMINAL_CHARSET.clear();
    }
};

TEST_F(EncodingTest, ParseEncodingNames) {
    struct Case {
        std::string name;
        ENC_TYPE kind;
        std::string charset;
    };
    // The charset is what follows the first dot, in capitals, so "a.b.c" gives "B.C". The prefixes
    // MULTIBYTE-, 2BYTE- and SINGLEBYTE- are taken off. An unrecognised name is no error but a
    // single-byte charset of that name, and that includes "UTF8" without its hyphen; an empty name
    // means ISO8859-1.
    const Case cases[] = {
        {"ja_JP.eucJP", EUCJP, "EUCJP"},
        {"EUC-JP", EUCJP, "EUC-JP"},
        {"euc-kr", EUCKR, "EUC-KR"},
        {"zh_CN.eucCN", EUCCN, "EUCCN"},
        {"zh_TW.EUC-TW", EUCTW, "EUC-TW"},
        {"en_US.UTF-8", UTF8, "UTF-8"},
        {"MULTIBYTE-UTF-8", UTF8, "UTF-8"},
        {"UTF8", SINGLEBYTE, "UTF8"},
        {"shift_jis", SJIS, "SHIFT_JIS"},
        {"2BYTE-SJIS", SJIS, "SJIS"},
        {"Shift-JIS", SJIS, "SHIFT-JIS"},
        {"MS932", CP932, "MS932"},
        {"cp932", CP932, "CP932"},
        {"", SINGLEBYTE, "ISO8859-1"},
        {"SINGLEBYTE", SINGLEBYTE, "ISO8859-1"},
        {"SINGLEBYTE-ISO8859-15", SINGLEBYTE, "ISO8859-15"},
        {"FOO", SINGLEBYTE, "FOO"},
        {"KOI8-R", SINGLEBYTE, "KOI8-R"},
        {"a.b.c", SINGLEBYTE, "B.C"},
    };
    for (const auto& c : cases) {
        // Starting from "stale" shows that the argument is overwritten in every row, the empty
        // name included.
        std::string charset = "stale";
        EXPECT_EQ(PARSE_ENCTYPE(c.name, charset), c.kind) << c.name;
        EXPECT_EQ(charset, c.charset) << c.name;
    }
}

// The environment variables that choose the terminal encoding, restored after each case.
class EnvironmentTest : public EncodingTest {
  protected:
    static constexpr const char* kNames[] = {"ZONDERAK_LANG", "LC_ALL",   "LC_MESSAGES",
                                             "LOCALE",        "LANGUAGE", "LANG"};
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied because the pointer from getenv may not survive a later setenv.
            // An unset variable is kept apart from an empty one, so that each can be restored as
            // it was.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // saved_ has the order of kNames, so one index serves both.
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        EncodingTest::TearDown();
    }
    static void set_only(const std::vector<std::pair<const char*, const char*>>& values) {
        // Clearing the whole list first keeps the locale of the shell that runs the tests out of
        // the result.
        for (const char* name : kNames)
            unsetenv(name);
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }

  private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(EnvironmentTest, LocaleRulesChooseTheTerminalEncoding) {
    // This is the codeset of the process's current locale, which setenv alone does not change, so
    // one reading serves all rows. A locale that names no codeset, such as xx_YY, falls back to
    // it.
    const std::string current = nl_langinfo(CODESET);
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        std::string name;
    };
    // ZONDERAK_LANG comes first and is used as written; an empty one counts as unset. LC_ALL,
    // LC_MESSAGES and LOCALE each win over LANG, while LANGUAGE is passed over. For these the
    // result is the codeset with its dot, without any "@" modifier, and utf8 is respelled UTF-8 so
    // that PARSE_ENCTYPE knows it.
    const Case cases[] = {
        {{{"LANG", "ja_JP.eucJP"}}, ".eucJP"},
        {{{"ZONDERAK_LANG", "SJIS"}, {"LC_ALL", "ja_JP.eucJP"}}, "SJIS"},
        {{{"ZONDERAK_LANG", ""}, {"LANG", "ja_JP.SJIS"}}, ".SJIS"},
        {{{"LC_ALL", "de_DE.ISO-8859-15@euro"}, {"LANG", "ja_JP.eucJP"}}, ".ISO-8859-15"},
        {{{"LC_MESSAGES", "ko_KR.eucKR"}, {"LANG", "en_US.UTF-8"}}, ".eucKR"},
        {{{"LOCALE", "zh_TW.eucTW"}, {"LANG", "en_US.UTF-8"}}, ".eucTW"},
        {{{"LANGUAGE", "ja_JP.eucJP"}, {"LANG", "en_GB.UTF-8"}}, ".UTF-8"},
        {{{"LANG", "en_US.utf8"}}, ".UTF-8"},
        {{{"LANG", "C.UTF8"}}, ".UTF-8"},
        {{{"LANG", "C"}}, "C"},
        {{{"LANG", "POSIX"}}, "C"},
        {{{"LC_ALL", "c"}}, "C"},
        {{{"LANG", "C.utf8"}}, ".UTF-8"},
        {{{"LANG", "C@x"}}, "C"},
        {{{"LANG", "@euro"}}, ""},
        {{{"LANG", "xx_YY"}}, "." + current},
        {{{"LANG", "xx_YY@euro"}}, "." + current},
        {{}, ""},
    };
    for (const auto& c : cases) {
        set_only(c.env);
        EXPECT_EQ(terminal_encoding_from_environment(), c.name)
            << (c.env.empty() ? "" : c.env[0].second);
    }
}

// Start-up's whole choice: the environment first, then the settings table.
TEST_F(EnvironmentTest, TerminalEncodingFromEnvironmentOrSettings) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        std::vector<std::string> settings;
        ENC_TYPE kind;
        std::string charset;
    };
    // The settings count only when the environment gives no name, as with LANGUAGE alone. Then the
    // MSWIN default goes before the general one, SYSTEM_ENCODING comes after, and with nothing at
    // all the result is ISO8859-1. LANG=C is already an answer and leads to ISO8859-1 as well.
    const Case cases[] = {
        {{{"LANG", "ja_JP.eucJP"}}, {}, EUCJP, "EUCJP"},
        {{{"LANG", "ja_JP.eucJP@x"}}, {"TERMINAL_ENCODING_DEFAULT <UTF-8>"}, EUCJP, "EUCJP"},
        {{{"LANG", "C"}}, {}, SINGLEBYTE, "ISO8859-1"},
        {{{"LANG", "POSIX"}}, {}, SINGLEBYTE, "ISO8859-1"},
        {{{"LANG", "en_US.utf8"}}, {}, UTF8, "UTF-8"},
        {{{"LC_ALL", "ja_JP.SJIS"}, {"LANG", "C"}}, {}, SJIS, "SJIS"},
        {{{"ZONDERAK_LANG", "SINGLEBYTE-KOI8-R"}, {"LANG", "ja_JP.eucJP"}},
         {},
         SINGLEBYTE,
         "KOI8-R"},
        {{{"ZONDERAK_LANG", "c"}}, {}, SINGLEBYTE, "ISO8859-1"},
        {{{"LANGUAGE", "ja_JP.eucJP"}}, {"TERMINAL_ENCODING_DEFAULT <EUC-KR>"}, EUCKR, "EUC-KR"},
        {{},
         {"TERMINAL_ENCODING_DEFAULT_MSWIN <CP932>", "TERMINAL_ENCODING_DEFAULT <EUC-KR>"},
         CP932,
         "CP932"},
        {{}, {"SYSTEM_ENCODING <EUC-JP>"}, EUCJP, "EUC-JP"},
        {{}, {}, SINGLEBYTE, "ISO8859-1"},
    };
    for (const auto& c : cases) {
        set_only(c.env);
        for (const auto& line : c.settings)
            STORESATT(I18N_SETTINGS_SATT, line);
        GET_TENC();
        EXPECT_EQ(TENC, c.kind) << c.charset;
        EXPECT_EQ(TERMINAL_CHARSET, c.charset);
        // Without this the lines of one row would still be in the table for the next.
        DISPOSESATT(I18N_SETTINGS_SATT);
    }
}

TEST_F(EnvironmentTest, SettingsGiveSystemEncodingAndRightToLeftStrings) {
    set_only({{"LANG", "C.UTF-8"}});
    for (const char* line :
         {"SYSTEM_ENCODING <EUC-JP>", "TERMINAL_ENCODING_CONV_bidiRTL <no>",
          "bidiRTL_CONVERT_PUNCTUATION <.,>", "bidiRTL_CONVERT_CHAR_PAIR1 <([>",
          "bidiRTL_CONVERT_CHAR_PAIR2 <)]>", "END_OF_WORD_CONTAINS_WHITESPACE <FALSE>"})
        STORESATT(I18N_SETTINGS_SATT, line);
    // Reads both encodings and the right-to-left settings, but not the word rule, which
    // texutil_init takes from the same table further down.
    GET_ENC();
    EXPECT_EQ(SENC, EUCJP);
    EXPECT_EQ(SYSTEM_CHARSET, "EUC-JP");
    EXPECT_EQ(TENC, UTF8);
    EXPECT_FALSE(TERMINAL_BIDIRTL);
    // The configured characters are put behind built-in ones: a blank for punctuation, "< " and ">
    // " for the pairs. The two pair strings match by position, so they must keep equal lengths:
    // "(" is fourth from the end in neither but third in both.
    EXPECT_EQ(TERMINAL_BIDIRTL_PUNCTUATION, " .,");
    EXPECT_EQ(TERMINAL_BIDIRTL_CONVPAIR1, "< ([");
    EXPECT_EQ(TERMINAL_BIDIRTL_CONVPAIR2, "> )]");
    texutil_init();
    EXPECT_FALSE(END_OF_WORD_CONTAINS_WHITESPACE);
    DISPOSESATT(I18N_SETTINGS_SATT);
    // Missing settings read as their built-in values: left to right, words end at blanks.
    GET_ENC();
    EXPECT_EQ(SENC, SINGLEBYTE);
    EXPECT_FALSE(TERMINAL_BIDIRTL);
    texutil_init();
    EXPECT_TRUE(END_OF_WORD_CONTAINS_WHITESPACE);
    // A garbled truth value is no yes either.
    STORESATT(I18N_SETTINGS_SATT, "TERMINAL_ENCODING_CONV_bidiRTL <\x01\xfe>");
    GET_ENC();
    EXPECT_FALSE(TERMINAL_BIDIRTL);
    DISPOSESATT(I18N_SETTINGS_SATT);
    TERMINAL_BIDIRTL = false;
}

TEST_F(EnvironmentTest, StartUpOpensTheConvertersItChose) {
    set_only({{"LANG", "ja_JP.eucJP"}});
    STORESATT(I18N_SETTINGS_SATT, "SYSTEM_ENCODING <UTF-8>");
    BuildInfo graphics;
    graphics.screen = Screen::Graphics;
    set_build_info(graphics);
    // On a graphical screen start-up opens the UTF-16 converter besides the terminal pair.
    termenc_init();
    EXPECT_EQ(to_terminal(kUtf8), kEucJp);
    EXPECT_EQ(from_terminal(kEucJp), kUtf8);
    std::vector<uint16_t> units(8);
    // The room is given in bytes, 16 for eight units, but the result counts units, so "ab" gives
    // 2.
    EXPECT_EQ(CONV_TOUNI16("ab", 2, units.data(), 16), 2);
    termenc_fini();
    // After termenc_fini the encodings are still chosen, yet nothing is converted until the
    // converters are opened again.
    EXPECT_EQ(to_terminal(kUtf8), "");
    EXPECT_EQ(CONV_TOUNI16("ab", 2, units.data(), 16), 0);
    // The console draws through no font renderer and opens no UTF-16 converter.
    set_build_info(BuildInfo{});
    termenc_init();
    EXPECT_EQ(to_terminal("ok"), "ok");
    EXPECT_EQ(CONV_TOUNI16("ab", 2, units.data(), 16), 0);
    DISPOSESATT(I18N_SETTINGS_SATT);
}

TEST_F(EncodingTest, FailedUnicodeStartUpStopsWithItsMessage) {
    // The threadsafe style starts the test program anew and runs this test up to EXPECT_EXIT in
    // the child, so whatever INIT_UNICODE needs has to be set above that line.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SENC = PARSE_ENCTYPE("FOO", SYSTEM_CHARSET);
    BuildInfo graphics;
    graphics.screen = Screen::Graphics;
    set_build_info(graphics);
    EXPECT_EXIT(INIT_UNICODE(), ::testing::ExitedWithCode(255),
                "termenc initialization failed\\. \\(system encoding \"FOO\", unicode encoding "
                "\"UTF-16LE\"\\)");
    set_build_info(BuildInfo{});
}

struct Conversion {
    // The texts are pointers to the constants above, so a row only names its encodings and the two
    // forms that must turn into each other.
    std::string system, terminal;
    const std::string* system_text;
    const std::string* terminal_text;
};

TEST_F(EncodingTest, JapaneseTextConvertsBothWays) {
    const Conversion cases[] = {
        {"UTF-8", "EUC-JP", &kUtf8, &kEucJp},    {"UTF-8", "SJIS", &kUtf8, &kSjis},
        {"UTF-8", "Shift_JIS", &kUtf8, &kSjis},  {"EUC-JP", "UTF-8", &kEucJp, &kUtf8},
        {"EUC-JP", "SJIS", &kEucJp, &kSjis},     {"SJIS", "EUC-JP", &kSjis, &kEucJp},
        {"ja_JP.SJIS", "UTF-8", &kSjis, &kUtf8}, {"CP932", "UTF-8", &kSjis, &kUtf8},
        {"CP932", "EUC-JP", &kSjis, &kEucJp},    {"EUC-JP", "CP932", &kEucJp, &kSjis},
        {"UTF-8", "UTF-8", &kUtf8, &kUtf8},
    };
    for (const auto& c : cases) {
        // Called again for each row without closing first, so opening has to replace the
        // converters of the row before.
        use_encodings(c.system, c.terminal);
        EXPECT_EQ(to_terminal(*c.system_text), *c.terminal_text) << c.system << " " << c.terminal;
        EXPECT_EQ(from_terminal(*c.terminal_text), *c.system_text) << c.system << " " << c.terminal;
    }
}

TEST_F(EncodingTest, MicrosoftVariantCarriesVendorCharacters) {
    // Plain EUC-JP assigns no character to AD A1. The pair converts only if the EUC-JP side is
    // opened as its Microsoft extension whenever the other side is CP932, whichever of the two is
    // the system encoding.
    const std::string circled_one_cp932 = "\x87\x40";
    const std::string circled_one_eucjp_ms = "\xAD\xA1";
    use_encodings("CP932", "EUC-JP");
    EXPECT_EQ(to_terminal(circled_one_cp932), circled_one_eucjp_ms);
    EXPECT_EQ(from_terminal(circled_one_eucjp_ms), circled_one_cp932);
    use_encodings("EUC-JP", "CP932");
    EXPECT_EQ(to_terminal(circled_one_eucjp_ms), circled_one_cp932);
}

TEST_F(EncodingTest, UnconvertibleBytesBecomeHexText) {
    use_encodings("UTF-8", "EUC-JP");
    struct Case {
        std::string in, to_terminal, from_terminal;
    };
    // Bytes that cannot be converted are written as "#$" and their hex digits. From UTF-8 they go
    // one by one, so FF gives "#$FF" and the b stays. From EUC-JP a lead byte takes its partner
    // along: FF and b (62) become "#$FF62". The literals are split before b because it would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a#$FFb", "a#$FF62"},
        {"a\xFF", "a#$FF", "a#$FF"},
        {"\xE2\x82\xAC", "#$E2#$82#$AC", "#$E282#$AC"}, // the euro sign has no EUC-JP form
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_terminal(c.in), c.to_terminal) << c.in;
        EXPECT_EQ(from_terminal(c.in), c.from_terminal) << c.in;
    }
}

TEST_F(EncodingTest, FullBuffersEndEarlyAndStayTerminated) {
    use_encodings("UTF-8", "EUC-JP");
    const std::string long_text(200, 'x');
    for (size_t room : {0u, 1u, 2u, 3u, 17u, 18u, 40u}) {
        const std::string out = to_terminal(long_text, room);
        // The text must leave space for two zero bytes, or one on the way back. With room 0 or 1
        // the max turns the check into "the result is empty", since room - 2 would wrap around.
        EXPECT_LE(out.size() + 2, std::max<size_t>(room, 2)) << room;
        const std::string back = from_terminal(long_text, room);
        EXPECT_LE(back.size() + 1, std::max<size_t>(room, 1)) << room;
    }
    // Substitutes need room too: a buffer that is nearly full stops instead of overflowing.
    const std::string bad(100, '\xFF');
    // These sizes fall around multiples of the substitute's length. Towards the terminal each FF
    // takes four characters, so room 10 leaves 8 and holds at most two of them.
    for (size_t room : {9u, 10u, 20u, 21u}) {
        EXPECT_LE(to_terminal(bad, room).size() + 2, room);
        EXPECT_LE(from_terminal(bad, room).size() + 1, room);
    }
}

TEST_F(EncodingTest, UnicodeConversionForTheFontRenderer) {
    use_encodings("EUC-JP", "EUC-JP");
    const std::string text = "a\xB4\xC1\xFF";
    std::vector<uint16_t> out(32, 0xFFFF);
    // The capacity goes in as bytes, hence the doubling, while n comes back in units. The two
    // bytes B4 C1 become the single unit 6F22, and the bad FF becomes four units of text, six in
    // all.
    const uint16_t n = CONV_TOUNI16(text.data(), text.size(), out.data(), out.size() * 2);
    const std::vector<uint16_t> expected = {'a', 0x6F22, '#', '$', 'F', 'F'};
    ASSERT_EQ(n, expected.size());
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + n), expected);
    EXPECT_EQ(out[n], 0);
    std::vector<uint16_t> small(9, 0xFFFF); // 18 bytes: room for one unit
    // Nine units less the closing zero leave at most 8.
    EXPECT_LE(CONV_TOUNI16(text.data(), text.size(), small.data(), 18), 8);
}

TEST_F(EncodingTest, UnknownNamesFailToOpen) {
    SENC = PARSE_ENCTYPE("UTF-8", SYSTEM_CHARSET);
    TENC = PARSE_ENCTYPE("FOO", TERMINAL_CHARSET);
    // Parsing accepts FOO as a single-byte charset, so a wrong name comes to light only when the
    // converters are opened.
    EXPECT_EQ(TENC, SINGLEBYTE);
    EXPECT_FALSE(open_terminal_converters());
    // Closed converters convert nothing but still terminate the buffer.
    EXPECT_EQ(to_terminal("abc"), "");
    EXPECT_EQ(from_terminal("abc"), "");
}

TEST_F(EncodingTest, FailedStartUpStopsWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SENC = PARSE_ENCTYPE("UTF-8", SYSTEM_CHARSET);
    // Parses without complaint; the exit must come from INIT_TENC, and its message quotes the
    // charset strings set here, not the kinds.
    TENC = PARSE_ENCTYPE("FOO", TERMINAL_CHARSET);
    EXPECT_EXIT(INIT_TENC(), ::testing::ExitedWithCode(255),
                "termenc initialization failed\\. \\(system encoding \"UTF-8\", terminal "
                "encoding \"FOO\"\\)");
}

TEST_F(EncodingTest, RightToLeftReordering) {
    TENC = SINGLEBYTE;
    // Set by hand, in the form GET_ENC builds them, because no settings are read in this test.
    TERMINAL_BIDIRTL_PUNCTUATION = " .";
    TERMINAL_BIDIRTL_CONVPAIR1 = "< (";
    TERMINAL_BIDIRTL_CONVPAIR2 = "> )";
    struct Case {
        ENC_TYPE enc;
        std::string in, out;
    };
    // The line is cut into units whose order is reversed while the letters inside a word keep
    // theirs. In "ab (cd)" the units are ab, blank, (, cd and ); reversed, with the brackets
    // swapped through the pair strings, they give "(cd) ab". A non-ASCII character is a unit by
    // itself, so it also splits the word around it.
    const Case cases[] = {
        {SINGLEBYTE, "", ""},
        {SINGLEBYTE, "abc", "abc"},
        {SINGLEBYTE, "ab (cd)", "(cd) ab"},
        {SINGLEBYTE, "one two.", ".two one"},
        {SINGLEBYTE, "<x>", "<x>"},
        {SINGLEBYTE,
         "ab\xE9"
         "cd",
         "cd\xE9"
         "ab"},
        {UTF8, "ab\xE6\xBC\xA2\xE3\x81\x82",
         "\xE3\x81\x82\xE6\xBC\xA2"
         "ab"},
        {UTF8, "x\xE6\xBC", "\xE6\xBCx"}, // a character cut short stays one unit
    };
    for (const auto& c : cases) {
        // Only the kind matters here: it decides how many bytes form one character, and no
        // converter is opened.
        TENC = c.enc;
        EXPECT_EQ(CONV_BIDIRTL(c.in), c.out) << c.in;
    }
    // The result is limited to 255 bytes, so 300 letters come back shortened.
    EXPECT_EQ(CONV_BIDIRTL(std::string(300, 'a')).size(), 255u);
    // The fixture's TearDown does not touch these three.
    TERMINAL_BIDIRTL_PUNCTUATION.clear();
    TERMINAL_BIDIRTL_CONVPAIR1.clear();
    TERMINAL_BIDIRTL_CONVPAIR2.clear();
}

// The console line editor, typing Japanese on an EUC-JP terminal into UTF-8 text.
TEST_F(EncodingTest, LineEditorCollectsMultibyteCharacters) {
    use_encodings("UTF-8", "EUC-JP");
    const std::string kanji_utf8 = "\xE6\xBC\xA2";
    // A result of 0 means the key was used up, 255 that a character has begun and needs more
    // bytes, and anything else hands the key back to the caller, as with Enter (13) and Escape
    // (27).
    struct Key {
        uint8_t key;
        uint8_t result;
        std::string line;
    };
    struct Case {
        int16_t maxlen, maxwidth;
        std::vector<Key> keys;
    };
    // Backspace (8) removes a whole character, three UTF-8 bytes for the kanji, and does nothing
    // on an empty line; key 21 empties the line. maxwidth counts cells: "ab" and a two-cell kanji
    // need 4 and do not fit in 3, but c does. maxlen counts bytes of the stored text: 2 + 3 = 5 is
    // over 4, although the typed form would fit.
    const Case cases[] = {
        {20,
         20,
         {{'a', 0, "a"},
          {0xB4, 255, "a"},
          {0xC1, 0, "a" + kanji_utf8},
          {8, 0, "a"},
          {8, 0, ""},
          {8, 0, ""}}},
        {20,
         20,
         {{'a', 0, "a"},
          {'%', '%', "a"},
          {'<', '<', "a"},
          {13, 13, "a"},
          {27, 27, "a"},
          {21, 0, ""}}},
        // A partial character followed by a key that cannot continue it is dropped.
        {20, 20, {{0xB4, 255, ""}, {'x', 0, ""}, {'y', 0, "y"}}},
        // One cell left: the character is swallowed whole and nothing is appended.
        {20,
         3,
         {{'a', 0, "a"},
          {'b', 0, "ab"},
          {0xB4, 255, "ab"},
          {0xC1, 0, "ab"},
          {'c', 0, "abc"},
          {'d', 0, "abc"}}},
        // Two bytes fit the limit in EUC-JP but the UTF-8 form needs three.
        {4, 20, {{'a', 0, "a"}, {'b', 0, "ab"}, {0xB4, 255, "ab"}, {0xC1, 0, "ab"}}},
        {2, 20, {{'a', 0, "a"}, {'b', 0, "ab"}, {'c', 0, "ab"}}},
        // Limits past the 255-byte line are the line's own.
        {1000, 1000, {{'a', 0, "a"}}},
    };
    for (const auto& c : cases) {
        std::string line, work;
        // state and work carry a half-typed character from one call to the next, so they live for
        // the whole key sequence and start empty for each case.
        int8_t state = 0;
        for (const auto& k : c.keys) {
            // The key is cast to int in the message because a uint8_t would print as a character.
            EXPECT_EQ(EDITMBCHARSTR(line, c.maxlen, c.maxwidth, k.key, nullptr, state, work),
                      k.result)
                << "key " << int(k.key);
            EXPECT_EQ(line, k.line) << "key " << int(k.key);
        }
    }
}

TEST_F(EncodingTest, LineEditorTakesInputMethodText) {
    use_encodings("UTF-8", "EUC-JP");
    std::string line = "ab", work;
    int8_t state = 0;
    // Key 0 with no text is a call without input and must leave the line alone.
    EXPECT_EQ(EDITMBCHARSTR(line, 10, 10, 0, nullptr, state, work), 0);
    EXPECT_EQ(line, "ab");
    // Text from an input method arrives whole and already in the system encoding, so it is
    // appended without conversion: 2 + 3 = 5 bytes of the 10 allowed.
    EXPECT_EQ(EDITMBCHARSTR(line, 10, 10, 0, "\xE6\xBC\xA2", state, work), 0);
    EXPECT_EQ(line, "ab\xE6\xBC\xA2");
    EXPECT_EQ(EDITMBCHARSTR(line, 10, 10, 0, "\xE6\xBC\xA2\xE6\xBC\xA2", state, work), 0);
    EXPECT_EQ(line, "ab\xE6\xBC\xA2"); // eleven bytes: dropped whole
    // A full 255-byte line takes nothing more, whatever the limits say.
    std::string full(255, 'z');
    EXPECT_EQ(EDITMBCHARSTR(full, 300, 300, 'a', nullptr, state, work), 0);
    EXPECT_EQ(EDITMBCHARSTR(full, 300, 300, 0, "a", state, work), 0);
    EXPECT_EQ(full.size(), 255u);
}

TEST_F(EncodingTest, LineEditorIgnoresLeadBytesOfNoLength) {
    use_encodings("EUC-KR", "EUC-KR");
    std::string line, work;
    int8_t state = 0;
    // 8E begins no character in EUC-KR, so it is handed back and state stays 0. If it were taken
    // as a lead byte, the editor would wait for a partner and swallow the next key.
    EXPECT_EQ(EDITMBCHARSTR(line, 10, 10, 0x8E, nullptr, state, work), 0x8E);
    EXPECT_EQ(state, 0);
    // B0 is a real lead byte: it waits with 255, and A1 completes the character. With the same
    // encoding on both sides the line receives the bytes as typed.
    EXPECT_EQ(EDITMBCHARSTR(line, 10, 10, 0xB0, nullptr, state, work), 255);
    EXPECT_EQ(EDITMBCHARSTR(line, 10, 10, 0xA1, nullptr, state, work), 0);
    EXPECT_EQ(line, "\xB0\xA1");
}

} // namespace
} // namespace zk
