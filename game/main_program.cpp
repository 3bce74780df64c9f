#include "game/main_program.h"

#include "core/errmsg.h"
#include "core/gears.h"
#include "core/modules.h"
#include "core/random.h"

namespace zk {

int run_program(const BuildInfo& info, int argc, char** argv) {
    (void)argc;
    (void)argv;
    set_build_info(info);
    start_module({"errmsg", errmsg_init, errmsg_fini, true});
    start_module({"pseudosmartpointer", nullptr, PURGE});
    start_module({"rnd", random_init, nullptr});
    start_module({"gears", gears_init, gears_fini});
    start_module({"rpgdice", nullptr, nullptr});
    finish_modules();
    return 0;
}

} // namespace zk
