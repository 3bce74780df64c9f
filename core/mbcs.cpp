/*
 * Measures and cuts multibyte text and edits an input line one key at a time. Byte-class tests
 * feed the length functions, LENGTHMBCHAR picks one by encoding, and the width, head, tail and
 * trim routines step through strings by its result. Stored text is read in SENC, while keys typed
 * into EDITMBCHARSTR are read in TENC and converted once a character is complete.
 */
#include "core/mbcs.h"

#include "core/encoding.h"
#include "core/texutil.h"

#include <algorithm>

namespace zk {

// While an encoding is unknown or SINGLEBYTE, LENGTHMBCHAR gives 0 for every byte, so text is
// handled byte by byte, one cell each.
ENC_TYPE SENC = ENC_UNKNOWN;
ENC_TYPE TENC = ENC_UNKNOWN;

namespace {
constexpr bool in(uint8_t c, int lo, int hi) {
    return c >= lo && c <= hi;
}

// Walks the units of MSG as the width and tail routines count them; a unit cut short by
// the end of the string ends there.
template <typename Visit> void for_each_unit(const std::string& msg, ENC_TYPE enc, Visit visit) {
    size_t pos = 0;
    while (pos < msg.size()) {
        // The visitor gets the start, the byte count and whether the unit counts as multibyte. In
        // UTF-8, "a" followed by bytes 227 and 129 gives (0, 1, false) and (1, 2, true): the
        // second unit wants three bytes but only two are left.
        const int16_t len = LENGTHMBCHAR(static_cast<uint8_t>(msg[pos]), enc);
        // A length of 0 still takes one byte, otherwise the loop would not advance.
        const size_t take = std::min<size_t>(len > 0 ? len : 1, msg.size() - pos);
        visit(pos, take, len > 0);
        pos += take;
    }
}
} // namespace

bool ISEUCCHARLEADBYTE(uint8_t C) {
    // 142 and 143 are the EUC single shifts, which introduce further character sets.
    return in(C, 161, 254) || C == 142 || C == 143;
}
bool ISEUCCHARTRAILBYTE(uint8_t C) {
    // This range lies wholly inside the lead range, so a byte alone cannot tell whether it starts
    // a character; strings have to be walked from the front.
    return in(C, 161, 254);
}
bool ISUTF8CHARLEADBYTE(uint8_t C) {
    return in(C, 192, 247);
}
bool ISUTF8CHARTRAILBYTE(uint8_t C) {
    return in(C, 128, 191);
}
bool ISSJISCHARLEADBYTE(uint8_t C) {
    // The gap from 160 to 223 holds the single-byte half-width katakana.
    return in(C, 129, 159) || in(C, 224, 239);
}
bool ISSJISCHARTRAILBYTE(uint8_t C) {
    // Trail bytes reach down into ASCII, from '@' to '~', so they too are recognised by position
    // only.
    return in(C, 64, 126) || in(C, 128, 252);
}
bool ISCP932CHARLEADBYTE(uint8_t C) {
    return in(C, 129, 159) || in(C, 224, 252);
}
bool ISCP932CHARTRAILBYTE(uint8_t C) {
    return in(C, 64, 126) || in(C, 128, 252);
}

bool ISMBCHARLEADBYTE(uint8_t C, ENC_TYPE ENC) {
    switch (ENC) {
    case EUCJP:
    case EUCKR:
    case EUCCN:
    case EUCTW:
        return ISEUCCHARLEADBYTE(C);
    case UTF8:
        return ISUTF8CHARLEADBYTE(C);
    case SJIS:
        return ISSJISCHARLEADBYTE(C);
    case CP932:
        return ISCP932CHARLEADBYTE(C);
    default:
        return false;
    }
}

bool ISMBCHARLEADBYTE(uint8_t C) {
    return ISMBCHARLEADBYTE(C, SENC);
}

bool ISMBCHARTRAILBYTE(uint8_t C, ENC_TYPE ENC) {
    switch (ENC) {
    case EUCJP:
    case EUCKR:
    case EUCCN:
    case EUCTW:
        return ISEUCCHARTRAILBYTE(C);
    case UTF8:
        return ISUTF8CHARTRAILBYTE(C);
    case SJIS:
        return ISSJISCHARTRAILBYTE(C);
    case CP932:
        return ISCP932CHARTRAILBYTE(C);
    default:
        return false;
    }
}

int16_t LENGTHEUCJPCHAR(uint8_t C) {
    // After 143 come two more bytes; 142 and the ordinary lead bytes are followed by one.
    if (ISEUCCHARLEADBYTE(C)) return C == 143 ? 3 : 2;
    return ISEUCCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHEUCKRCHAR(uint8_t C) {
    // The single shifts have no length in this encoding although the lead test accepts them, so
    // callers must check both.
    if (ISEUCCHARLEADBYTE(C)) return C == 142 || C == 143 ? 0 : 2;
    return ISEUCCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHEUCCNCHAR(uint8_t C) {
    return LENGTHEUCKRCHAR(C);
}

int16_t LENGTHEUCTWCHAR(uint8_t C) {
    // 142 starts a four-byte character: the shift, a plane byte and two more.
    if (ISEUCCHARLEADBYTE(C)) return C == 142 ? 4 : C == 143 ? 0 : 2;
    return ISEUCCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHUTF8CHAR(uint8_t C) {
    // 192 to 223 start two bytes, 224 to 239 three and 240 to 247 four.
    if (ISUTF8CHARLEADBYTE(C)) return C <= 223 ? 2 : C <= 239 ? 3 : 4;
    return ISUTF8CHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHSJISCHAR(uint8_t C) {
    if (ISSJISCHARLEADBYTE(C)) return 2;
    return ISSJISCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHCP932CHAR(uint8_t C) {
    if (ISCP932CHARLEADBYTE(C)) return 2;
    return ISCP932CHARTRAILBYTE(C) ? 1 : 0;
}

// A result of 0 is not a step size; code that walks a string must advance by one byte instead.
int16_t LENGTHMBCHAR(uint8_t C, ENC_TYPE ENC) {
    switch (ENC) {
    case EUCJP:
        return LENGTHEUCJPCHAR(C);
    case EUCKR:
        return LENGTHEUCKRCHAR(C);
    case EUCCN:
        return LENGTHEUCCNCHAR(C);
    case EUCTW:
        return LENGTHEUCTWCHAR(C);
    case UTF8:
        return LENGTHUTF8CHAR(C);
    case SJIS:
        return LENGTHSJISCHAR(C);
    case CP932:
        return LENGTHCP932CHAR(C);
    default:
        return 0;
    }
}

int16_t LENGTHMBCHAR(uint8_t C) {
    return LENGTHMBCHAR(C, SENC);
}

int16_t LENGTHMBCHAR_BIDIRTL(uint8_t C, ENC_TYPE ENC) {
    const int16_t len = LENGTHMBCHAR(C, ENC);
    // For example, EUC-KR byte 142 has length 0 and becomes 1 here.
    return len == 0 && C >= 128 ? 1 : len;
}

// Width follows the encoding and not the glyph: an accented Latin letter of two UTF-8 bytes counts
// as two cells. The sum is kept in an int and capped at 32767.
int16_t WIDTHMBCHARSTR(const std::string& MSG) {
    int width = 0;
    for_each_unit(MSG, SENC, [&](size_t, size_t, bool multibyte) { width += multibyte ? 2 : 1; });
    return static_cast<int16_t>(std::min(width, int{INT16_MAX}));
}

std::string HEADMBCHAR(const std::string& MSG) {
    if (MSG.empty()) return {};
    const int16_t len = LENGTHMBCHAR(static_cast<uint8_t>(MSG[0]));
    return MSG.substr(0, len > 0 ? len : 1);
}

// Each visit overwrites the last, so the final unit remains. Empty text gives an empty result.
std::string TAILMBCHAR(const std::string& MSG, ENC_TYPE ENC) {
    size_t start = 0, length = 0;
    for_each_unit(MSG, ENC, [&](size_t pos, size_t take, bool) {
        start = pos;
        length = take;
    });
    return MSG.substr(start, length);
}

std::string TAILMBCHAR(const std::string& MSG) {
    return TAILMBCHAR(MSG, SENC);
}

int16_t MBCHARTRIMEDLENGTH(const std::string& S, int16_t MAXWIDTH) {
    size_t pos = 0;
    int width = 0;
    while (pos < S.size() && width < MAXWIDTH) {
        const int16_t len = LENGTHMBCHAR(static_cast<uint8_t>(S[pos]));
        if (len > 0) {
            // A character that would cross the limit is left out whole. With MAXWIDTH 4, "a" and
            // two three-byte characters reach width 3 at byte 4; the next would make 5, so the
            // result is 4.
            if (width + 2 > MAXWIDTH) break;
            width += 2;
            pos += std::min<size_t>(len, S.size() - pos);
        } else {
            width += 1;
            pos += 1;
        }
    }
    return static_cast<int16_t>(std::min<size_t>(pos, INT16_MAX));
}

// STATE is the number of trail bytes still expected, and 0 means that KEY starts something new.
// MBCHAR_WORK collects the bytes in the terminal encoding; both must be passed back unchanged
// between calls.
uint8_t EDITMBCHARSTR(std::string& BASESTR, int16_t MAXLEN, int16_t MAXWIDTH, uint8_t KEY,
                      const char* ADDSTR, int8_t& STATE, std::string& MBCHAR_WORK) {
    // The line is a 255-byte string whatever the caller asks for.
    const size_t maxlen = static_cast<size_t>(std::clamp<int16_t>(MAXLEN, 0, 255));
    const auto reset = [&] {
        STATE = 0;
        MBCHAR_WORK.clear();
    };
    if (BASESTR.empty() && STATE == 0) MBCHAR_WORK.clear();
    if (KEY == 0) {
        // Leaves STATE and MBCHAR_WORK alone, so an idle call between two bytes does not lose a
        // character.
        if (!ADDSTR) return 0;
        const std::string add = ADDSTR;
        // The text goes in whole or not at all, and without conversion, so it must already be in
        // the system encoding.
        if (BASESTR.size() + add.size() <= maxlen &&
            WIDTHMBCHARSTR(BASESTR) + WIDTHMBCHARSTR(add) <= MAXWIDTH)
            BASESTR += add;
        reset();
        return 0;
    }
    if (STATE == 0) {
        if (KEY == 8) {
            // Backspace removes the whole last character, not just its last byte.
            BASESTR.resize(BASESTR.size() - TAILMBCHAR(BASESTR).size());
            reset();
            return 0;
        }
        if (KEY == 21) {
            BASESTR.clear();
            reset();
            return 0;
        }
        if (TEXTISO646_ALLOWABLECHECK(static_cast<char>(KEY))) {
            // A full line still consumes the key; it is dropped and not handed back.
            if (BASESTR.size() < maxlen && WIDTHMBCHARSTR(BASESTR) < MAXWIDTH)
                BASESTR += static_cast<char>(KEY);
            reset();
            return 0;
        }
        // A lead byte of no length (such as the EUC-KR single shifts) starts no character
        // here: counting down from it would never end.
        const int16_t length = LENGTHMBCHAR(KEY, TENC);
        if (ISMBCHARLEADBYTE(KEY, TENC) && length >= 2) {
            STATE = static_cast<int8_t>(length);
            MBCHAR_WORK.clear();
            // If there is no room, MBCHAR_WORK stays empty but STATE is still set, so the trail
            // bytes are swallowed and not taken for new keys.
            if (BASESTR.size() + length <= maxlen && WIDTHMBCHARSTR(BASESTR) + 2 <= MAXWIDTH)
                MBCHAR_WORK += static_cast<char>(KEY);
            --STATE;
            return 255;
        }
        reset();
        return KEY;
    }
    // A key that cannot continue the character cancels it and is itself consumed.
    if (!ISMBCHARTRAILBYTE(KEY, TENC)) {
        reset();
        return 0;
    }
    if (!MBCHAR_WORK.empty()) MBCHAR_WORK += static_cast<char>(KEY);
    // A three-byte character leaves STATE at 2 after its lead byte; the next byte makes it 1 and
    // returns 255, and the last makes it 0 and goes on to the conversion.
    if (--STATE > 0) return 255;
    char converted[16];
    const uint16_t n =
        CONV_FROMTENC(MBCHAR_WORK.data(), MBCHAR_WORK.size(), converted, sizeof converted);
    // The system encoding may need more bytes than the terminal's; the line never
    // grows past its limit.
    if (BASESTR.size() + n <= maxlen) BASESTR.append(converted, n);
    reset();
    return 0;
}

} // namespace zk
