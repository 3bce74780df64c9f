/*
 * Saves and checks character files, each named after the leader of the list it holds. SAVECHAR
 * derives the path from that leader and writes the whole list, so a list without one is never
 * written. create_character_file runs the creator, then tags, saves and frees the new gear.
 */
#include "game/charfile.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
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

GEAR* character_file_list(GEAR* list, const std::string& path) {
    if (!list) return nullptr;
    if (is_live(list) && list->G == GG_CHARACTER) return list;
    // The rejected list is freed here, so the caller must not touch it after a nil result.
    DISPOSEGEAR(list);
    ERRORMESSAGE_ABOUT_FILE("Saved file \"", path, "\" holds no character; it was not loaded.");
    return nullptr;
}

bool SAVECHAR(GEAR* PC) {
    const std::string path = character_file_path(PC);
    if (path.empty()) return false;
    return save_gear_file(path, PC);
}

std::string create_character_file() {
    GEAR* pc = CHARACTERCREATOR();
    if (!pc) return "";
    SETSATT(pc, std::string(VERSION_GENERATE_TAG) + " <" + VERSION_ALL + ">");
    const bool saved = save_or_give_up([pc] { return SAVECHAR(pc); },
                                       I18N_MSGSTRING("GenerateNewPC", "Not saved"));
    // The name is copied before DISPOSEGEAR frees the gear it is read from.
    const std::string name = saved ? GEARNAME(pc) : "";
    DISPOSEGEAR(pc);
    return name;
}

void GENERATENEWPC() {
    create_character_file();
}

} // namespace zk
