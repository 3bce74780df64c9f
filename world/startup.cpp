#include "world/startup.h"

#include "core/modules.h"
#include "world/attackreport.h"
#include "world/board.h"
#include "world/readiness.h"

namespace zk {

void start_world_modules() {
    start_module({"locale", locale_init, nullptr});
    start_module({"effects",
                  [] {
                      effects_init();
                      readiness_init();
                  },
                  effects_fini});
    start_module({"se", se_init, se_fini});
}

} // namespace zk
