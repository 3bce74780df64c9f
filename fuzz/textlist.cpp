// Feeds arbitrary bytes to the text-list reader: it must never crash, read out of
// bounds or leak, and every entry must be a non-empty line of at most 255 bytes.
#include "core/textlist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0; // fmemopen refuses an empty buffer
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    zk::SATT* list = zk::read_string_list(f);
    std::fclose(f);
    for (zk::SATT* s = list; s; s = s->NEXT)
        if (s->INFO.empty() || s->INFO.size() > zk::TEXT_LINE_LIMIT ||
            s->INFO.find('\n') != std::string::npos)
            std::abort();
    zk::DISPOSESATT(list);
    return 0;
}
