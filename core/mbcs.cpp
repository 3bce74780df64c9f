#include "core/mbcs.h"

#include <algorithm>

namespace zk {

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
        const int16_t len = LENGTHMBCHAR(static_cast<uint8_t>(msg[pos]), enc);
        const size_t take = std::min<size_t>(len > 0 ? len : 1, msg.size() - pos);
        visit(pos, take, len > 0);
        pos += take;
    }
}
} // namespace

bool ISEUCCHARLEADBYTE(uint8_t C) {
    return in(C, 161, 254) || C == 142 || C == 143;
}
bool ISEUCCHARTRAILBYTE(uint8_t C) {
    return in(C, 161, 254);
}
bool ISUTF8CHARLEADBYTE(uint8_t C) {
    return in(C, 192, 247);
}
bool ISUTF8CHARTRAILBYTE(uint8_t C) {
    return in(C, 128, 191);
}
bool ISSJISCHARLEADBYTE(uint8_t C) {
    return in(C, 129, 159) || in(C, 224, 239);
}
bool ISSJISCHARTRAILBYTE(uint8_t C) {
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
    if (ISEUCCHARLEADBYTE(C)) return C == 143 ? 3 : 2;
    return ISEUCCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHEUCKRCHAR(uint8_t C) {
    if (ISEUCCHARLEADBYTE(C)) return C == 142 || C == 143 ? 0 : 2;
    return ISEUCCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHEUCCNCHAR(uint8_t C) {
    return LENGTHEUCKRCHAR(C);
}

int16_t LENGTHEUCTWCHAR(uint8_t C) {
    if (ISEUCCHARLEADBYTE(C)) return C == 142 ? 4 : C == 143 ? 0 : 2;
    return ISEUCCHARTRAILBYTE(C) ? 1 : 0;
}

int16_t LENGTHUTF8CHAR(uint8_t C) {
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
    return len == 0 && C >= 128 ? 1 : len;
}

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

} // namespace zk
