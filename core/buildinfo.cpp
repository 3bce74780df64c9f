/*
 * Keeps one process-wide BuildInfo, replaced whole and read by reference.
 */
#include "core/buildinfo.h"

namespace zk {

namespace {
BuildInfo g_build_info;
}

void set_build_info(const BuildInfo& info) { g_build_info = info; }
const BuildInfo& build_info() { return g_build_info; }

} // namespace zk
