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

// The arguments each command word takes, one letter per argument: v value, m message
// number, w word, l label, i the word is a condition (an optional ELSE and a label may
// follow); "?" for a word whose arguments vary (the rest of its line is not read).
struct CommandArguments {
    const char* word;
    // Read from left to right, one letter per argument: "vvi" for IFG means two values and then an
    // optional ELSE with its label. An empty string means that the command takes nothing.
    const char* args;
};
// The table is built on the first call and lives until the program ends, so the pointers that
// arguments_of() hands out stay good.
inline const std::vector<CommandArguments>& command_arguments() {
    static const std::vector<CommandArguments> table = {{"EXIT", "v"},
                                                        {"FORCEEXIT", "v"},
                                                        {"BONDWITH", "v"},
                                                        {"GADDNATT", "vvv"},
                                                        {"GSETNATT", "vvv"},
                                                        {"GADDSTAT", "vv"},
                                                        {"GSETSTAT", "vv"},
                                                        {"GSETSATT", "wl"},
                                                        {"DELETEGG", ""},
                                                        {"MOVEGG", "v"},
                                                        {"DEPLOYGG", "v"},
                                                        {"DEPLOYGGONMAP", ""},
                                                        {"DYNAGG", "v"},
                                                        {"GIVEGG", ""},
                                                        {"GNEWPART", "l"},
                                                        {"RETURN", ""},
                                                        {"SETNPC", "v"},
                                                        {"PRINT", "m"},
                                                        {"ALERT", "m"},
                                                        {"MEMO", "m"},
                                                        {"NEWS", "m"},
                                                        {"EMAIL", "m"},
                                                        {"HISTORY", "m"},
                                                        {"VICTORY", ""},
                                                        {"VMSG", "wv"},
                                                        {"SAY", "m"},
                                                        {"SAYANYTHING", ""},
                                                        {"IFGINPLAY", "i"},
                                                        {"IFGOK", "i"},
                                                        {"IFGEXISTS", "i"},
                                                        {"IFGSEXY", "i"},
                                                        {"IFGARCHENEMY", "i"},
                                                        {"IFGARCHALLY", "i"},
                                                        {"IFFACTION", "vi"},
                                                        {"IFSCENE", "li"},
                                                        {"IFKEYITEM", "vi"},
                                                        {"IF=", "vvi"},
                                                        {"IF#", "vvi"},
                                                        {"IFG", "vvi"},
                                                        {"IFSTORYLESS", "i"},
                                                        {"IFYESNO", "mmmi"},
                                                        {"IFNOOBJECTIONS", "wvi"},
                                                        {"TORD", "?"},
                                                        {"COMPOSE", "wvl"},
                                                        {"BLOCK", ""},
                                                        {"ACCEPT", ""},
                                                        {"NEWCHAT", ""},
                                                        {"NOJOIN", ""},
                                                        {"ENDCHAT", ""},
                                                        {"GOTO", "l"},
                                                        {"ADDCHAT", "m"},
                                                        {"SEEKTERR", "v"},
                                                        {"SHOP", "l"},
                                                        {"SCHOOL", "l"},
                                                        {"EXPRESSDELIVERY", ""},
                                                        {"SHUTTLESERVICE", ""},
                                                        {"ADVANCEPLOT", "v"},
                                                        {"ENDSTORY", ""},
                                                        {"PURGESTORY", ""},
                                                        {"TREPUTATION", "vvv"},
                                                        {"XPV", "v"},
                                                        {"MECHAPRIZE", "l"},
                                                        {"SETSCENEFACTION", "vv"},
                                                        {"DELETEFACTION", "v"},
                                                        {"NEWD", "v"},
                                                        {"LOADD", "l"},
                                                        {"TSTOCKD", "vv"},
                                                        {"WMECHA", "vv"},
                                                        {"TMSTOCKD", "vvl"},
                                                        {"ENCOUNTER", "vvl"},
                                                        {"STORYLINE", "li"},
                                                        {"BATCHLOADPLOT", "lv"},
                                                        {"XRANPLOT", "li"},
                                                        {"STARTSTORY", "li"},
                                                        {"GLOBALSTORYPATTERN", "ll"},
                                                        {"ATTACK", "vv"},
                                                        {"SALVAGE", ""},
                                                        {"RETREAT", "v"},
                                                        {"GRUNAWAY", ""},
                                                        {"AIRRAIDSIREN", ""},
                                                        {"FORCECHAT", "v"},
                                                        {"TIME", "v"},
                                                        {"TRANSFORM", "v"},
                                                        {"SEEKGATE", "v"},
                                                        {"TRIGGER", "wv"},
                                                        {"UPDATEPROPS", ""},
                                                        {"MORETEXT", "l"},
                                                        {"MOREMEMO", "w"},
                                                        {"BOMB", ""},
                                                        {"GSKILLXP", "vv"},
                                                        {"GABSOLUTELEVEL", "v"},
                                                        {"GSKILLLEVEL", "v"},
                                                        {"GMORALEDMG", "v"},
                                                        {"DRAWTERR", "vvv"},
                                                        {"MAGICMAP", ""},
                                                        {"GMENTAL", ""},
                                                        {"GQUITLANCE", ""},
                                                        {"LOSERENOWN", ""},
                                                        {"SOUNDEFFECT", "w"}};
    return table;
}
// Compares exactly, so the word must already be in upper case. A null result means that the word
// is not in the table, while "" is a known command without arguments; callers have to keep the two
// apart.
inline const char* arguments_of(const std::string& word) {
    for (const CommandArguments& c : command_arguments())
        if (word == c.word) return c.args;
    return nullptr;
}

// What one script names, for the content checks of the caller.
struct ScriptUse {
    std::string command; // the upper-cased command word
    // With two label arguments, as for GLOBALSTORYPATTERN, the second one overwrites the first.
    std::string label;   // its label argument ("" for none)
    // Filled when the first argument letter is v or m, also for an expression, so look at plain
    // before trusting it as a literal. For COMPOSE, whose value comes second, it stays 0 and plain
    // stays false.
    int32_t number = 0;  // its first value argument when that was a plain number
    bool plain = false;  // whether it was
};

class ScriptLint {
  public:
    // FE must be installed: the value reader shows its warnings there.
    explicit ScriptLint(ScriptedFrontEnd& fe) : fe_(fe) {
        // Grab words and values are read against a real board, so it gets a scene gear, empty but
        // for its type.
        board_ = NEWMAP();
        board_->SCENE = NEWGEAR(nullptr);
        board_->SCENE->G = GG_SCENE;
    }
    // The scene goes with the board that owns it.
    ~ScriptLint() { DISPOSEMAP(board_); }
    // A copy would hold the same board pointer and free it a second time.
    ScriptLint(const ScriptLint&) = delete;
    ScriptLint& operator=(const ScriptLint&) = delete;

    // Reads the script under LABEL of SOURCE and every label it jumps to; problems go
    // to the report, what it names to USES.
    void check(GEAR* source, const std::string& label, const std::string& where) {
        // A work list in place of recursion: read_line() adds the targets of GOTO and ELSE to it,
        // and the label added last is read first.
        std::vector<std::string> todo{label};
        std::set<std::string> seen;
        while (!todo.empty()) {
            const std::string l = todo.back();
            todo.pop_back();
            // Each label is read once per call, whatever its letter case, so scripts that jump
            // back to themselves or to each other still come to an end.
            if (!seen.insert(upper(l)).second) continue;
            const std::string line = AS_GETSTRING(source, l);
            // An empty script counts as absent, because the lookup result is all there is to tell
            // them apart. The other labels on the list are still read.
            if (line.empty()) {
                problems.push_back(where + ": the label " + l + " is missing");
                continue;
            }
            read_line(source, line, where + " " + l, todo);
        }
    }

    // Both lists grow over successive calls of check() and are not cleared here, so one object can
    // gather the results of a whole file.
    std::vector<std::string> problems;
    std::vector<ScriptUse> uses;

  private:
    // Held by reference: the front end has to outlive this object.
    ScriptedFrontEnd& fe_;
    GAMEBOARD* board_ = nullptr;

    // Changes a to z and leaves other bytes alone, so the result does not depend on the locale.
    static std::string upper(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    }
    // Accepts "12" and "-5". Rejects "", a lone "-", "+5" and "2.", so a number with punctuation
    // stuck to it is not taken as plain.
    static bool is_number(const std::string& w) {
        size_t i = !w.empty() && w[0] == '-' ? 1 : 0;
        return i < w.size() && w.find_first_not_of("0123456789", i) == std::string::npos;
    }

    // Only asks whether the label is there. It does not queue it, so a script named by SHOP, for
    // example, is not read on account of that.
    void need_label(GEAR* source, const std::string& label, const std::string& where) {
        if (AS_GETSTRING(source, label).empty())
            problems.push_back(where + ": names the label " + label + ", which is missing");
    }

    // E is the line's own copy and shrinks as words are taken off its front; jump targets are
    // added to the caller's work list.
    void read_line(GEAR* source, std::string E, const std::string& where,
                   std::vector<std::string>& jumps) {
        // The value reader does not return its warnings but writes them to the transcript, so the
        // count before and after the line tells whether this line caused one.
        const size_t warnings_before = count_warnings();
        // The cap of 1000 words ends a line whose macros expand to themselves, which would
        // otherwise keep refilling E.
        for (int words = 0; words < 1000 && E.find_first_not_of(" \t") != std::string::npos;
             ++words) {
            const std::string cmd = upper(EXTRACTWORD(E));
            if (cmd.empty()) continue;
            if (const std::string macro = SATTVALUE(SCRIPT_MACROS, cmd); !macro.empty()) {
                // The expansion goes back into E and the loop reads it like ordinary text, so
                // macros inside macros work too. Macros are tried before grab words and commands,
                // so a macro wins over a command of the same name.
                INITIATEMACRO(E, macro);
                continue;
            }
            // A grab word takes its own arguments off E, so the next word is again a command.
            if (ATTEMPT_GEAR_GRAB(cmd, E, board_, source)) continue;
            const char* args = arguments_of(cmd);
            // The word must be known to the interpreter and also have an entry in the table above.
            // A new command therefore needs its arguments added there before scripts can use it
            // here.
            if (!find_script_command(cmd) || !args) {
                // Reading goes on with the next word, so the arguments of an unknown command may
                // be reported as unknown words in turn.
                problems.push_back(where + ": unknown word " + cmd);
                continue;
            }
            // How far the arguments reach is not known, so the rest of the line cannot be split
            // into commands. The word itself is not added to uses.
            if (std::string(args) == "?") break;
            ScriptUse use;
            use.command = cmd;
            for (const char* a = args; *a; ++a) {
                switch (*a) {
                case 'v':
                case 'm': {
                    // Looks at the first word in a copy, because SCRIPTVALUE takes the whole
                    // expression off E and returns just its result.
                    std::string peek = E;
                    const std::string first = EXTRACTWORD(peek);
                    const int32_t v = SCRIPTVALUE(E, board_, source);
                    if (a == args) {
                        use.number = v;
                        use.plain = is_number(first);
                    }
                    // Only literal numbers are checked: "PRINT 3" needs the label msg3 and
                    // "ADDCHAT 2" needs PROMPT2. An expression gets its value on this quiet board,
                    // which says nothing about the message a running game would pick.
                    if (*a == 'm' && is_number(first))
                        need_label(source, (cmd == "ADDCHAT" ? "PROMPT" : "msg") + BSTR(v), where);
                    break;
                }
                case 'w':
                    EXTRACTWORD(E);
                    break;
                case 'l':
                    use.label = EXTRACTWORD(E);
                    // A GOTO target is queued and not checked here; check() reports it if it is
                    // absent. Doing both would report it twice.
                    if (cmd == "GOTO")
                        jumps.push_back(use.label);
                    else
                        need_label(source, use.label, where);
                    break;
                case 'i': {
                    // The optional ELSE is tested on a copy. Without it E stays as it was, and the
                    // next word is read as the command that follows the condition.
                    std::string peek = E;
                    if (upper(EXTRACTWORD(peek)) == "ELSE") {
                        // Takes ELSE off the line for good; the next word is the label. In "IFG 1
                        // 2 ELSE Foo PRINT 1", Foo is queued and reading goes on at PRINT.
                        E = peek;
                        jumps.push_back(EXTRACTWORD(E));
                    }
                    break;
                }
                default:
                    break;
                }
            }
            // A chat option needs its reply as well as its prompt: "ADDCHAT 2" needs RESULT2 along
            // with PROMPT2.
            if (cmd == "ADDCHAT" && use.plain)
                need_label(source, "RESULT" + BSTR(use.number), where);
            uses.push_back(use);
        }
        // Adds one problem per line, however many of its values gave a warning.
        if (count_warnings() > warnings_before)
            problems.push_back(where + ": a value reads as junk (see the warnings)");
    }

    // Counts over the whole transcript on each call. A line of output counts once, even if it
    // holds the text twice.
    size_t count_warnings() const {
        size_t n = 0;
        for (const std::string& l : fe_.transcript())
            n += l.find("WARNING: Script value") != std::string::npos;
        return n;
    }
};

} // namespace zk::test
