// The program as every deliverable runs it: start-up of all modules in order,
// the main loop, shut-down in reverse.
#pragma once

#include "core/buildinfo.h"

namespace zk {

int run_program(const BuildInfo& info, int argc, char** argv);

} // namespace zk
