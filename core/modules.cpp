#include "core/modules.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace zk {

namespace {
std::vector<Module> g_started;
}

void start_module(const Module& module) {
    if (is_debug_build() && !module.reports_itself)
        ERRORMESSAGE_FORK(std::string("DEBUG: ") + module.name);
    // Pushed first so that a fatal exit from inside the start-up still finalizes it.
    g_started.push_back(module);
    if (module.init) module.init();
}

void finish_modules() {
    while (!g_started.empty()) {
        Module m = g_started.back();
        g_started.pop_back();
        if (m.fini) m.fini();
        if (is_debug_build() && !m.reports_itself)
            ERRORMESSAGE_FORK(std::string("DEBUG: ") + m.name + "(finalization)");
    }
}

void fatal_exit(int code) {
    finish_modules();
    std::exit(code);
}

} // namespace zk
