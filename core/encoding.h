// Encodings: the system encoding the text is kept in, the terminal encoding the player's
// screen expects, the glibc iconv converters between them and UTF-16LE, and the
// reordering of a line for a right-to-left terminal. Chosen once at start-up.
#pragma once

#include "core/mbcs.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk {

inline constexpr const char* UNICODE_CHARSET = "UTF-16LE";

// Names as given to iconv; set with SENC and TENC at start-up.
extern std::string SYSTEM_CHARSET;
extern std::string TERMINAL_CHARSET;
extern bool TERMINAL_BIDIRTL;
// Units that always break a run in the right-to-left reordering, and the two mirror
// strings: the byte at position K of one is the mirror image of the byte at K of the other.
extern std::string TERMINAL_BIDIRTL_PUNCTUATION;
extern std::string TERMINAL_BIDIRTL_CONVPAIR1;
extern std::string TERMINAL_BIDIRTL_CONVPAIR2;

// Maps a locale or encoding name to its kind and to the name iconv is given.
ENC_TYPE PARSE_ENCTYPE(const std::string& ENCODING, std::string& CHARSET);

// The terminal encoding the environment asks for, empty when it names none: ZONDERAK_LANG
// as given, else the first of LC_ALL, LC_MESSAGES, LOCALE and LANG with its "@modifier"
// dropped, "POSIX" read as "C", "utf8" as "UTF-8", and the locale's own codeset when the
// value has none.
std::string terminal_encoding_from_environment();

// Selection from the settings table and the environment (start-up of termenc).
void GET_SENC();
void GET_TENC();
void GET_ENC();
// Open the converters for the chosen encodings; a failure is reported and stops the
// program with exit code 255.
void INIT_TENC();
void INIT_UNICODE();
// The same without stopping: false when a converter cannot be opened. Reopening closes
// the old converters first.
bool open_terminal_converters();
bool open_unicode_converters();
void close_converters();

// Conversions into a caller's buffer of DSTLEN bytes. Bytes that cannot be converted
// appear as "#$" and hexadecimal digits; a full buffer ends the conversion early; the
// output is always zero-terminated. Results count what was written before the terminator.
// System encoding to UTF-16LE; the result counts 16-bit units.
uint16_t CONV_TOUNI16(const char* PSRC, size_t SRCLEN, uint16_t* PDST, size_t DSTLEN);
// System to terminal encoding (two terminating zero bytes).
uint16_t CONV_TOTENC(const char* PSRC, size_t SRCLEN, char* PDST, size_t DSTLEN);
// Terminal to system encoding (one terminating zero byte).
uint16_t CONV_FROMTENC(const char* PSRC, size_t SRCLEN, char* PDST, size_t DSTLEN);

// One line reordered for a right-to-left terminal: runs of plain bytes keep their order,
// the runs and breaking units are reversed, and paired brackets are mirrored.
std::string CONV_BIDIRTL(const std::string& MSG);

void termenc_init();
void termenc_fini();

} // namespace zk
