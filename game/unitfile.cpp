#include "game/unitfile.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/version.h"
#include "game/savefiles.h"
#include "rules/gearfile.h"
#include "rules/gearkinds.h"

namespace zk {

bool is_unit(const GEAR* gear) {
    return is_live(gear) && gear->G == GG_UNIT;
}

std::string unit_file_path(GEAR* UNIT) {
    return saved_file_path(SAVE_UNIT_BASE, GEARNAME(UNIT));
}

bool SAVEUNIT(GEAR* UNIT) {
    if (!is_unit(UNIT)) {
        ERRORMESSAGE_FORK("SaveUnit: the gear to save is no unit.");
        return false;
    }
    SETSATT(UNIT, std::string(VERSION_RUNNING_TAG) + " <" + VERSION_ALL + ">");
    // The unit alone: a list read from a file may hold gears after it.
    GEAR* after = UNIT->NEXT;
    UNIT->NEXT = nullptr;
    const bool ok = save_gear_file(unit_file_path(UNIT), UNIT);
    UNIT->NEXT = after;
    return ok;
}

} // namespace zk
