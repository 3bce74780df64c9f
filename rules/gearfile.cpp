#include "rules/gearfile.h"

#include "core/safe_write.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zk {

namespace {

constexpr size_t MAX_LINE = 255;

// A string attribute must stay on its own line, or the reader would take the rest of
// it for the next item.
std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

void write_list(TextWriter& f, GEAR* chain, GEAR* scratch) {
    for (GEAR* p = chain; p; p = p->NEXT) {
        if (!is_live(p)) continue;
        f.line(BSTR(SAVEFILECONTINUE) + " " + BSTR(p->G) + " " + BSTR(p->S) + " " + BSTR(p->V) +
               " " + BSTR(p->SCALE));

        // Statistics are written only where they differ from a fresh gear of the same kind.
        scratch->G = p->G;
        scratch->S = p->S;
        scratch->V = p->V;
        INITGEAR(scratch);
        std::string stats = "Stats ";
        for (int i = 1; i <= NUMGEARSTATS; ++i)
            if (p->STAT[i] != scratch->STAT[i]) stats += BSTR(i) + " " + BSTR(p->STAT[i]) + " ";
        f.line(stats);
        DISPOSENATT(scratch->NA);
        DISPOSESATT(scratch->SA);

        for (const NATT* n = p->NA; n; n = n->NEXT)
            f.line(BSTR(SAVEFILECONTINUE) + " " + BSTR(n->G) + " " + BSTR(n->S) + " " + BSTR(n->V));
        f.line(BSTR(SAVEFILESENTINEL));
        for (const SATT* s = p->SA; s; s = s->NEXT)
            if (s->INFO.find('<') != std::string::npos) f.line(one_line(s->INFO));
        f.line("Z");

        write_list(f, p->INVCOM, scratch);
        write_list(f, p->SUBCOM, scratch);
    }
    f.line(BSTR(SAVEFILESENTINEL));
}

// Takes the first word off the line when it is a whole decimal number in the 32-bit
// range. A word that is not a number must not count as 0, or a stray text line
// would open a gear that the file never held.
bool take_number(std::string& line, int32_t& n) {
    const std::string word = EXTRACTWORD(line);
    const bool negative = !word.empty() && word[0] == '-';
    size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    if (i >= word.size()) return false;
    int64_t v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        v = v * 10 + (word[i] - '0');
        if (v > -int64_t{V_MIN}) return false;
    }
    if (negative) v = -v;
    if (v > V_MAX) return false;
    n = static_cast<int32_t>(v);
    return true;
}

class ListReader {
  public:
    ListReader(TextReader& f, GearReadReport& r) : f_(f), r_(r) {}

    GEAR* read_list(GEAR* parent, int depth) {
        GEAR* list = nullptr;
        std::string line;
        while (!stopped()) {
            if (!next_line(line)) break;
            if (line.empty()) break;
            int32_t n = 0;
            if (!take_number(line, n)) continue;
            if (n == SAVEFILESENTINEL) break;
            if (n != SAVEFILECONTINUE) continue;
            if (depth > MAX_GEAR_FILE_DEPTH) {
                r_.too_deep = true;
                break;
            }
            read_record(list, parent, line, depth);
        }
        return list;
    }

  private:
    bool stopped() const { return !r_.complete(); }

    // Reads one line, cut to the longest line a gear file holds. The end of the file
    // here means the file was cut short: every caller is still inside a list.
    bool next_line(std::string& line) {
        if (!f_.next(line)) {
            r_.truncated = true;
            return false;
        }
        if (line.size() > MAX_LINE) line.resize(MAX_LINE);
        return true;
    }

    // The next number of a record line in its field's range; a word that is none
    // reads 0 and marks the file.
    int32_t field(std::string& line, int64_t lo, int64_t hi) {
        const std::string word = EXTRACTWORD(line);
        std::string copy = word;
        int32_t n = 0;
        if (word.empty()) return 0;
        if (!take_number(copy, n) || n < lo || n > hi) {
            r_.bad_number = true;
            return 0;
        }
        return n;
    }
    int16_t field16(std::string& line) { return static_cast<int16_t>(field(line, -32768, 32767)); }

    void read_record(GEAR*& list, GEAR* parent, std::string header, int depth) {
        const int16_t g = field16(header);
        const int16_t s = field16(header);
        const int16_t v = field16(header);
        const int16_t scale = field16(header);

        GEAR* p = ADDGEAR(list, parent);
        if (!p) return;
        // The defaults are those of a gear without a parent, as the writer computed them.
        p->PARENT = nullptr;
        p->G = g;
        p->S = s;
        p->V = v;
        INITGEAR(p);
        p->PARENT = parent;
        DISPOSENATT(p->NA);
        p->SCALE = scale;

        std::string line;
        if (!next_line(line)) return;
        EXTRACTWORD(line);
        while (!line.empty()) {
            const int32_t i = field(line, V_MIN, V_MAX);
            const int16_t x = field16(line);
            if (i >= 1 && i <= NUMGEARSTATS) p->STAT[i] = x;
        }

        if (!read_numeric_attributes(p)) return;

        for (;;) {
            if (!next_line(line)) return;
            if (line.find('<') == std::string::npos) break;
            // A stray CR inside the line reads as the blank the writer makes of it, so
            // that the attribute keeps its label when it is saved and read again.
            std::replace(line.begin(), line.end(), '\r', ' ');
            SETSATT(p->SA, line);
            if (LABELSMATCH(line, "NAME") || LABELSMATCH(line, "NAME_I18N") ||
                LABELSMATCH(line, "NAME_RENAME"))
                SET_CHECK_DUPLICATENAMES(RETRIEVEASTRING(line));
        }

        p->INVCOM = read_list(p, depth + 1);
        if (stopped()) return;
        p->SUBCOM = read_list(p, depth + 1);
    }

    // New numeric attributes go to the front of a list, so they are collected first
    // and entered last to first: the list then keeps the file's order and a saved
    // gear reads back exactly as it was written. A later line for the same attribute
    // replaces an earlier one, as setting it twice would.
    bool read_numeric_attributes(GEAR* p) {
        std::vector<NATT> lines;
        std::string line;
        for (;;) {
            if (!next_line(line)) return false;
            int32_t n = 0;
            if (!take_number(line, n)) continue;
            if (n == SAVEFILESENTINEL) break;
            if (n != SAVEFILECONTINUE) continue;
            NATT a;
            a.G = field16(line);
            a.S = field16(line);
            a.V = field(line, V_MIN, V_MAX);
            auto same = std::find_if(lines.begin(), lines.end(),
                                     [&](const NATT& b) { return b.G == a.G && b.S == a.S; });
            if (same != lines.end())
                same->V = a.V;
            else
                lines.push_back(a);
        }
        for (auto a = lines.rbegin(); a != lines.rend(); ++a)
            SETNATT(p->NA, a->G, a->S, a->V);
        return true;
    }

    TextReader& f_;
    GearReadReport& r_;
};

} // namespace

void WRITECGEARS(TextWriter& file, GEAR* chain) {
    PURGE_ATT(chain);
    GEAR* scratch = NEWGEAR(nullptr);
    if (!scratch) return;
    write_list(file, chain, scratch);
    DISPOSEGEAR(scratch);
}

GEAR* READCGEARS(TextReader& file, GearReadReport& report) {
    report = GearReadReport{};
    ListReader reader(file, report);
    return reader.read_list(nullptr, 1);
}

bool save_gear_file(const std::string& path, GEAR* chain) {
    TextWriter w;
    WRITECGEARS(w, chain);
    return safe_write_file(path, w.text());
}

GEAR* load_gear_file(const std::string& path, GearReadReport& report) {
    std::string text;
    if (!read_text_file(path, text)) {
        report = GearReadReport{};
        report.unreadable = true;
        return nullptr;
    }
    TextReader r(std::move(text));
    return READCGEARS(r, report);
}

GEAR* READCGEARS(TextReader& file) {
    GearReadReport report;
    return READCGEARS(file, report);
}

} // namespace zk
