#include "game/charfile.h"

#include "core/gears_base.h"
#include "core/version.h"
#include "game/charcreate.h"
#include "game/savefiles.h"
#include "rules/gearfile.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"

namespace zk {

GEAR* character_file_leader(GEAR* list) {
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g) && g->G == GG_CHARACTER &&
            NATTVALUE(g, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTPRIMARY)
            return g;
    return nullptr;
}

std::string character_file_path(GEAR* list) {
    GEAR* leader = character_file_leader(list);
    return leader ? saved_file_path(SAVE_CHARACTER_BASE, GEARNAME(leader)) : "";
}

bool SAVECHAR(GEAR* PC) {
    const std::string path = character_file_path(PC);
    if (path.empty()) return false;
    return save_gear_file(path, PC);
}

void GENERATENEWPC() {
    GEAR* pc = CHARACTERCREATOR();
    if (!pc) return;
    SETSATT(pc, std::string(VERSION_GENERATE_TAG) + " <" + VERSION_ALL + ">");
    save_or_give_up([pc] { return SAVECHAR(pc); });
    DISPOSEGEAR(pc);
}

} // namespace zk
