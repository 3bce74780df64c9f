// Feeds arbitrary bytes to the design-file reader, with the shipped macro table and
// prototype files in reach and the real kind rules installed: it must never crash, hang, read out
// of bounds or leak, and the tree it gives must be well linked.
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "rules/characters.h"
#include "rules/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void check_chain(const zk::GEAR* chain, const zk::GEAR* parent, int depth) {
    // Loaded prototypes may sit at the deepest level of a design with their own depth.
    if (depth > 2 * zk::MAXDESIGNDEPTH + 2) std::abort();
    for (const zk::GEAR* g = chain; g; g = g->NEXT) {
        if (!zk::is_live(g) || g->G == zk::GG_ABSOLUTELYNOTHING || g->PARENT != parent)
            std::abort();
        check_chain(g->SUBCOM, g, depth + 1);
        check_chain(g->INVCOM, g, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (chdir(ZK_SOURCE_DIR "/data") != 0) std::abort();
    zk::DEBUG_MEMORYLEAK = false;
    zk::set_report_sink([](const std::string&) {});
    zk::start_gear_rule_modules(); // the real kind rules behind the reader
    zk::load_parser_macros("GameData/zkpmacro.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::GEAR* list = nullptr;
    if (size > 0 && data[0] & 1) {
        std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!f) return 0;
        list = zk::READGEAR(f, "fuzz");
        std::fclose(f);
    } else {
        list =
            zk::read_gear_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    }
    check_chain(list, nullptr, 0);
    zk::DISPOSEGEAR(list);
    // Every name read or generated enters the used-names registry, which the game keeps
    // (up to its bound) for as long as it runs; each input starts as a fresh program.
    zk::PURGE_CHECK_DUPLICATENAMES();
    return 0;
}
