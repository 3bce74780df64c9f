/*
 * Fills lines word by word, taking widths from the caller's measure. The word that did not fit
 * starts the next line, and wrapping ends when no word is left over. A carriage return at a line's
 * end marks the line as finished.
 */
#include "gfx/textlayout.h"

#include "core/colors.h"
#include "core/mbcs.h"
#include "core/texutil.h"

namespace zk {

std::string I18N_WIDTH_OF_ONE_CHARACTER = "M";

void GETNEXTLINE(std::string& line, std::string& msg, std::string& next_word, int width,
                 const TextMeasure& measure) {
    next_word.clear();
    if (line == " ") line.clear();
    while (line.empty() || line.back() != '\r') {
        bool blanks = false, multibyte = false;
        std::string w = EXTRACTWORDFORPRINT(msg, blanks, multibyte);
        if (w.empty()) break;
        if (measure(line + " " + w + I18N_WIDTH_OF_ONE_CHARACTER + " ") < width) {
            line += blanks ? " " + w : w;
            continue;
        }
        if (multibyte) {
            // A character that may not start a line is hung onto this one despite the width.
            if (PROHIBITATIONHEAD.find(w) != std::string::npos) {
                line += w + "\r";
                break;
            }
            std::string tail = TAILMBCHAR(line);
            if (!tail.empty() && PROHIBITATIONTRAIL.find(tail) != std::string::npos) {
                // This character may not end a line, so it moves down in front of the word.
                line.erase(line.size() - tail.size());
                w = tail + w;
            }
        }
        next_word = w;
        break;
    }
    if (!line.empty() && line.back() == '\r') {
        // The mark becomes a blank, and the next word is fetched here because the loop left none
        // over.
        line.back() = ' ';
        bool blanks = false, multibyte = false;
        next_word = EXTRACTWORDFORPRINT(msg, blanks, multibyte);
    }
}

std::vector<std::string> wrap_text(const std::string& text, int width, const TextMeasure& measure) {
    std::string msg = text;
    size_t start = msg.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    msg.erase(0, start);
    std::vector<std::string> lines;
    std::string line = " ", next;
    do {
        GETNEXTLINE(line, msg, next, width, measure);
        lines.push_back(line);
        line = next;
    } while (!line.empty());
    return lines;
}

} // namespace zk
