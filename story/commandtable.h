// The command words of the script language with their handlers and the kinds of
// arguments each takes, in the order the interpreter compares them.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

// Argument kinds, one letter per argument: v value, m message number (a value),
// w word, l label, i the word ends with a condition (IFSUCCESS / IFFAILURE).
struct ScriptCommandEntry {
    const char* word;
    ScriptCommand handler; // nullptr: the module that carries it out is not installed
    const char* args;
};

// The entry of an upper-cased command word; nullptr for any other word.
const ScriptCommandEntry* find_script_command(const std::string& word);

// Runs a command whose handler is missing: reports it, takes its arguments so that
// the line stays in step, and fails its condition.
void run_unavailable_command(const ScriptCommandEntry& entry, std::string& E, GAMEBOARD* GB,
                             GEAR* SOURCE);

} // namespace zk
