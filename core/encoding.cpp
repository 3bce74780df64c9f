/*
 * Works out charset names and moves text between them with iconv, through four file-wide handles.
 * PARSE_ENCTYPE turns a locale-style name into an encoding kind and an iconv name. The open
 * functions read SYSTEM_CHARSET and TERMINAL_CHARSET, so these must be set before INIT_TENC or
 * INIT_UNICODE runs. CONV_TOUNI16, CONV_TOTENC and CONV_FROMTENC then share one loop, convert, and
 * differ in handle, room limits and form of substitute; with a closed handle they produce only the
 * terminator. CONV_BIDIRTL uses no handle and reorders bytes already in the terminal encoding.
 */
#include "core/encoding.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/modules.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <utility>

namespace zk {

std::string SYSTEM_CHARSET;
std::string TERMINAL_CHARSET;
bool TERMINAL_BIDIRTL = false;
std::string TERMINAL_BIDIRTL_PUNCTUATION;
std::string TERMINAL_BIDIRTL_CONVPAIR1;
std::string TERMINAL_BIDIRTL_CONVPAIR2;

namespace {

// The same value iconv_open returns on failure, so a handle that failed to open and one that was
// closed are told apart from a working one by a single comparison.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
iconv_t ICONV_ENC2TENC = kClosed;
iconv_t ICONV_TENC2ENC = kClosed;
iconv_t ICONV_ENC2UTF16 = kClosed;
iconv_t ICONV_UTF16TOENC = kClosed;

constexpr char kHex[] = "0123456789ABCDEF";

std::string upcase(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

// Resets the handle after closing, so a second call does nothing and convert sees the handle as
// unusable.
void close(iconv_t& cd) {
    if (cd != kClosed) iconv_close(cd);
    cd = kClosed;
}

// The codeset of a locale variable's value, in the form "." + codeset so that
// PARSE_ENCTYPE takes all of it (glibc's ASCII name itself holds a ".").
std::string locale_value_encoding(std::string value) {
    value = value.substr(0, value.find('@'));
    if (value.empty()) return {};
    // Returned without a leading dot, which PARSE_ENCTYPE accepts too: with no dot it takes the
    // whole name.
    if (value == "POSIX" || upcase(value) == "C") return "C";
    const size_t dot = value.find('.');
    if (dot != std::string::npos) {
        const std::string codeset = value.substr(dot + 1);
        // glibc locale names often spell the codeset "utf8", which PARSE_ENCTYPE would not
        // recognise: "ja_JP.utf8" becomes ".UTF-8".
        return std::string(".").append(upcase(codeset) == "UTF8" ? "UTF-8" : codeset);
    }
    // No codeset in the name: the one the named locale uses, else the current one.
    if (locale_t loc = newlocale(LC_CTYPE_MASK, value.c_str(), static_cast<locale_t>(0))) {
        // Copied into a string before freelocale, because the text nl_langinfo_l returns belongs
        // to the locale object.
        std::string codeset = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        return std::string(".").append(codeset);
    }
    return std::string(".").append(nl_langinfo(CODESET));
}

iconv_t open(const std::string& to, const std::string& from) {
    return iconv_open(to.c_str(), from.c_str());
}

// The shared loop of the three conversions. room_kept bytes are kept for the terminator,
// the loop stops once fewer than min_room bytes are left, and an unconvertible byte is
// replaced either by "#$XX" sent through the converter or by a substitute written as is.
size_t convert(iconv_t cd, const char* src, size_t srclen, char* dst, size_t dstlen,
               size_t room_kept, size_t min_room, bool substitute_through_converter) {
    // Too small even for the terminator: whatever bytes exist are zeroed and nothing is converted.
    if (dstlen < room_kept) {
        if (dstlen > 0) std::memset(dst, 0, dstlen);
        return 0;
    }
    char* out = dst;
    size_t outleft = dstlen - room_kept;
    if (cd != kClosed) {
        // Puts the converter back in its initial shift state, since the handle is reused and the
        // previous text may have ended in the middle of a shifted sequence.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(src);
        size_t inleft = srclen;
        while (inleft > 0) {
            // Any result but -1 means the whole input was consumed. On -1, iconv has already moved
            // in and out past the part it did convert, so the loop resumes exactly at the
            // offending byte.
            if (iconv(cd, &in, &inleft, &out, &outleft) != static_cast<size_t>(-1)) break;
            // The room check guarantees that a substitute fits. "#$8A" takes 8 bytes in UTF-16,
            // under the 16 asked for there; the form written as is takes at most 6 bytes, under
            // the 8 asked for by CONV_FROMTENC.
            if (errno == E2BIG || outleft < min_room) break;
            // EILSEQ or EINVAL: the byte at in cannot be converted (or ends the text early).
            const auto byte = [&](size_t i) { return static_cast<uint8_t>(in[i]); };
            // Here the output may use another code unit size or shift state, so the four ASCII
            // characters have to pass through the converter: byte 0x8A becomes "#$8A" in the
            // target encoding.
            if (substitute_through_converter) {
                char sub[4] = {'#', '$', kHex[byte(0) >> 4], kHex[byte(0) & 15]};
                char* sp = sub;
                size_t sl = sizeof sub;
                iconv(cd, &sp, &sl, &out, &outleft);
                in += 1;
                inleft -= 1;
            } else {
                // Two bytes are taken together, so a bad pair 0x81 0x20 gives "#$8120"; a single
                // last byte gives two digits.
                const size_t skip = inleft >= 2 ? 2 : 1;
                *out++ = '#';
                *out++ = '$';
                for (size_t i = 0; i < skip; ++i) {
                    *out++ = kHex[byte(i) >> 4];
                    *out++ = kHex[byte(i) & 15];
                }
                outleft -= 2 + 2 * skip;
                in += skip;
                inleft -= skip;
            }
        }
        // A null input makes iconv write the sequence that returns a stateful encoding to its
        // initial state, so the terminator that follows is read as zero bytes.
        iconv(cd, nullptr, nullptr, &out, &outleft);
    }
    // Always fits, because room_kept was taken off outleft before the loop began.
    std::memset(out, 0, room_kept);
    return static_cast<size_t>(out - dst);
}

// Saturates instead of wrapping: a count of 70000 is reported as 65535, not 4464.
uint16_t to_count(size_t n) {
    return static_cast<uint16_t>(std::min<size_t>(n, UINT16_MAX));
}

} // namespace

// Works on the upper-cased part after the first dot. "ja_JP.eucJP" gives kind EUCJP with CHARSET
// "EUCJP"; "singlebyte-iso8859-2" loses its prefix and gives SINGLEBYTE with CHARSET "ISO8859-2".
ENC_TYPE PARSE_ENCTYPE(const std::string& ENCODING, std::string& CHARSET) {
    const size_t dot = ENCODING.find('.');
    CHARSET = upcase(dot == std::string::npos ? ENCODING : ENCODING.substr(dot + 1));
    const size_t dash = CHARSET.find('-');
    if (dash != std::string::npos) {
        const std::string prefix = CHARSET.substr(0, dash);
        if (prefix == "SINGLEBYTE" || prefix == "MULTIBYTE" || prefix == "2BYTE")
            CHARSET.erase(0, dash + 1);
    }
    // A reference, not a copy, so the comparisons below see the name with its prefix already
    // erased.
    const std::string& c = CHARSET;
    if (c.empty() || c == "SINGLEBYTE") {
        CHARSET = "ISO8859-1";
        return SINGLEBYTE;
    }
    if (c == "EUCJP" || c == "EUC-JP") return EUCJP;
    if (c == "EUCKR" || c == "EUC-KR") return EUCKR;
    if (c == "EUCCN" || c == "EUC-CN") return EUCCN;
    if (c == "EUCTW" || c == "EUC-TW") return EUCTW;
    if (c == "UTF-8") return UTF8;
    if (c == "SJIS" || c == "SHIFT-JIS" || c == "SHIFT_JIS") return SJIS;
    if (c == "CP932" || c == "MS932") return CP932;
    // An unlisted name counts as single-byte but stays in CHARSET unchanged, so whether it is
    // usable is settled later, when iconv_open is given it.
    return SINGLEBYTE;
}

std::string terminal_encoding_from_environment() {
    if (const char* own = std::getenv("ZONDERAK_LANG"); own && *own) return own;
    // LANGUAGE lists message languages, not a codeset, so it is not consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LOCALE", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset and the next one is tried.
        if (!value || !*value) continue;
        std::string encoding = locale_value_encoding(value);
        // The result can be empty although the variable was not: a value that is only a modifier,
        // such as "@euro", has nothing left once that is cut off, and the search goes on.
        if (!encoding.empty()) return encoding;
    }
    return {};
}

bool open_terminal_converters() {
    close(ICONV_ENC2TENC);
    close(ICONV_TENC2ENC);
    std::string system = SYSTEM_CHARSET, terminal = TERMINAL_CHARSET;
    // The Microsoft variant of EUC-JP maps the CP932 vendor characters both ways.
    bool replaced = false;
    // Only the local copies of the names are changed; SYSTEM_CHARSET and TERMINAL_CHARSET keep the
    // plain names for the retry below and for the error text in INIT_TENC.
    if (TENC == CP932 && SENC == EUCJP) {
        system = "EUCJP-MS";
        replaced = true;
    } else if (SENC == CP932 && TENC == EUCJP) {
        terminal = "EUCJP-MS";
        replaced = true;
    }
    ICONV_ENC2TENC = open(terminal, system);
    ICONV_TENC2ENC = open(system, terminal);
    // An iconv that does not know EUCJP-MS fails in both directions, and the plain names are then
    // tried. If one direction did open, there is no retry and the function reports failure.
    if (replaced && ICONV_ENC2TENC == kClosed && ICONV_TENC2ENC == kClosed) {
        ICONV_ENC2TENC = open(TERMINAL_CHARSET, SYSTEM_CHARSET);
        ICONV_TENC2ENC = open(SYSTEM_CHARSET, TERMINAL_CHARSET);
    }
    return ICONV_ENC2TENC != kClosed && ICONV_TENC2ENC != kClosed;
}

bool open_unicode_converters() {
    close(ICONV_ENC2UTF16);
    close(ICONV_UTF16TOENC);
    ICONV_ENC2UTF16 = open(UNICODE_CHARSET, SYSTEM_CHARSET);
    ICONV_UTF16TOENC = open(SYSTEM_CHARSET, UNICODE_CHARSET);
    return ICONV_ENC2UTF16 != kClosed && ICONV_UTF16TOENC != kClosed;
}

// Can be called at any time and more than once, as close skips handles that are already closed.
void close_converters() {
    close(ICONV_UTF16TOENC);
    close(ICONV_ENC2UTF16);
    close(ICONV_TENC2ENC);
    close(ICONV_ENC2TENC);
}

// The message has to go out before fatal_exit, and it names both charsets because either may be
// the one iconv rejected.
void INIT_TENC() {
    if (open_terminal_converters()) return;
    ERRORMESSAGE("termenc initialization failed. (system encoding \"" + SYSTEM_CHARSET +
                 "\", terminal encoding \"" + TERMINAL_CHARSET + "\")");
    fatal_exit(255);
}

void INIT_UNICODE() {
    // The character-grid window and the console draw through no font renderer.
    const Screen screen = build_info().screen;
    // For these screens the Unicode handles are not opened here, so a missing UTF-16LE converter
    // cannot stop the program; CONV_TOUNI16 yields 0 units while they stay closed.
    if (screen == Screen::TextWindow || screen == Screen::Console) return;
    if (open_unicode_converters()) return;
    ERRORMESSAGE("termenc initialization failed. (system encoding \"" + SYSTEM_CHARSET +
                 "\", unicode encoding \"" + UNICODE_CHARSET + "\")");
    fatal_exit(255);
}

// DSTLEN counts bytes, not units: a 512-byte buffer holds at most 255 units plus the two-byte
// zero. convert also returns bytes, hence the halving.
uint16_t CONV_TOUNI16(const char* PSRC, size_t SRCLEN, uint16_t* PDST, size_t DSTLEN) {
    const size_t bytes =
        convert(ICONV_ENC2UTF16, PSRC, SRCLEN, reinterpret_cast<char*>(PDST), DSTLEN, 2, 16, true);
    return to_count(bytes / 2);
}

uint16_t CONV_TOTENC(const char* PSRC, size_t SRCLEN, char* PDST, size_t DSTLEN) {
    return to_count(convert(ICONV_ENC2TENC, PSRC, SRCLEN, PDST, DSTLEN, 2, 16, true));
}

uint16_t CONV_FROMTENC(const char* PSRC, size_t SRCLEN, char* PDST, size_t DSTLEN) {
    return to_count(convert(ICONV_TENC2ENC, PSRC, SRCLEN, PDST, DSTLEN, 1, 8, false));
}

// Builds the line back to front. With a space in the punctuation and letters as plain bytes, "ab
// cd" first collects "ab", puts the space before it to make " ab", then puts the last run "cd" in
// front: "cd ab".
std::string CONV_BIDIRTL(const std::string& MSG) {
    std::string result, pending;
    size_t pos = 0;
    while (pos < MSG.size()) {
        const int16_t len = LENGTHMBCHAR_BIDIRTL(static_cast<uint8_t>(MSG[pos]), TENC);
        // At least one byte is taken even when the length is 0 or negative; otherwise pos would
        // not advance and the loop would not end.
        std::string unit = MSG.substr(pos, len > 0 ? len : 1);
        pos += unit.size();
        bool breaking = len > 0 || TERMINAL_BIDIRTL_PUNCTUATION.find(unit) != std::string::npos;
        for (const auto& [from, to] :
             {std::pair(&TERMINAL_BIDIRTL_CONVPAIR1, &TERMINAL_BIDIRTL_CONVPAIR2),
              std::pair(&TERMINAL_BIDIRTL_CONVPAIR2, &TERMINAL_BIDIRTL_CONVPAIR1)}) {
            const size_t k = from->find(unit);
            if (k == std::string::npos) continue;
            // With "(" in one string and ")" at the same position in the other, "(" is written as
            // ")". If the other string is shorter, the unit stays as it is but still ends the run.
            if (k < to->size()) unit = to->substr(k, unit.size());
            breaking = true;
            // Without this stop the second pair would find the mirrored unit and turn it back.
            break;
        }
        if (!breaking) {
            pending += unit;
            continue;
        }
        result = unit + pending + result;
        pending.clear();
    }
    // A run that reaches the end of the line has no breaking unit after it to flush it.
    result = pending + result;
    if (result.size() > 255) result.resize(255);
    return result;
}

} // namespace zk
