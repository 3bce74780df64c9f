// Feeds arbitrary bytes to the script interpreter. The first line is run as a script;
// lines beginning "M " and "V " become command and value macros, every other line a
// string attribute of the script's gear (labels, messages, conditions). Every run must
// end, free cleanly and leave the interpreter's counters at rest.
#include "core/gears.h"
#include "story/interpreter.h"
#include "world/board.h"
#include "world/teams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zk::DEBUG_MEMORYLEAK = false; // the trace would drown the fuzzer's own output
    zk::braskscript_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    zk::GAMEBOARD* gb = zk::NEWMAP();
    zk::GEAR* adv = zk::NEWGEAR(nullptr);
    adv->G = zk::GG_ADVENTURE;
    zk::GEAR* scene = zk::ADDGEAR(adv->SUBCOM, adv);
    scene->G = zk::GG_SCENE;
    scene->S = 1;
    gb->SCENE = scene;
    zk::GEAR* source = zk::ADDGEAR(scene->INVCOM, scene);
    source->G = zk::GG_PROP;
    zk::GEAR* pc = zk::ADDGEAR(gb->MEKS, nullptr);
    pc->G = zk::GG_CHARACTER;
    zk::SETNATT(pc, zk::NAG_LOCATION, zk::NAS_TEAM, 1);

    std::string script;
    size_t start = 0;
    for (bool first = true; start <= input.size(); first = false) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(start, std::min<size_t>(end - start, 255));
        if (first)
            script = line;
        else if (line.rfind("M ", 0) == 0)
            zk::STORESATT(zk::SCRIPT_MACROS, line.substr(2));
        else if (line.rfind("V ", 0) == 0)
            zk::STORESATT(zk::VALUE_MACROS, line.substr(2));
        else
            zk::STORESATT(source->SA, line);
        start = end + 1;
    }
    std::string trigger = "fuzz";
    zk::INVOKEEVENT(script, gb, source, trigger);
    zk::SETTRIGGER(gb, script.substr(0, 20));
    zk::HANDLETRIGGERS(gb);
    if (zk::NESTLEVEL_OF_INVOKEEVENT != 0 || zk::OLD_GRABBED_GEAR_STACKLEVEL != 0) std::abort();

    zk::DISPOSESATT(zk::SCRIPT_MACROS);
    zk::DISPOSESATT(zk::VALUE_MACROS);
    zk::DISPOSE_SCRIPT_DYNAMICENCOUNTER();
    gb->SCENE = nullptr;
    zk::DISPOSEMAP(gb);
    zk::DISPOSEGEAR(adv);
    return 0;
}
