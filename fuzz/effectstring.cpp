// Feeds arbitrary text to the effect-string reader and the blast-radius reader, as
// data files and scripts do: every string must be taken apart and carried out on a
// small board without a crash or a loop without end.
#include "core/gears.h"
#include "rules/ruledefs.h"
#include "world/attack.h"
#include "world/attackreport.h"
#include "world/blast.h"
#include "world/board.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zk::GAMEBOARD* gb = zk::NEWMAP();
    zk::GEAR* pc = zk::ADDGEAR(gb->MEKS, nullptr);
    pc->G = zk::GG_CHARACTER;
    for (int i = 1; i <= 8; ++i)
        pc->STAT[i] = 10;
    zk::GEAR* body = zk::ADDGEAR(pc->SUBCOM, pc);
    body->G = zk::GG_MODULE;
    body->S = zk::GS_BODY;
    body->V = 4;
    zk::SETNATT(pc, zk::NAG_LOCATION, zk::NAS_X, 10);
    zk::SETNATT(pc, zk::NAG_LOCATION, zk::NAS_Y, 10);
    zk::HANDLEEFFECTSTRING(gb, pc, pc, text, text);
    zk::HANDLEEFFECTSTRING(gb, nullptr, body, text, "");
    zk::BLASTRADIUS(gb, pc, text);
    zk::CLEARATTACKHISTORY();
    zk::DISPOSEMAP(gb);
    return 0;
}
