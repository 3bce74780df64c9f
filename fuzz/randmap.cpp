// Feeds arbitrary recipes to the random-map renderer, on a scene with one sub-feature
// whose rectangle and terrains come from the input too: rendering must end, and every
// tile must hold a terrain kind of the table.
#include "world/randmap.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    zk::GAMEBOARD* gb = zk::NEWMAP();
    gb->SCENE = zk::NEWGEAR(nullptr);
    gb->SCENE->G = zk::GG_SCENE;
    zk::GEAR* mf = zk::ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
    mf->G = zk::GG_MAPFEATURE;
    for (int i = 1; i <= 8; ++i)
        mf->STAT[i] = static_cast<int16_t>(static_cast<int8_t>(data[i - 1]));
    mf->STAT[3] = static_cast<int16_t>(data[2] % 64);
    mf->STAT[4] = static_cast<int16_t>(data[3] % 64);
    const std::string text(reinterpret_cast<const char*>(data) + 8, size - 8);
    const size_t cut = text.find('\n');
    zk::SETSATT(gb->SCENE, "PARAM <" + text.substr(0, cut) + ">");
    if (cut != std::string::npos) zk::SETSATT(mf, "PARAM <" + text.substr(cut + 1) + ">");
    zk::SETSATT(mf, "SPECIAL <STARTHERE SHOWALL CELL>");
    zk::SETSATT(gb->SCENE, "GAPFILL <1 2 3>");
    zk::RENDERFEATURE(gb, gb->SCENE);
    for (int x = 1; x <= zk::XMAX; ++x)
        for (int y = 1; y <= zk::YMAX; ++y)
            if (gb->MAP(x, y).TERR < 1 || gb->MAP(x, y).TERR > zk::NUMTERR) std::abort();
    zk::DISPOSEMAP(gb);
    return 0;
}
