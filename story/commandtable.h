// The command words of the script language with their handlers.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

struct ScriptCommandEntry {
    const char* word;
    ScriptCommand handler;
};

// The entry of an upper-cased command word; nullptr for any other word.
const ScriptCommandEntry* find_script_command(const std::string& word);

} // namespace zk
