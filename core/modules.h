// Module start-up in dependency order, finalizations in reverse, and the fatal exit
// that still runs the finalizations of every module started so far.
#pragma once

namespace zk {

struct Module {
    const char* name;
    void (*init)();
    void (*fini)();
    bool reports_itself = false; // writes its own "DEBUG: name" lines
};

// Runs the module's start-up (writing "DEBUG: name" first in the debug flavour)
// and remembers it for finalization.
void start_module(const Module& module);
// Runs the finalizations of every started module, newest first.
void finish_modules();
// Finishes every started module, then ends the program with the code.
[[noreturn]] void fatal_exit(int code);

} // namespace zk
