// Feeds arbitrary bytes to the saved-gear reader. Whatever it makes of them must free
// cleanly, and once saved must load back to the same text (the format's fixed point).
#include "rules/gearfile.h"
#include "rules/characters.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string write_text(zk::GEAR* chain) {
    zk::TextWriter w;
    zk::WRITECGEARS(w, chain);
    return w.text();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zk::DEBUG_MEMORYLEAK = false; // the trace would drown the fuzzer's own output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::TextReader reader(std::string(reinterpret_cast<const char*>(data), size));
    zk::GearReadReport report;
    zk::GEAR* chain = zk::READCGEARS(reader, report);
    const std::string once = write_text(chain);
    zk::DISPOSEGEAR(chain);

    zk::TextReader again(once);
    zk::GEAR* copy = zk::READCGEARS(again, report);
    if (!report.complete() || write_text(copy) != once) std::abort();
    zk::DISPOSEGEAR(copy);
    zk::PURGE_CHECK_DUPLICATENAMES(); // names read in earlier runs would pile up
    return 0;
}
