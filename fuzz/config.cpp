// Any bytes as a configuration file: the reader must neither crash nor read out of
// bounds, and what it writes from them must read back to the very same text.
#include "core/config.h"
#include "core/buildinfo.h"
#include "core/errmsg.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string read_and_write(const void* data, size_t size) {
    zk::reset_config_defaults();
    std::FILE* file = ::fmemopen(const_cast<void*>(data), size, "rb");
    if (!file) return {};
    zk::read_config(file);
    std::fclose(file);
    return zk::config_file_text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        zk::BuildInfo info;
        info.flavour = zk::Flavour::Release;
        zk::set_build_info(info);
        zk::set_report_sink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0; // fmemopen refuses an empty buffer
    const std::string written = read_and_write(data, size);
    if (written.empty()) return 0;
    if (read_and_write(written.data(), written.size()) != written) __builtin_trap();
    return 0;
}
