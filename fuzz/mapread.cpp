// Feeds arbitrary bytes to the map text record reader: it must always finish with a
// complete map whose every terrain kind is in the table, and a map it wrote must read
// back unchanged.
#include "world/board.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::TextReader in(std::string(reinterpret_cast<const char*>(data), size));
    bool repaired = false;
    const zk::LOCATION map = zk::READMAP(in, &repaired);
    for (int x = 1; x <= zk::XMAX; ++x)
        for (int y = 1; y <= zk::YMAX; ++y)
            if (map(x, y).TERR < 1 || map(x, y).TERR > zk::NUMTERR) std::abort();
    zk::TextWriter out;
    zk::WRITEMAP(map, out);
    zk::TextReader again(out.text());
    bool again_repaired = false;
    const zk::LOCATION back = zk::READMAP(again, &again_repaired);
    if (again_repaired) std::abort();
    for (int x = 1; x <= zk::XMAX; ++x)
        for (int y = 1; y <= zk::YMAX; ++y)
            if (back(x, y).TERR != map(x, y).TERR || back(x, y).VISIBLE != map(x, y).VISIBLE)
                std::abort();
    return 0;
}
