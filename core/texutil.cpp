/*
 * Takes words, numbers and yes/no answers off the front of data lines, compares and formats
 * strings, fills message templates and escapes names. The word readers share one path:
 * DELETEWHITESPACE drops leading blanks, word_end or unit_length finds where the word stops, and
 * take_front removes it from the caller's string, so repeated calls walk along a line.
 * EXTRACTVALUE and EXTRACTTF interpret what EXTRACTWORD returns. Splitting for print depends on
 * the shared END_OF_WORD_CONTAINS_WHITESPACE, which stays true until texutil_init has read the
 * setting.
 */
#include "core/texutil.h"

#include "core/ascii.h"
#include "core/mbcs.h"
#include "core/messages.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace zk {

bool END_OF_WORD_CONTAINS_WHITESPACE = true;

namespace {

constexpr size_t kMaxLen = 255;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_lead(char c) {
    return ISMBCHARLEADBYTE(static_cast<uint8_t>(c));
}
// Bytes of the character at the front of s: a stray or zero-length unit is one byte, and a
// character cut short by the end of s ends there.
size_t unit_length(const std::string& s, size_t pos) {
    const int16_t len = LENGTHMBCHAR(static_cast<uint8_t>(s[pos]));
    return std::min<size_t>(len > 0 ? len : 1, s.size() - pos);
}

void cut(std::string& s) {
    if (s.size() > kMaxLen) s.resize(kMaxLen);
}

// Works byte for byte, so the length stays and a position found in the result also fits the
// original string.
std::string upcase(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

// Position of the first blank or tab, or of the first multibyte lead byte before it when
// lead_ends is set; the length of s when there is neither.
size_t word_end(const std::string& s, bool lead_ends) {
    size_t end = 0;
    while (end < s.size() && !is_blank(s[end]) && !(lead_ends && is_lead(s[end])))
        ++end;
    return end;
}

// Both parts are cut to 255 bytes, so the remainder of a longer line loses its tail as soon as one
// word is taken.
std::string take_front(std::string& s, size_t n) {
    std::string word = s.substr(0, n);
    s.erase(0, n);
    cut(word);
    cut(s);
    return word;
}

bool is_allowable(char c) {
    // strchr() also finds the terminating zero, so a zero byte has to be ruled out first.
    return c != '\0' && std::strchr(ALLOWABLECHARACTERS, c) != nullptr;
}

constexpr char kHex[] = "0123456789ABCDEF";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

int16_t DELETEWHITESPACE(std::string& S) {
    if (S.empty()) return 0;
    size_t n = 0;
    while (n < S.size() && is_blank(S[n]))
        ++n;
    // A string of nothing but blanks counts one less than its length: two blanks give 1 and a
    // single one gives 0, which EXTRACTWORD_INTERNAL then reports as no space deleted.
    if (n == S.size()) {
        const size_t length = S.size();
        S.clear();
        return static_cast<int16_t>(std::min<size_t>(length - 1, INT16_MAX));
    }
    S.erase(0, n);
    return static_cast<int16_t>(std::min<size_t>(n, INT16_MAX));
}

std::string EXTRACTWORD(std::string& S) {
    DELETEWHITESPACE(S);
    if (S.empty()) return {};
    // A word that starts with a multibyte character takes the whole run of them; any other word
    // ends at a blank or at the first lead byte, so "abc" directly before such a character comes
    // off alone.
    if (is_lead(S[0])) {
        size_t pos = 0;
        while (pos < S.size() && is_lead(S[pos]))
            pos += unit_length(S, pos);
        return take_front(S, pos);
    }
    return take_front(S, word_end(S, true));
}

std::string EXTRACTWORD_INTERNAL(std::string& S, bool& SPACEDELETED, bool& WORDISI18N,
                                 bool EOW_CONTAINS_SP) {
    SPACEDELETED = DELETEWHITESPACE(S) > 0;
    WORDISI18N = false;
    if (S.empty()) return {};
    // With EOW_CONTAINS_SP, multibyte characters are ordinary parts of a word that ends at a
    // blank, and WORDISI18N stays false. Without it, a leading multibyte character is returned
    // alone, where EXTRACTWORD would return the run.
    if (EOW_CONTAINS_SP || !is_lead(S[0])) return take_front(S, word_end(S, !EOW_CONTAINS_SP));
    WORDISI18N = true;
    return take_front(S, unit_length(S, 0));
}

std::string EXTRACTWORDFORPARSE(std::string& S, bool& SPACEDELETED, bool& WORDISI18N) {
    return EXTRACTWORD_INTERNAL(S, SPACEDELETED, WORDISI18N, false);
}

std::string EXTRACTWORDFORPARSE(std::string& S, bool& SPACEDELETED) {
    bool word_is_i18n = false;
    return EXTRACTWORD_INTERNAL(S, SPACEDELETED, word_is_i18n, false);
}

std::string EXTRACTWORDFORPRINT(std::string& S, bool& SPACEDELETED, bool& WORDISI18N) {
    return EXTRACTWORD_INTERNAL(S, SPACEDELETED, WORDISI18N, END_OF_WORD_CONTAINS_WHITESPACE);
}

void DELETEFIRSTCHAR(std::string& S) {
    if (S.size() < 2) {
        S.clear();
        return;
    }
    S.erase(0, unit_length(S, 0));
    cut(S);
}

int32_t EXTRACTVALUE(std::string& S) {
    const std::string word = EXTRACTWORD(S);
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole word must be a number that fits 32 bits: "+5" gives 5, while "12," and
    // "3000000000" give 0.
    if (error != std::errc() || end != last) return 0;
    return value;
}

bool EXTRACTTF(std::string& S) {
    const std::string word = upcase(EXTRACTWORD(S));
    if (word.empty() || word == "TRUE") return true;
    if (word == "FALSE") return false;
    // After the exact words the first letter decides, so "Tall" reads as yes and "Never" as no. Of
    // the words with other first letters, "1" and "-1" alone are yes; "0" and "on" are no.
    if (word[0] == 'T') return true;
    if (word[0] == 'F') return false;
    if (word == "YES") return true;
    if (word == "NO") return false;
    if (word[0] == 'Y') return true;
    if (word[0] == 'N') return false;
    return word == "-1" || word == "1";
}

bool EVALUATETF(const std::string& S) {
    std::string copy = S;
    return EXTRACTTF(copy);
}

std::string RETRIEVEBRACKETSTRING(const std::string& S) {
    const size_t open = S.find('(');
    if (open == std::string::npos) return {};
    // The first ")" ends the text, so nesting is not followed: "(a(b)c)" gives "a(b". Without a
    // ")" the text runs to the end of S.
    const size_t close = S.find(')', open + 1);
    std::string inner =
        S.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    cut(inner);
    return inner;
}

std::string RETRIEVEAPREAMBLE(const std::string& S) {
    const size_t bracket = S.find('<');
    if (bracket == std::string::npos || bracket == 0) return {};
    // The byte before "<" is dropped as a separator, whatever it is: "Sword <x>" gives "Sword". A
    // "<" at position 0 has no such byte and the length would wrap, hence the test above.
    std::string preamble = S.substr(0, bracket - 1);
    cut(preamble);
    return preamble;
}

// The words of DESC_IN may occur in any order, and also inside longer words; an empty DESC_IN
// matches every part.
bool PARTMATCHESCRITERIA(const std::string& PART_IN, const std::string& DESC_IN) {
    const std::string part = upcase(PART_IN);
    std::string desc = upcase(DESC_IN);
    while (!desc.empty()) {
        const std::string word = EXTRACTWORD(desc);
        if (!word.empty() && part.find(word) == std::string::npos) return false;
    }
    return true;
}

bool ASTRINGHASBSTRING(const std::string& A, const std::string& B) {
    return !B.empty() && upcase(A).find(upcase(B)) != std::string::npos;
}

int16_t ASTRINGHASBSTRINGNUM(const std::string& A, const std::string& B) {
    if (B.empty()) return 0;
    // The position found in the upper-case copy is used in A itself. For A "dex 3 str 12" and B
    // "STR" it is 6, so reading starts at 6 + 3 + 1 = 10 and gives 12.
    const size_t at = upcase(A).find(upcase(B));
    if (at == std::string::npos) return 0;
    // One separator byte follows the key; the number is the word after it.
    const size_t start = at + B.size() + 1;
    if (start >= A.size()) return 0;
    std::string rest = A.substr(start);
    const std::string word = EXTRACTWORD(rest);
    if (word.empty() || std::strchr("-0123456789", word[0]) == nullptr) return 0;
    // A word such as "12," reads as its leading number; a lone "-" as 0.
    int32_t value = 0;
    // A number beyond 32 bits leaves value at 0, while 40000 is read and then clamped to 32767.
    std::from_chars(word.data(), word.data() + word.size(), value);
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// An empty H matches any S, whereas ASTRINGHASBSTRING finds an empty B nowhere.
bool HEADMATCHESSTRING(const std::string& H, const std::string& S) {
    if (S.size() < H.size()) return false;
    return upcase(H) == upcase(S.substr(0, H.size()));
}

bool ISPUNCTUATION(char C) {
    return C != '\0' && std::strchr("!',./:;?@", C) != nullptr;
}

std::unique_ptr<char[]> QUICKPCOPY(const std::string& MSG) {
    auto copy = std::make_unique<char[]>(MSG.size() + 1);
    std::memcpy(copy.get(), MSG.c_str(), MSG.size() + 1);
    return copy;
}

std::string BSTR(int64_t N) {
    return std::to_string(N);
}

std::string SGNSTR(int16_t N) {
    return N >= 0 ? std::string("+").append(BSTR(N)) : BSTR(N);
}

// WIDTH counts the digits, and the sign comes on top: -5 at width 3 gives "-005". A number that
// already has more digits is not shortened to WIDTH.
std::string WIDESTR(int16_t N, int16_t WIDTH) {
    std::string digits = BSTR(N < 0 ? -int64_t{N} : int64_t{N});
    const int16_t width = std::min<int16_t>(WIDTH, kMaxLen);
    const int16_t have = WIDTHMBCHARSTR(digits);
    if (have < width) digits.insert(0, width - have, '0');
    if (N < 0) digits.insert(0, 1, '-');
    cut(digits);
    return digits;
}

int16_t SGN(int32_t N) {
    return N > 0 ? 1 : N < 0 ? -1 : 0;
}

namespace {

// Fills "#1" to "#GIVEN" from R; a given replacement always takes its placeholder's
// place, an empty one leaving nothing, while "#" before any other byte stays as text.
std::string fill_template(const std::string& MSG, const std::string* const* R, int GIVEN) {
    std::string out;
    size_t p = 0;
    while (p < MSG.size() && out.size() < kMaxLen) {
        const int16_t len = LENGTHMBCHAR(static_cast<uint8_t>(MSG[p]));
        if (len > 0) {
            // Whole characters only, so a "#" byte inside one is never a placeholder.
            const size_t take = std::min<size_t>(len, MSG.size() - p);
            out.append(MSG, p, take);
            p += take;
        } else if (MSG[p] == '#' && p + 1 < MSG.size() && MSG[p + 1] >= '1' &&
                   MSG[p + 1] < '1' + GIVEN) {
            // "#2" takes R[1]. The inserted text is not scanned again, so a "#1" inside a
            // replacement stays as text.
            const std::string& r = *R[MSG[p + 1] - '1'];
            if (!r.empty() && r[0] != '\0') out += r;
            p += 2;
        } else {
            out += MSG[p];
            p += 1;
        }
    }
    cut(out);
    return out;
}

} // namespace

std::string REPLACEHASH(const std::string& MSG, const std::string& S1, const std::string& S2,
                        const std::string& S3, const std::string& S4) {
    const std::string* r[] = {&S1, &S2, &S3, &S4};
    return fill_template(MSG, r, 4);
}

std::string REPLACEHASH(const std::string& MSG, const std::string& S1, const std::string& S2,
                        const std::string& S3) {
    const std::string* r[] = {&S1, &S2, &S3};
    return fill_template(MSG, r, 3);
}

std::string REPLACEHASH(const std::string& MSG, const std::string& S1, const std::string& S2) {
    const std::string* r[] = {&S1, &S2};
    return fill_template(MSG, r, 2);
}

std::string REPLACEHASH(const std::string& MSG, const std::string& S) {
    const size_t at = MSG.find('#');
    if (at == std::string::npos) return MSG.substr(0, kMaxLen);
    // Just the "#" goes, so a digit after it stays: "#1 hits" with "orc" gives "orc1 hits".
    std::string out = MSG.substr(0, at) + S + MSG.substr(at + 1);
    cut(out);
    return out;
}

std::string TEXTENCODE(const std::string& SRC) {
    std::string out;
    for (char c : SRC) {
        const uint8_t byte = static_cast<uint8_t>(c);
        // An escape takes three bytes: a space (0x20) becomes "%20". "%" itself is not allowable
        // and becomes "%25", so TEXTDECODE can tell it from the start of an escape.
        const size_t need = is_allowable(c) ? 1 : 3;
        // Stop before an escape that would be cut, so the result always decodes cleanly.
        if (out.size() + need > kMaxLen) break;
        if (need == 1) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

// Not reversible: "a b" and "a?b" both become "a_b", so different names can end up the same.
std::string TEXTENCODE_(const std::string& SRC) {
    std::string out = SRC.substr(0, kMaxLen);
    for (char& c : out)
        if (!is_allowable(c)) c = '_';
    return out;
}

std::string TEXTDECODE(const std::string& SRC) {
    std::string out;
    size_t p = 0;
    while (p < SRC.size() && out.size() < kMaxLen) {
        if (SRC[p] != '%') {
            out += SRC[p++];
            continue;
        }
        // Up to two hexadecimal digits give the byte; a "%" before none stays as it is.
        int value = 0;
        size_t digits = 0;
        while (digits < 2 && p + 1 + digits < SRC.size()) {
            const int v = hex_value(SRC[p + 1 + digits]);
            if (v < 0) break;
            value = value * 16 + v;
            ++digits;
        }
        // "%41" gives "A", and "%4z" gives byte 4 followed by "z". In "%zz" p moves past the "%"
        // alone, so the text comes out unchanged.
        out += digits == 0 ? '%' : static_cast<char>(value);
        p += 1 + digits;
    }
    return out;
}

bool TEXTISO646_ALLOWABLECHECK(char C) {
    const uint8_t byte = static_cast<uint8_t>(C);
    return byte >= 32 && byte <= 126 && C != '%' && C != '<' && C != '>';
}

void texutil_init() {
    END_OF_WORD_CONTAINS_WHITESPACE =
        EVALUATETF(I18N_SETTINGS("END_OF_WORD_CONTAINS_WHITESPACE", "TRUE"));
}

} // namespace zk
