// The command words of the script language with their handlers and the kinds of
// arguments each takes (read by the content checker, which follows a line without
// running it).
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

// Argument kinds, one letter per argument: v value, m message number (a value),
// w word, l label, i a condition (an optional ELSE and label follow), o an AI order word
// with the values that order takes.
struct ScriptCommandEntry {
    const char* word;
    ScriptCommand handler;
    const char* args;
};

// The entry of an upper-cased command word; nullptr for any other word.
const ScriptCommandEntry* find_script_command(const std::string& word);

} // namespace zk
