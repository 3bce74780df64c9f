// Word and number parsing and formatting: taking words and numbers off data lines,
// yes/no words, number texts, message templates with "#" placeholders, case-blind tests,
// and escaping player-chosen names into file names. Byte strings in the system encoding;
// results are cut at 255 bytes and multibyte characters are kept whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zk {

// The bytes file names keep as they are.
inline constexpr const char* ALLOWABLECHARACTERS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890()-=_.";

// How EXTRACTWORDFORPRINT splits multibyte text: true breaks lines only at blanks, false
// makes every multibyte character a word of its own. Read from the settings at start-up.
extern bool END_OF_WORD_CONTAINS_WHITESPACE;

// Word readers: each removes what it returns from the front of S.
int16_t DELETEWHITESPACE(std::string& S);
std::string EXTRACTWORD(std::string& S);
std::string EXTRACTWORD_INTERNAL(std::string& S, bool& SPACEDELETED, bool& WORDISI18N,
                                 bool EOW_CONTAINS_SP);
std::string EXTRACTWORDFORPARSE(std::string& S, bool& SPACEDELETED, bool& WORDISI18N);
// The same for callers that only ask whether blanks preceded the word.
std::string EXTRACTWORDFORPARSE(std::string& S, bool& SPACEDELETED);
std::string EXTRACTWORDFORPRINT(std::string& S, bool& SPACEDELETED, bool& WORDISI18N);
void DELETEFIRSTCHAR(std::string& S);
// The first word as a decimal 32-bit number; 0 when it is not one.
int32_t EXTRACTVALUE(std::string& S);
// The first word as yes/no; the empty word is yes.
bool EXTRACTTF(std::string& S);
bool EVALUATETF(const std::string& S);

std::string RETRIEVEBRACKETSTRING(const std::string& S);
std::string RETRIEVEAPREAMBLE(const std::string& S);
bool PARTMATCHESCRITERIA(const std::string& PART_IN, const std::string& DESC_IN);
bool ASTRINGHASBSTRING(const std::string& A, const std::string& B);
int16_t ASTRINGHASBSTRINGNUM(const std::string& A, const std::string& B);
bool HEADMATCHESSTRING(const std::string& H, const std::string& S);
bool ISPUNCTUATION(char C);
std::unique_ptr<char[]> QUICKPCOPY(const std::string& MSG);

std::string BSTR(int64_t N);
std::string SGNSTR(int16_t N);
std::string WIDESTR(int16_t N, int16_t WIDTH);
int16_t SGN(int32_t N);

// "#1" to "#4" become S1 to S4, an empty replacement leaving nothing; the forms with
// fewer replacements leave the higher numbers as text, as they do a "#" before anything
// else.
std::string REPLACEHASH(const std::string& MSG, const std::string& S1, const std::string& S2,
                        const std::string& S3, const std::string& S4);
std::string REPLACEHASH(const std::string& MSG, const std::string& S1, const std::string& S2,
                        const std::string& S3);
std::string REPLACEHASH(const std::string& MSG, const std::string& S1, const std::string& S2);
// Only the first "#" becomes S.
std::string REPLACEHASH(const std::string& MSG, const std::string& S);

std::string TEXTENCODE(const std::string& SRC);
std::string TEXTENCODE_(const std::string& SRC);
std::string TEXTDECODE(const std::string& SRC);
bool TEXTISO646_ALLOWABLECHECK(char C);

// Module start-up: reads END_OF_WORD_CONTAINS_WHITESPACE from the settings.
void texutil_init();

} // namespace zk
