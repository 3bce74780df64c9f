/*
 * Registers the world modules by name with their start and end functions, then connects the damage
 * rules to the world. Some entries start more than one thing: effects also brings up readiness,
 * and aibrain also loads the taunts and fills a play service.
 */
#include "world/startup.h"

#include "core/modules.h"
#include "rules/damageapply.h"
#include "world/ai_decide.h"
#include "world/attackreport.h"
#include "world/board.h"
#include "world/clouds.h"
#include "world/playservices.h"
#include "world/randmap.h"
#include "world/readiness.h"
#include "world/taunts.h"
#include "world/teams.h"

namespace zk {

// Damage queues its triggers and names its sounds through the world.
void install_world_services() {
    // The rules layer calls back through these two functions, which keeps it from depending on the
    // world. Triggers land in the board's queue, and a nil board is ignored there.
    install_damage_world_hooks({[](GAMEBOARD* gb, const std::string& t) { SETTRIGGER(gb, t); },
                                [](const std::string& type, const GEAR* part) {
                                    return GETNAME_SOUNDEFFECT(type, part);
                                }});
}

void start_world_modules() {
    // A null function marks a module with nothing to run at that stage.
    start_module({"action", action_init, action_fini});
    start_module({"locale", locale_init, nullptr});
    start_module({"skilluse", nullptr, nullptr});
    start_module({"effects",
                  [] {
                      effects_init();
                      readiness_init();
                  },
                  effects_fini});
    start_module({"se", se_init, se_fini});
    start_module({"braskcfe", nullptr, nullptr});
    start_module({"randmaps", randmaps_init, randmaps_fini});
    start_module({"wmonster", nullptr, nullptr});
    start_module({"aibrain",
                  [] {
                      aibrain_init();
                      taunts_init();
                      // Fills the service slot with the real function, so callers reach it through
                      // the table.
                      play_services().BROWNIANMOTION = BROWNIANMOTION;
                  },
                  taunts_fini});
    start_module({"braskplay", nullptr, nullptr});
    install_world_services();
}

} // namespace zk
