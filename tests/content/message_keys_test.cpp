// Every message key the game's code can look up is in our tables. The code is read as
// text: each lookup of the screen table (MSGSTRING) and of the message table
// (I18N_MSGSTRING) is followed back to the literals its key is made of, through local
// variables, conditional expressions and the callers of the small helpers that pass a
// key on. A key built from a literal and a number (or a word) must have its range
// declared below, and every key of that range must be in the table; a lookup whose
// keys cannot be told fails the test until the way its keys are made is plain.
#include "core/config.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "rules/characters.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"
#include "world/combatglue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Reads the source tree as text, works out the labels each lookup can ask for and searches the
// loaded tables for them. scan_lookups fills a Scanner with one Source and its Headers per file,
// then hands the lookup's arguments to evaluate or labels, which follow names back to literals. A
// position is an offset into one file's blanked text and goes with that file's index. In the
// results, no value means the keys cannot be told, an empty set means that nothing is looked up,
// and a built key must match an entry of families().
enum class Table { Screen, Messages };

// A key: a whole label, or a label with one part (a number, a word) left open.
struct Key {
    // For a whole label, prefix holds all of it and suffix stays empty. For a built one the open
    // part lies between the two: "SKILL_" + n is {"SKILL_", "", true}.
    std::string prefix, suffix;
    bool built = false;
    // built takes part in the order because the plain label "SKILL_" and the open "SKILL_" + n
    // have the same prefix and suffix. Without it a set would keep just one of them.
    bool operator<(const Key& o) const {
        return std::tie(built, prefix, suffix) < std::tie(o.built, o.prefix, o.suffix);
    }
};
using Keys = std::set<Key>;

bool ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string trim(const std::string& s) {
    // A string of nothing but blanks has to be caught here, since substr throws when its start is
    // npos.
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The index just past the string or character literal that starts at I.
size_t skip_literal(const std::string& s, size_t i) {
    const char q = s[i];
    // A backslash takes the next character with it, so an escaped quote does not end the literal.
    // One that is never closed ends at the end of the text.
    for (++i; i < s.size() && s[i] != q; ++i)
        if (s[i] == '\\') ++i;
    return std::min(i + 1, s.size());
}

// One source file with its comments blanked out and its brackets paired.
struct Source {
    std::string path, text;
    // Keyed by offset: close_of leads from an opening bracket to its partner and open_of leads
    // back. Code that walks backwards, such as find_headers, needs the second.
    std::map<size_t, size_t> close_of, open_of; // (), [] and {} pairs both ways

    Source(std::string p, const std::string& raw) : path(std::move(p)), text(raw) {
        // Comments are overwritten with blanks and not cut out, and their newlines stay, so that
        // offsets and line_of still fit the file on disk. Literals are stepped over first, because
        // a "//" inside a string starts no comment.
        for (size_t i = 0; i < text.size();) {
            if (text[i] == '"' || text[i] == '\'') {
                i = skip_literal(text, i);
            } else if (text.compare(i, 2, "//") == 0) {
                for (; i < text.size() && text[i] != '\n'; ++i)
                    text[i] = ' ';
            } else if (text.compare(i, 2, "/*") == 0) {
                // For a comment that is never closed, find gives npos, the smaller value is size -
                // 2, and adding 2 makes end the end of the text.
                const size_t end = std::min(text.find("*/", i + 2), text.size() - 2) + 2;
                for (; i < end; ++i)
                    if (text[i] != '\n') text[i] = ' ';
            } else {
                ++i;
            }
        }
        // Runs after the blanking, so brackets in comments are already gone, and those in literals
        // are skipped. A closing bracket is paired with the latest open one whatever its kind,
        // which relies on the file's brackets being balanced. Brackets left without a partner get
        // no entry in either map.
        std::vector<size_t> stack;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"' || c == '\'') {
                // skip_literal gives the index past the literal; the loop's own ++i would then
                // miss one character, hence the - 1.
                i = skip_literal(text, i) - 1;
            } else if (c == '(' || c == '[' || c == '{') {
                stack.push_back(i);
            } else if ((c == ')' || c == ']' || c == '}') && !stack.empty()) {
                close_of[stack.back()] = i;
                open_of[i] = stack.back();
                stack.pop_back();
            }
        }
    }
    int line_of(size_t pos) const {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
    }
};

// Splits S at the top-level commas.
std::vector<std::string> split_args(const std::string& s) {
    // The result holds at least one element: an empty string gives one empty part. Callers rely on
    // that when they read args[0] without asking for the size. A trailing comma also gives an
    // empty last part, which element skips.
    std::vector<std::string> out;
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            i = skip_literal(s, i) - 1;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(trim(s.substr(from, i - from)));
            from = i + 1;
        }
    }
    out.push_back(trim(s.substr(from)));
    return out;
}

// The first top-level occurrence of C in S (a ':' of "::" does not count, nor a '+' of
// "++" or "+=").
size_t find_top(const std::string& s, char c, size_t from = 0) {
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        const char x = s[i];
        // C is compared before the brackets are counted, so C may itself be a closing bracket. A
        // search for ')' in the text after an opening '(' then finds its partner: in "f(x)) + y"
        // the inner pair raises and lowers depth, and the second ')' is the answer.
        if (x == c && depth == 0) {
            const char next = i + 1 < s.size() ? s[i + 1] : '\0';
            const bool part_of_pair = (c == ':' && (next == ':' || (i > 0 && s[i - 1] == ':'))) ||
                                      (c == '+' && (next == '+' || next == '='));
            if (!part_of_pair) return i;
            // Steps over the second character of the pair as well, or the second ':' of "::" would
            // be looked at on its own.
            ++i;
        } else if (x == '"' || x == '\'') {
            i = skip_literal(s, i) - 1;
        } else if (x == '(' || x == '[' || x == '{') {
            ++depth;
        } else if (x == ')' || x == ']' || x == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The text of one or more adjacent string literals, when S is nothing else.
std::optional<std::string> literal_text(const std::string& s) {
    std::string out;
    size_t i = 0;
    // Tells the literal "" from no literal at all: the first gives an empty text, the second no
    // value.
    bool any = false;
    while (true) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i == s.size()) break;
        if (s[i] != '"') return std::nullopt;
        const size_t end = skip_literal(s, i);
        // Copies what lies between the quotes, dropping each backslash and keeping the character
        // after it, so \" gives a plain quote. Several literals run together: "AB" "CD" gives
        // ABCD.
        for (size_t k = i + 1; k + 1 < end; ++k) {
            if (s[k] == '\\') ++k;
            out += s[k];
        }
        i = end;
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

// A function or lambda with a body: its name (empty for an unnamed lambda), its
// parameter names and where its body lies.
struct Header {
    std::string name;
    std::vector<std::string> params, defaults; // defaults: empty where there is none
    size_t start = 0, body_open = 0, body_close = 0;
    bool lambda = false;
};

// Looks at each '{' and asks whether a parameter list stands before it. In "int f(int a) const {"
// the walk back from the brace stops just after ')', leaves "const" in between, and then reads the
// name f before the matching '('. Braces of structs, namespaces and initialisers fail one of these
// tests and are passed over.
std::vector<Header> find_headers(const Source& src) {
    static const std::set<std::string> not_functions = {"if",     "for",   "while",
                                                        "switch", "catch", "sizeof"};
    std::vector<Header> out;
    const std::string& t = src.text;
    for (const auto& [open, close] : src.close_of) {
        if (t[open] != '{') continue;
        // Back over qualifiers and a trailing return type to the parameter list.
        size_t p = open;
        while (p > 0 && t[p - 1] != ')' && t[p - 1] != ';' && t[p - 1] != '}' && t[p - 1] != '{' &&
               t[p - 1] != '=' && t[p - 1] != '(' && t[p - 1] != ',')
            --p;
        if (p == 0 || t[p - 1] != ')') continue;
        const std::string between = trim(t.substr(p, open - p));
        static const std::set<std::string> qualifiers = {"const", "noexcept", "override", "mutable",
                                                         "final"};
        // With no words between ')' and '{' this stays true, which is the plain function. It also
        // lets "if (...) {" and its like through; they are dropped further down by their name.
        bool qualifiers_only = true;
        std::istringstream words(between);
        for (std::string w; words >> w;)
            qualifiers_only = qualifiers_only && qualifiers.count(w);
        const bool trailing_return = between.find("->") != std::string::npos;
        if (!qualifiers_only && !trailing_return) continue;
        const auto paren = src.open_of.find(p - 1);
        if (paren == src.open_of.end()) continue;
        Header h;
        h.body_open = open;
        h.body_close = close;
        size_t q = paren->second;
        while (q > 0 && std::isspace(static_cast<unsigned char>(t[q - 1])))
            --q;
        // A ']' before the parameter list means a lambda. Its name is taken from the variable it
        // is assigned to: "auto held = [&](...) {" is called held. One passed straight to a call
        // has no '=' before it and keeps an empty name, so for_each_call cannot follow it.
        if (q > 0 && t[q - 1] == ']') {
            h.lambda = true;
            const auto bracket = src.open_of.find(q - 1);
            if (bracket == src.open_of.end()) continue;
            size_t e = bracket->second;
            while (e > 0 && std::isspace(static_cast<unsigned char>(t[e - 1])))
                --e;
            if (e > 0 && t[e - 1] == '=') {
                --e;
                while (e > 0 && std::isspace(static_cast<unsigned char>(t[e - 1])))
                    --e;
                size_t b = e;
                while (b > 0 && ident_char(t[b - 1]))
                    --b;
                h.name = t.substr(b, e - b);
            }
            h.start = bracket->second;
        } else {
            size_t b = q;
            while (b > 0 && ident_char(t[b - 1]))
                --b;
            h.name = t.substr(b, q - b);
            if (h.name.empty() || not_functions.count(h.name)) continue;
            // For a function, start is the offset of its name; for a lambda, that of its '['.
            // for_each_call compares against it so as not to take the definition for a call.
            h.start = b;
        }
        // params and defaults grow together and share their index. "const std::string& key = \"\""
        // gives the name key, the last word before the '=', and the default "\"\"", kept as source
        // text to be evaluated later.
        for (const std::string& param :
             split_args(t.substr(paren->second + 1, p - 1 - paren->second - 1))) {
            const size_t eq = param.find('=');
            h.defaults.push_back(eq == std::string::npos ? "" : trim(param.substr(eq + 1)));
            std::string decl = trim(param.substr(0, eq));
            size_t e = decl.size();
            size_t b = e;
            while (b > 0 && ident_char(decl[b - 1]))
                --b;
            h.params.push_back(decl.substr(b, e - b));
        }
        out.push_back(h);
    }
    return out;
}

struct Scanner {
    // sources and headers run in parallel: the file index used throughout picks from both. The
    // methods pass around pointers into headers, so both must be complete before the first lookup
    // is evaluated, as scan_lookups sees to.
    std::vector<Source> sources;
    std::vector<std::vector<Header>> headers;

    // The headers whose bodies hold POS, innermost first.
    std::vector<const Header*> enclosing(size_t file, size_t pos) const {
        std::vector<const Header*> out;
        for (const Header& h : headers[file])
            if (h.body_open < pos && pos < h.body_close) out.push_back(&h);
        // Of two bodies around the same position, the one that opens later is the inner one. So
        // front() is the nearest function or lambda and back() the outermost.
        std::sort(out.begin(), out.end(),
                  [](const Header* a, const Header* b) { return a->body_open > b->body_open; });
        return out;
    }

    // Gives the keys that an expression at POS can stand for. POS matters because a bare name is
    // resolved from the functions around it. The kinds of expression are tried in a fixed order,
    // and whatever fits none, such as a call of std::to_string, has no value.
    std::optional<Keys> evaluate(const std::string& expr, size_t file, size_t pos,
                                 int depth = 0) const {
        std::string e = trim(expr);
        // The depth limit ends chains that lead back to themselves, such as a helper that passes
        // its parameter on to itself.
        if (depth > 8 || e.empty()) return std::nullopt;
        // Strips a pair of parentheses only when the first '(' closes at the very end. In ("A") +
        // ("B") it closes at index 4, not at the last index 12, so the text stays whole.
        while (e.front() == '(' && find_top(e.substr(1), ')') == e.size() - 2)
            e = trim(e.substr(1, e.size() - 2));
        if (auto lit = literal_text(e)) return Keys{{*lit, "", false}};
        // The '?' is looked for before the '+' because a conditional binds more loosely: c ? "A" :
        // "B" + n is a choice between A and the built key B + n. In a chain, c ? "A" : d ? "B" :
        // "C", the part after the first ':' is evaluated as a conditional again, which gives A, B
        // and C.
        const size_t question = find_top(e, '?');
        if (question != std::string::npos) {
            const size_t colon = find_top(e, ':', question + 1);
            if (colon == std::string::npos) return std::nullopt;
            auto a = evaluate(e.substr(question + 1, colon - question - 1), file, pos, depth + 1);
            auto b = evaluate(e.substr(colon + 1), file, pos, depth + 1);
            if (!a || !b) return std::nullopt;
            a->insert(b->begin(), b->end());
            return a;
        }
        if (find_top(e, '+') != std::string::npos) return concatenation(e, file, pos, depth);
        // The prefix "std::string(" is 12 characters long, and one more goes for the closing
        // parenthesis, so 13 come off the length.
        if (e.rfind("std::string(", 0) == 0 && e.back() == ')')
            return evaluate(e.substr(12, e.size() - 13), file, pos, depth + 1);
        if (e == "nullptr") return Keys{}; // no key, so no lookup
        if (std::all_of(e.begin(), e.end(), ident_char)) return resolve(e, file, pos, depth);
        if (e.find('[') != std::string::npos) return element(e, file, depth);
        return std::nullopt;
    }

    // Parts joined by "+": at most one part may stay open.
    std::optional<Keys> concatenation(const std::string& e, size_t file, size_t pos,
                                      int depth) const {
        std::vector<std::string> parts;
        for (size_t from = 0;;) {
            const size_t plus = find_top(e, '+', from);
            parts.push_back(e.substr(from, plus == std::string::npos ? plus : plus - from));
            if (plus == std::string::npos) break;
            from = plus + 1;
        }
        // Starts from one empty key and appends each part to every key so far, so parts with 2 and
        // 3 values give 6 keys. For "A_" + n + "_B" the key goes from {"A_", "", false} to {"A_",
        // "", true} and ends as {"A_", "_B", true}.
        Keys done = {{"", "", false}};
        for (const std::string& part : parts) {
            // A part that cannot be told (a number, a word from a file) is the open part.
            const Keys v = evaluate(part, file, pos, depth + 1).value_or(Keys{{"", "", true}});
            Keys next;
            for (const Key& k : done)
                for (const Key& x : v) {
                    // A key has room for one open part, between prefix and suffix. A second one
                    // makes the whole expression untellable.
                    if (k.built && x.built) return std::nullopt;
                    if (k.built)
                        next.insert({k.prefix, k.suffix + x.prefix, true});
                    else if (x.built)
                        next.insert({k.prefix + x.prefix, x.suffix, true});
                    else
                        next.insert({k.prefix + x.prefix, "", false});
                }
            done = next;
        }
        return done;
    }

    // NAME[...] or NAME[...].FIELD of an array of literals (or of records holding them)
    // defined in the file.
    std::optional<Keys> element(const std::string& e, size_t file, int depth) const {
        // The index inside the brackets is not evaluated. Every entry of the array counts as a
        // possible key, so all of them have to be in the table.
        const size_t bracket = e.find('[');
        const std::string name = e.substr(0, bracket);
        const size_t close = find_top(e.substr(bracket + 1), ']');
        if (name.empty() || !std::all_of(name.begin(), name.end(), ident_char) ||
            close == std::string::npos)
            return std::nullopt;
        // close counts from just after the '[', so the rest begins at bracket + 2 + close. In
        // T[i].KEY the '[' is at 1 and close is 1, which gives 4, the '.'.
        std::string field = trim(e.substr(bracket + 2 + close));
        if (!field.empty()) {
            if (field[0] != '.') return std::nullopt;
            field = field.substr(1);
        }
        const Source& src = sources[file];
        const std::string& t = src.text;
        // Goes through the places where the name is followed by '[' until one is followed by '='
        // after its ']'. Other uses of the array are passed over, but if that '=' does not lead to
        // a '{', the search gives up.
        for (size_t i = t.find(name + "["); i != std::string::npos; i = t.find(name + "[", i + 1)) {
            if (i > 0 && ident_char(t[i - 1])) continue;
            const auto dim = src.close_of.find(i + name.size());
            if (dim == src.close_of.end()) continue;
            size_t j = dim->second + 1;
            while (std::isspace(static_cast<unsigned char>(t[j])))
                ++j;
            if (t[j] != '=') continue;
            ++j;
            while (std::isspace(static_cast<unsigned char>(t[j])))
                ++j;
            if (t[j] != '{') return std::nullopt;
            int index = 0;
            if (!field.empty()) {
                // The record type is the word before the array's name.
                size_t b = i;
                while (b > 0 && std::isspace(static_cast<unsigned char>(t[b - 1])))
                    --b;
                size_t a = b;
                while (a > 0 && ident_char(t[a - 1]))
                    --a;
                const auto fields = record_fields(t.substr(a, b - a), file);
                const auto at = std::find(fields.begin(), fields.end(), field);
                if (at == fields.end()) return std::nullopt;
                // Fields are matched by position: if KEY is the second member of the record, index
                // is 1 and members[1] is taken from each braced entry. An entry written with too
                // few members makes the result unknown.
                index = static_cast<int>(at - fields.begin());
            }
            Keys out;
            for (std::string item : split_args(t.substr(j + 1, src.close_of.at(j) - j - 1))) {
                if (item.empty()) continue;
                if (!field.empty()) {
                    if (item.front() != '{') return std::nullopt;
                    const auto members = split_args(item.substr(1, item.size() - 2));
                    if (members.size() <= size_t(index)) return std::nullopt;
                    item = members[index];
                }
                auto v = evaluate(item, file, j, depth + 1);
                if (!v) return std::nullopt;
                out.insert(v->begin(), v->end());
            }
            return out;
        }
        return std::nullopt;
    }

    // The member names of "struct TYPE { ... };" in the file, in their order.
    std::vector<std::string> record_fields(const std::string& type, size_t file) const {
        const Source& src = sources[file];
        const std::string& t = src.text;
        std::vector<std::string> out;
        const size_t at = t.find("struct " + type);
        if (at == std::string::npos) return out;
        const size_t open = t.find('{', at);
        if (open == std::string::npos) return out;
        std::string body = t.substr(open + 1, src.close_of.at(open) - open - 1);
        // Takes the body one ';' at a time and splits each declaration at its commas, so "int a, b
        // = 2;" gives a and b. The order has to be kept, as element uses it as an index.
        for (size_t from = 0; from < body.size();) {
            const size_t semi = body.find(';', from);
            if (semi == std::string::npos) break;
            for (std::string decl : split_args(body.substr(from, semi - from))) {
                decl = trim(decl.substr(0, decl.find('=')));
                size_t b = decl.size();
                while (b > 0 && ident_char(decl[b - 1]))
                    --b;
                out.push_back(decl.substr(b));
            }
            from = semi + 1;
        }
        return out;
    }

    // A name: a parameter (its callers' arguments) or a local (what is assigned to it).
    std::optional<Keys> resolve(const std::string& name, size_t file, size_t pos, int depth) const {
        const auto scopes = enclosing(file, pos);
        // Parameters are tried from the innermost function outwards, so an inner parameter hides
        // an outer one of the same name. Only a name that is no parameter here is taken for a
        // local.
        for (const Header* h : scopes) {
            const auto at = std::find(h->params.begin(), h->params.end(), name);
            if (at != h->params.end())
                return from_callers(*h, static_cast<size_t>(at - h->params.begin()), file, scopes,
                                    depth);
        }
        if (scopes.empty()) return std::nullopt;
        const Header* outer = scopes.back();
        const std::string& t = sources[file].text;
        Keys out;
        bool found = false;
        // Collects what is assigned to the name anywhere in the outermost function, without regard
        // to order or branches. With k = "A" and later, under a condition, k = "B", the result is
        // both. npos is larger than body_close, so the same test ends the loop when nothing more
        // is found.
        for (size_t i = t.find(name, outer->body_open); i < outer->body_close;
             i = t.find(name, i + 1)) {
            // Passes over longer identifiers that contain the name, and members reached by '.' or
            // "->", which are other variables.
            if ((i > 0 && (ident_char(t[i - 1]) || t[i - 1] == '.' || t[i - 1] == '>')) ||
                ident_char(t[i + name.size()]))
                continue;
            size_t j = i + name.size();
            while (std::isspace(static_cast<unsigned char>(t[j])))
                ++j;
            // A comparison with "==" is not an assignment.
            if (t[j] != '=' || t[j + 1] == '=') continue;
            const size_t end = find_top(t.substr(j + 1, outer->body_close - j - 1), ';');
            if (end == std::string::npos) return std::nullopt;
            auto v = evaluate(t.substr(j + 1, end), file, j, depth + 1);
            if (!v) return std::nullopt;
            out.insert(v->begin(), v->end());
            found = true;
        }
        // Must not return the empty set here: that would mean "no lookup", and the test would pass
        // over a key it could not trace.
        if (!found) return std::nullopt;
        return out;
    }

    bool in_unnamed_namespace(size_t file, size_t pos) const {
        const Source& src = sources[file];
        const std::string& t = src.text;
        // Skips the 9 letters of the keyword. If a '{' comes next, the namespace has no name, and
        // POS is inside it when that brace closes after POS.
        for (size_t i = t.find("namespace"); i != std::string::npos && i < pos;
             i = t.find("namespace", i + 1)) {
            size_t j = i + 9;
            while (std::isspace(static_cast<unsigned char>(t[j])))
                ++j;
            if (t[j] == '{' && src.close_of.at(j) > pos) return true;
        }
        return false;
    }

    // Calls VISIT with the arguments of every call of H; false when there is none, or
    // when VISIT gives up on one.
    bool for_each_call(
        const Header& h, size_t file, const std::vector<const Header*>& scopes,
        const std::function<bool(const std::vector<std::string>&, size_t, size_t)>& visit) const {
        // An unnamed lambda has no text to search for, so its callers count as unknown.
        if (h.name.empty()) return false;
        // A lambda is called inside the function that holds it; a function in any file
        // that does not define a function of the same name of its own.
        struct Range {
            size_t file, from, to;
        };
        std::vector<Range> ranges;
        if (h.lambda) {
            // Compares addresses, so H has to be the very element that scopes points to and not a
            // copy.
            const auto outer = std::find_if(scopes.begin(), scopes.end(),
                                            [&](const Header* s) { return s != &h; });
            const size_t end =
                outer != scopes.end() ? (*outer)->body_close : sources[file].text.size();
            // The search begins after the lambda's own body, which leaves out its definition, and
            // runs to the end of the function found above, or of the file when there is none.
            ranges.push_back({file, h.body_close, end});
        } else {
            // A helper of an unnamed namespace is called only in its own file.
            const bool local = in_unnamed_namespace(file, h.start);
            for (size_t f = 0; f < sources.size(); ++f) {
                const bool own = std::any_of(headers[f].begin(), headers[f].end(),
                                             [&](const Header& o) { return o.name == h.name; });
                if (f == file || (!local && !own)) ranges.push_back({f, 0, sources[f].text.size()});
            }
        }
        bool found = false;
        for (const Range& r : ranges) {
            const Source& src = sources[r.file];
            const std::string& t = src.text;
            // A hit counts as a call only when it is the whole identifier, is not the definition,
            // and is followed by a '('.
            for (size_t i = t.find(h.name, r.from); i < r.to; i = t.find(h.name, i + 1)) {
                if (r.file == file && i == h.start) continue;
                if ((i > 0 && ident_char(t[i - 1])) || ident_char(t[i + h.name.size()])) continue;
                size_t j = i + h.name.size();
                while (std::isspace(static_cast<unsigned char>(t[j])))
                    ++j;
                if (t[j] != '(') continue;
                const auto close = src.close_of.find(j);
                if (close == src.close_of.end()) continue;
                const auto args = split_args(t.substr(j + 1, close->second - j - 1));
                // A declaration of the same function.
                if (std::any_of(args.begin(), args.end(), [](const std::string& a) {
                        return a.rfind("const ", 0) == 0 ||
                               a.find("std::string&") != std::string::npos;
                    }))
                    continue;
                if (!visit(args, r.file, i)) return false;
                found = true;
            }
        }
        // Without a single call the answer is false, so a parameter that nobody fills makes the
        // lookup fail in the test instead of passing unseen.
        return found;
    }

    std::optional<Keys> from_callers(const Header& h, size_t index, size_t file,
                                     const std::vector<const Header*>& scopes, int depth) const {
        Keys out;
        // Each argument is evaluated where the call stands, in the caller's file and position, so
        // an argument that is itself a parameter is followed up to the next caller. A default is
        // evaluated at the helper's definition. Where the definition has none, its text is empty,
        // evaluate gives no value and the search stops.
        const bool ok = for_each_call(h, file, scopes, [&](const auto& args, size_t f, size_t at) {
            // A left-out argument takes its default.
            auto v = index < args.size()
                         ? evaluate(args[index], f, at, depth + 1)
                         : evaluate(h.defaults[index], file, h.body_open, depth + 1);
            if (v) out.insert(v->begin(), v->end());
            return v.has_value();
        });
        if (!ok) return std::nullopt;
        return out;
    }

    // The labels of a lookup by group and key. When both are passed on by one helper,
    // each call of it pairs its own group with its own key.
    std::optional<Keys> labels(const std::string& group, const std::string& key, size_t file,
                               size_t pos, int depth = 0) const {
        if (depth > 8) return std::nullopt;
        const std::string g = trim(group), k = trim(key);
        const auto scopes = enclosing(file, pos);
        // Looks for one function that has both names as parameters. Evaluated apart, the calls
        // ("A", "x") and ("B", "y") would also give the pairs A with y and B with x, which no
        // caller asks for.
        for (const Header* h : scopes) {
            const auto gi = std::find(h->params.begin(), h->params.end(), g);
            const auto ki = std::find(h->params.begin(), h->params.end(), k);
            if (gi == h->params.end() || ki == h->params.end()) continue;
            Keys out;
            const size_t gn = gi - h->params.begin(), kn = ki - h->params.begin();
            const bool ok =
                for_each_call(*h, file, scopes, [&](const auto& args, size_t f, size_t at) {
                    // Defaults are not used here: a call that leaves out the group or the key
                    // makes the labels unknown.
                    if (args.size() <= std::max(gn, kn)) return false;
                    auto v = labels(args[gn], args[kn], f, at, depth + 1);
                    if (v) out.insert(v->begin(), v->end());
                    return v.has_value();
                });
            if (!ok) return std::nullopt;
            return out;
        }
        const auto groups = evaluate(g, file, pos, depth);
        const auto keys = evaluate(k, file, pos, depth);
        if (!groups || !keys) return std::nullopt;
        Keys out;
        for (const Key& gk : *groups)
            for (const Key& kk : *keys) {
                // Only the key may have an open part. An open group would leave its gap in front
                // of the key's text.
                if (gk.built) return std::nullopt;
                // The suffix goes through the same label function as the key, with an empty group.
                // substr(1) then drops the one character it puts between the two, as the '_' in
                // "ui4zk_BVTypeName".
                out.insert({CONCATENATELABEL(gk.prefix, kk.prefix),
                            CONCATENATELABEL("", kk.suffix).substr(1), kk.built});
            }
        return out;
    }
};

struct Lookup {
    std::string where, routine; // routine: the function that holds the lookup
    Table table;
    std::optional<Keys> labels;
};

std::vector<Lookup> scan_lookups(Scanner& sc) {
    const fs::path root = ZK_SOURCE_DIR;
    std::vector<fs::path> files;
    for (const char* dir :
         {"apps", "core", "rules", "world", "story", "game", "gfx", "text", "frontend"})
        for (const auto& e : fs::recursive_directory_iterator(root / dir))
            if (e.path().extension() == ".cpp" || e.path().extension() == ".h")
                files.push_back(e.path());
    // The directory iterator promises no order. Sorting keeps file indexes, and with them the
    // order of the failures, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        sc.sources.emplace_back(fs::relative(p, root).string(), ss.str());
        sc.headers.push_back(find_headers(sc.sources.back()));
    }
    std::vector<Lookup> out;
    for (size_t f = 0; f < sc.sources.size(); ++f) {
        const Source& src = sc.sources[f];
        const std::string& t = src.text;
        for (const char* routine : {"I18N_MSGSTRING", "MSGSTRING"}) {
            const std::string name = routine;
            for (size_t i = t.find(name); i != std::string::npos; i = t.find(name, i + 1)) {
                // This also keeps the two routines apart: the MSGSTRING inside I18N_MSGSTRING has
                // a '_' before it and is not counted a second time.
                if ((i > 0 && ident_char(t[i - 1])) || ident_char(t[i + name.size()])) continue;
                size_t j = i + name.size();
                while (std::isspace(static_cast<unsigned char>(t[j])))
                    ++j;
                if (t[j] != '(') continue;
                const auto args = split_args(t.substr(j + 1, src.close_of.at(j) - j - 1));
                // Declarations, and the lookups' own definitions and forwarders.
                if (args[0].rfind("const ", 0) == 0) continue;
                const auto scopes = sc.enclosing(f, i);
                if (!scopes.empty() && (scopes.front()->name == "MSGSTRING" ||
                                        scopes.front()->name == "I18N_MSGSTRING"))
                    continue;
                Lookup l;
                l.where = src.path + ":" + std::to_string(src.line_of(i));
                // The outermost function is taken, so a lookup inside a lambda goes under the
                // function that holds the lambda. SCRIPT_KEYS is matched against this name. At
                // file scope it stays empty.
                if (!scopes.empty()) l.routine = scopes.back()->name;
                if (name == "MSGSTRING") {
                    l.table = Table::Screen;
                    l.labels = sc.evaluate(args[0], f, i);
                } else {
                    l.table = Table::Messages;
                    // With one argument the text is the whole label; with more, the first is the
                    // group and the second the key.
                    if (args.size() == 1) {
                        l.labels = sc.evaluate(args[0], f, i);
                    } else {
                        l.labels = sc.labels(args[0], args[1], f, i);
                    }
                }
                out.push_back(l);
            }
        }
    }
    return out;
}

// The words that scripts give a command as its first argument, in every data file.
std::set<std::string> script_words(const std::string& command) {
    std::set<std::string> out;
    const fs::path data = fs::path(ZK_SOURCE_DIR) / "data";
    for (const char* dir : {"Series", "Design"})
        for (const auto& e : fs::recursive_directory_iterator(data / dir)) {
            if (e.path().extension() != ".txt") continue;
            std::ifstream in(e.path(), std::ios::binary);
            // Remembers the previous word, so a word is kept when the one before it was the
            // command. From "<VMSG Foo>" come VMSG, with its '<' removed, and then "Foo>", which
            // is cut to Foo.
            std::string word, last;
            while (in >> word) {
                word.erase(0, word.find_first_not_of("<"));
                // Only the word from the file is raised to upper case, so callers have to pass the
                // command in upper case.
                if (std::equal(last.begin(), last.end(), command.begin(), command.end(),
                               [](char a, char b) { return std::toupper(a) == b; }))
                    out.insert(word.substr(0, word.find_first_of(">;")));
                last = word;
            }
        }
    return out;
}

// Both ends are included: numbers(1, 3) gives "1", "2" and "3". If from is larger than to, the
// result is empty.
std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::to_string(i));
    return out;
}

std::vector<std::string> skills_of_usage(int usage) {
    std::vector<std::string> out;
    // SKILLMAN is read from 1 to NUMSKILL, and the number itself is what goes into the key.
    for (int k = 1; k <= NUMSKILL; ++k)
        if (SKILLMAN[k].USAGE == usage) out.push_back(std::to_string(k));
    return out;
}

// A key built from a fixed text and one open part, with every value the open part takes.
struct Family {
    Table table;
    std::string prefix, suffix;
    std::vector<std::string> middles;
};

// Prefix and suffix have to be exactly what the scanner builds for the lookup, with group and key
// already joined for the message table. An entry that no lookup matches fails the test, just as a
// built key without an entry does.
std::vector<Family> families() {
    std::vector<std::string> repair_skills;
    for (int i = 1; i <= NUMREPAIRSKILLS; ++i)
        repair_skills.push_back(std::to_string(REPAIRSKILLINDEX[i]));
    std::vector<std::string> status_with_effect;
    // A status with an empty effect string is left out, so no description is demanded for it.
    for (int s = 1; s <= NUM_STATUS_FX; ++s)
        if (SX_EFFECT_STRING[s][0] != '\0') status_with_effect.push_back(std::to_string(s));
    std::vector<std::string> memo_types = {"MEMO", "EMAIL", "NEWS"};
    for (const std::string& w : script_words("MOREMEMO"))
        memo_types.push_back(w);
    const auto S = Table::Screen;
    const auto M = Table::Messages;
    std::vector<Family> f = {
        {M, "ui4zk_BVTypeName", "", numbers(BV_OFF, BV_MAX)},
        {S, "SKILL_", "", numbers(1, NUMSKILL)},
        {S, "STAT_", "", numbers(1, NUM_CHAR_STATS)},
        {S, "RANDCHAR_RomOp", "", numbers(0, 3)},
        {S, "BACKPACK_Script_CLUE", "", skills_of_usage(USAGE_CLUE)},
        {S, "SERVICES_OSRSP", "", numbers(1, NUMREPAIRSKILLS)},
        {S, "SERVICES_Cyber_Done", "", numbers(1, 3)},
        {M, "PurchaseGear_BuyPROMPT", "", numbers(1, 4)},
        {S, "SELLPROMPT", "", numbers(1, 4)},
        {S, "PERFORMANCE_DidWell", "", numbers(0, 2)},
        {S, "PERFORMANCE_Horrible", "", numbers(0, 2)},
        {S, "TALENT", "", numbers(1, NUMTALENT)},
        {S, "TALENTDESC", "", numbers(1, NUMTALENT)},
        {S, "ColorSet_", "", numbers(0, 6)}, // "all" and the colour selector's six sets
        {S, "FORMINFO_", "", numbers(0, NUMFORM - 1)},
        {S, "INFO_Status", "", numbers(1, NUM_STATUS_FX)},
        {S, "INTRINSIC_", "", numbers(1, NUMINTRINSIC)},
        {S, "STATRANK", "", numbers(0, 7)},
        {S, "FacRank_", "", numbers(0, 8)},
        {S, "Disfunction_", "", numbers(1, NUM_DISFUNCTION)},
        {M, "StatusEffectCheck_Status_FXDesc", "", status_with_effect},
    };
    for (const char* head : {"PCREPAIR_UseSkill", "PCREPAIR_Success", "PCREPAIR_Failure"})
        f.push_back({S, head, "", repair_skills});
    // The middle stands between two fixed texts here: the type MEMO with the tail "_None" makes
    // BrowseMemoType_MEMO_None.
    for (const char* tail : {"_None", "_Next", "_Prev"})
        f.push_back({M, "BrowseMemoType_", tail, memo_types});
    for (const char* pronoun : {"SPR_", "OPR_", "PPR_"})
        f.push_back({S, pronoun, "", numbers(NAV_MALE, NAV_UNDEFINED)});
    // Shop replies drawn at random from a few lines each.
    for (const char* reply : {"BUYCANCEL", "BUYNOCASH", "BUYREPLY", "SELLCANCEL", "SELLREPLY"})
        f.push_back({S, reply, "", numbers(1, 4)});
    for (const char* reply : {"SCHOOL_Learn", "SCHOOL_NPCLearn", "SERVICES_RADoRA"})
        f.push_back({S, reply, "", numbers(1, 5)});
    for (const char* reply : {"SERVICES_MoveDone", "SERVICES_MovePrompt"})
        f.push_back({S, reply, "", numbers(1, 3)});
    return f;
}

// Lookups whose key is a word of a script command.
const std::map<std::string, std::string> SCRIPT_KEYS = {{"PROCESSVALUEMESSAGE", "VMSG"}};

TEST(MessageKeys, EveryKeyTheCodeAsksForIsInItsTable) {
    i18nmsg_init(); // tests run in data/
    SATT* screen = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
    auto held = [&](Table t, const std::string& label) {
        return FINDSATT(t == Table::Screen ? screen : I18N_MESSAGES_SATT, label) != nullptr;
    };
    // Indexed by the value of Table, so the order has to follow the enum: Screen first, then
    // Messages.
    const char* table_name[] = {"GameData/messages.txt", "GameData/I18N_messages.txt"};
    auto missing = [&](Table t, const std::string& where, const std::string& label) {
        ADD_FAILURE() << where << " asks " << table_name[int(t)] << " for \"" << label
                      << "\", which it does not hold";
    };

    Scanner sc;
    const std::vector<Lookup> lookups = scan_lookups(sc);
    // A lookup that the scan does not see raises no failure of its own, so this floor catches a
    // scan that finds far too little.
    EXPECT_GT(lookups.size(), 400u) << "the scan found the lookups";
    std::vector<Family> declared = families();
    std::vector<bool> used(declared.size(), false);
    for (const Lookup& l : lookups) {
        const auto from_scripts = SCRIPT_KEYS.find(l.routine);
        // Applies only when the code gave no answer: the words after the routine's script command
        // are then the whole labels. Lookups in the same routine whose keys could be told go on to
        // the checks below.
        if (!l.labels && from_scripts != SCRIPT_KEYS.end()) {
            for (const std::string& word : script_words(from_scripts->second))
                if (!held(l.table, word)) missing(l.table, l.where, word);
            continue;
        }
        if (!l.labels) {
            ADD_FAILURE() << l.where
                          << ": the keys of this lookup cannot be told from the code; make "
                             "them plain literals, or declare the range of a built key here";
            continue;
        }
        // An empty set, from a key that is nullptr, passes here without any check.
        for (const Key& k : *l.labels) {
            if (!k.built) {
                if (!held(l.table, k.prefix)) missing(l.table, l.where, k.prefix);
                continue;
            }
            bool known = false;
            for (size_t i = 0; i < declared.size(); ++i) {
                const Family& f = declared[i];
                // Table, prefix and suffix must all agree. For a match, each label of the range is
                // checked at each lookup that builds it, so one missing label can be reported from
                // several places.
                if (f.table != l.table || f.prefix != k.prefix || f.suffix != k.suffix) continue;
                known = used[i] = true;
                for (const std::string& m : f.middles)
                    if (!held(f.table, f.prefix + m + f.suffix))
                        missing(f.table, l.where, f.prefix + m + f.suffix);
            }
            EXPECT_TRUE(known) << l.where << " builds keys \"" << k.prefix << "...\"" << k.suffix
                               << "\" whose range is not declared in this test";
        }
    }
    // Keeps the declared ranges in step with the code: once the last lookup of a range is gone,
    // its entry has to go too.
    for (size_t i = 0; i < declared.size(); ++i)
        EXPECT_TRUE(used[i]) << "no lookup builds \"" << declared[i].prefix << "..."
                             << declared[i].suffix << "\" any more";
    DISPOSESATT(screen);
    i18nmsg_fini();
}

} // namespace
} // namespace zk
