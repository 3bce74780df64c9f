// Line breaking of the graphical front end: words are taken off a text until a line is
// full, with the Japanese line-head and line-tail rules for multibyte characters. The
// measure is a parameter so that the rules work the same for any font.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zk {

using TextMeasure = std::function<int(const std::string&)>;

// The reserve character added to every width test (the settings table may change it).
extern std::string I18N_WIDTH_OF_ONE_CHARACTER;

// Takes words off the front of msg onto line until it is full; the word that did not
// fit is left in next_word.
void GETNEXTLINE(std::string& line, std::string& msg, std::string& next_word, int width,
                 const TextMeasure& measure);

// The whole text broken into lines (leading blanks removed; no lines for empty text).
std::vector<std::string> wrap_text(const std::string& text, int width, const TextMeasure& measure);

} // namespace zk
