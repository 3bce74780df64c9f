// A static reading of the event scripts a content file holds: each line is taken word
// by word as the interpreter takes it (macros expanded, grab words and value
// expressions read by the real readers, command arguments by the command table), but
// no command runs. It reports unknown words, value words that read as junk, and labels
// and messages a line names but its gear lacks; it follows ELSE and GOTO jumps.
#pragma once

#include "core/gears.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "story/commandtable.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "story/values.h"
#include "world/board.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zk::test {

// What one script names, for the content checks of the caller.
struct ScriptUse {
    std::string command; // the upper-cased command word
    std::string label;   // its label argument ("" for none)
    int32_t number = 0;  // its first value argument when that was a plain number
    bool plain = false;  // whether it was
};

class ScriptLint {
  public:
    // FE must be installed: the value reader shows its warnings there.
    explicit ScriptLint(ScriptedFrontEnd& fe) : fe_(fe) {
        board_ = NEWMAP();
        board_->SCENE = NEWGEAR(nullptr);
        board_->SCENE->G = GG_SCENE;
    }
    ~ScriptLint() { DISPOSEMAP(board_); }
    ScriptLint(const ScriptLint&) = delete;
    ScriptLint& operator=(const ScriptLint&) = delete;

    // Reads the script under LABEL of SOURCE and every label it jumps to; problems go
    // to the report, what it names to USES.
    void check(GEAR* source, const std::string& label, const std::string& where) {
        std::vector<std::string> todo{label};
        std::set<std::string> seen;
        while (!todo.empty()) {
            const std::string l = todo.back();
            todo.pop_back();
            if (!seen.insert(upper(l)).second) continue;
            const std::string line = AS_GETSTRING(source, l);
            if (line.empty()) {
                problems.push_back(where + ": the label " + l + " is missing");
                continue;
            }
            read_line(source, line, where + " " + l, todo);
        }
    }

    std::vector<std::string> problems;
    std::vector<ScriptUse> uses;

  private:
    ScriptedFrontEnd& fe_;
    GAMEBOARD* board_ = nullptr;

    static std::string upper(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    }
    static bool is_number(const std::string& w) {
        size_t i = !w.empty() && w[0] == '-' ? 1 : 0;
        return i < w.size() && w.find_first_not_of("0123456789", i) == std::string::npos;
    }

    void need_label(GEAR* source, const std::string& label, const std::string& where) {
        if (AS_GETSTRING(source, label).empty())
            problems.push_back(where + ": names the label " + label + ", which is missing");
    }

    void read_line(GEAR* source, std::string E, const std::string& where,
                   std::vector<std::string>& jumps) {
        const size_t warnings_before = count_warnings();
        for (int words = 0; words < 1000 && E.find_first_not_of(" \t") != std::string::npos;
             ++words) {
            const std::string cmd = upper(EXTRACTWORD(E));
            if (cmd.empty()) continue;
            if (const std::string macro = SATTVALUE(SCRIPT_MACROS, cmd); !macro.empty()) {
                INITIATEMACRO(E, macro);
                continue;
            }
            if (ATTEMPT_GEAR_GRAB(cmd, E, board_, source)) continue;
            const ScriptCommandEntry* entry = find_script_command(cmd);
            if (!entry) {
                problems.push_back(where + ": unknown word " + cmd);
                continue;
            }
            ScriptUse use;
            use.command = cmd;
            for (const char* a = entry->args; *a; ++a) {
                switch (*a) {
                case 'v':
                case 'm': {
                    std::string peek = E;
                    const std::string first = EXTRACTWORD(peek);
                    const int32_t v = SCRIPTVALUE(E, board_, source);
                    if (a == entry->args) {
                        use.number = v;
                        use.plain = is_number(first);
                    }
                    if (*a == 'm' && is_number(first))
                        need_label(source, (cmd == "ADDCHAT" ? "PROMPT" : "msg") + BSTR(v), where);
                    break;
                }
                case 'w':
                    EXTRACTWORD(E);
                    break;
                case 'l':
                    use.label = EXTRACTWORD(E);
                    if (cmd == "GOTO")
                        jumps.push_back(use.label);
                    else
                        need_label(source, use.label, where);
                    break;
                case 'i': {
                    std::string peek = E;
                    if (upper(EXTRACTWORD(peek)) == "ELSE") {
                        E = peek;
                        jumps.push_back(EXTRACTWORD(E));
                    }
                    break;
                }
                default:
                    break;
                }
            }
            if (cmd == "ADDCHAT" && use.plain)
                need_label(source, "RESULT" + BSTR(use.number), where);
            uses.push_back(use);
        }
        if (count_warnings() > warnings_before)
            problems.push_back(where + ": a value reads as junk (see the warnings)");
    }

    size_t count_warnings() const {
        size_t n = 0;
        for (const std::string& l : fe_.transcript())
            n += l.find("WARNING: Script value") != std::string::npos;
        return n;
    }
};

} // namespace zk::test
