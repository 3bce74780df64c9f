#include "game/modes.h"

#include "core/modules.h"
#include "game/braskhq.h"
#include "game/charcreate.h"
#include "game/charfile.h"
#include "game/gamestarts.h"
#include "game/lookcursor.h"
#include "game/mapedit.h"
#include "game/playerturn.h"
#include "game/savefiles.h"
#include "game/unitfile.h"

namespace zk {

void start_game_mode_modules() {
    start_module({"randchar", randchar_init, nullptr});
    start_module({"braskhq", braskhq_init, nullptr});
    start_module({"pcaction", playerturn_init, playerturn_fini});
    start_module({"gflooker", lookcursor_init, lookcursor_fini});
    GameStartServices& s = game_start_services();
    s.CHARACTERCREATOR = CHARACTERCREATOR;
    s.GENERATENEWPC = GENERATENEWPC;
    s.EDITMAP = EDITMAP;
    // Saved characters and units that are damaged are refused, not half-loaded.
    s.READCGEARS = load_saved_gears;
    s.HQMAIN = HQMAIN;
    s.SAVEUNIT = SAVEUNIT;
}

} // namespace zk
