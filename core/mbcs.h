// Multibyte text: byte classes and character lengths of the supported encodings, display
// widths, whole first and last characters, and the console line editor. The tests look at
// single bytes only; a string cut inside a character is measured and copied up to its end
// and never read past it.
#pragma once

#include <cstdint>
#include <string>

namespace zk {

enum ENC_TYPE : uint8_t {
    ENC_UNKNOWN = 0,
    SINGLEBYTE = 1,
    EUCJP = 2,
    EUCKR = 3,
    EUCCN = 4,
    EUCTW = 5,
    UTF8 = 6,
    SJIS = 7,
    CP932 = 8,
};

// System and terminal encodings; the encoding module sets them once at start-up.
extern ENC_TYPE SENC;
extern ENC_TYPE TENC;

bool ISEUCCHARLEADBYTE(uint8_t C);
bool ISEUCCHARTRAILBYTE(uint8_t C);
bool ISUTF8CHARLEADBYTE(uint8_t C);
bool ISUTF8CHARTRAILBYTE(uint8_t C);
bool ISSJISCHARLEADBYTE(uint8_t C);
bool ISSJISCHARTRAILBYTE(uint8_t C);
bool ISCP932CHARLEADBYTE(uint8_t C);
bool ISCP932CHARTRAILBYTE(uint8_t C);

bool ISMBCHARLEADBYTE(uint8_t C, ENC_TYPE ENC);
bool ISMBCHARLEADBYTE(uint8_t C);
bool ISMBCHARTRAILBYTE(uint8_t C, ENC_TYPE ENC);

int16_t LENGTHEUCJPCHAR(uint8_t C);
int16_t LENGTHEUCKRCHAR(uint8_t C);
int16_t LENGTHEUCCNCHAR(uint8_t C);
int16_t LENGTHEUCTWCHAR(uint8_t C);
int16_t LENGTHUTF8CHAR(uint8_t C);
int16_t LENGTHSJISCHAR(uint8_t C);
int16_t LENGTHCP932CHAR(uint8_t C);

// Bytes of the character that begins with C: 2 to 4 for a lead byte, 1 for a stray trail
// byte, 0 for a single-byte character.
int16_t LENGTHMBCHAR(uint8_t C, ENC_TYPE ENC);
int16_t LENGTHMBCHAR(uint8_t C);
// As LENGTHMBCHAR, but every byte of 128 or more is at least a unit of one byte.
int16_t LENGTHMBCHAR_BIDIRTL(uint8_t C, ENC_TYPE ENC);

// Display cells: 2 for every multibyte unit, 1 for every other byte.
int16_t WIDTHMBCHARSTR(const std::string& MSG);
std::string HEADMBCHAR(const std::string& MSG);
std::string TAILMBCHAR(const std::string& MSG);
std::string TAILMBCHAR(const std::string& MSG, ENC_TYPE ENC);
// How many bytes of S fit in MAXWIDTH cells without splitting a character.
int16_t MBCHARTRIMEDLENGTH(const std::string& S, int16_t MAXWIDTH);

// Applies one key (or, with KEY 0, the input-method text ADDSTR) to the line BASESTR.
// Returns 0 when consumed, 255 while a multibyte character is incomplete, else KEY.
// STATE and MBCHAR_WORK carry a character being typed between calls (start 0, empty).
uint8_t EDITMBCHARSTR(std::string& BASESTR, int16_t MAXLEN, int16_t MAXWIDTH, uint8_t KEY,
                      const char* ADDSTR, int8_t& STATE, std::string& MBCHAR_WORK);

} // namespace zk
