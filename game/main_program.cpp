#include "game/main_program.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "core/version.h"
#include "frontend/frontend.h"
#include "game/modes.h"
#include "game/zkbrask.h"
#include "rules/descriptions.h"
#include "rules/pilots.h"
#include "rules/startup.h"
#include "story/elements.h"
#include "story/interpreter.h"
#include "story/phrases.h"
#include "story/playhooks.h"
#include "world/startup.h"

#include <csignal>

namespace zk {

namespace {
Module g_frontend_module{"frontend", nullptr, nullptr};
AlertHook g_startup_alert;
} // namespace

void set_frontend_module(const Module& module) {
    g_frontend_module = module;
}

void set_startup_alert(AlertHook hook) {
    g_startup_alert = std::move(hook);
}

void start_program(const BuildInfo& info, int argc, char** argv) {
    // A write beyond a file-size limit then fails with EFBIG, and the save reports it and
    // keeps the old file, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    set_build_info(info);
    set_program_arguments(argc, argv);
    if (g_startup_alert) set_alert_hook(g_startup_alert);
    // Start-up order; every module may use those above it. Finalizations run in reverse.
    start_module({"errmsg", errmsg_init, errmsg_fini, true});
    start_module({"version", version_init, nullptr});
    start_module({"pseudosmartpointer", nullptr, PURGE});
    start_module({"gears_base", gears_base_init, nullptr});
    start_module({"i18nmsg", i18nmsg_init, i18nmsg_fini});
    start_module({"termenc", termenc_init, termenc_fini});
    start_module({"textutil", texutil_init, nullptr});
    start_module({"rnd", random_init, nullptr});
    start_module({"gears", gears_init, gears_fini});
    start_module({"ui4zk", config_init, config_fini});
    start_gear_rule_modules();
    start_module({"rpgdice", nullptr, nullptr});
    // The text screens open early, among the gear-kind modules.
    const bool has_frontend = g_frontend_module.init != nullptr;
    if (has_frontend && is_text_build()) start_module(g_frontend_module);
    start_module({"zkparser", zkparser_init, zkparser_fini});
    // The graphical window opens after the design parser and the effect tables.
    if (has_frontend && !is_text_build()) start_module(g_frontend_module);
    start_module({"ability", ability_init, ability_fini});
    start_module({"damage", damage_init, damage_fini});
    start_module({"movement", nullptr, nullptr});
    start_world_modules();
    start_module({"braskscript", braskscript_init, braskscript_fini});
    start_module({"grabgear", nullptr, nullptr});
    start_module({"playwright", playwright_init, playwright_fini});
    install_story_services();
    start_module({"interact", interact_init, interact_fini});
    start_game_mode_modules();
}

int run_program(const BuildInfo& info, int argc, char** argv) {
    start_program(info, argc, argv);
    run_main_menu(current_main_menu_setup(), default_main_menu_handlers());
    // A failure to keep the settings is told on the screen, and by the exit code.
    const bool settings_saved = save_config_before_exit();
    finish_modules();
    return settings_saved ? 0 : 1;
}

} // namespace zk
