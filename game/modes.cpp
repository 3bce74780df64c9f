#include "game/modes.h"

#include "core/modules.h"
#include "game/backpack.h"
#include "game/braskhq.h"
#include "game/campaignfile.h"
#include "game/charcreate.h"
#include "game/charfile.h"
#include "game/gamestarts.h"
#include "game/lookcursor.h"
#include "game/mapedit.h"
#include "game/navigator.h"
#include "game/playerturn.h"
#include "game/savefiles.h"
#include "game/shop.h"
#include "game/shopservices.h"
#include "game/talk.h"
#include "game/training.h"
#include "game/transform.h"
#include "game/unitfile.h"
#include "story/services.h"
#include "world/ai_equipment.h"
#include "world/playservices.h"

namespace zk {

void start_game_mode_modules() {
    // The gear menus keep no state; the module is started for the debug flavour's lines.
    start_module({"menugear", nullptr, nullptr});
    start_module({"randchar", randchar_init, nullptr});
    start_module({"braskhq", braskhq_init, nullptr});
    start_module({"pcaction", playerturn_init, playerturn_fini});
    start_module({"gflooker", lookcursor_init, lookcursor_fini});
    start_module({"backpack", backpack_init, backpack_fini});
    install_backpack_services();
    start_module({"talk", talk_init, talk_fini});
    start_module({"services", services_init, services_fini});
    GameStartServices& s = game_start_services();
    s.CHARACTERCREATOR = CHARACTERCREATOR;
    s.GENERATENEWPC = GENERATENEWPC;
    s.EDITMAP = EDITMAP;
    // Saved characters and units that are damaged are refused, not half-loaded.
    s.READCGEARS = load_saved_gears;
    s.HQMAIN = HQMAIN;
    s.SAVEUNIT = SAVEUNIT;
    s.NAVIGATOR = [](CAMPAIGN* camp, GEAR* scene, GEAR*& pc) { NAVIGATOR(camp, scene, pc); };
    s.RESTORECAMPAIGN = RESTORECAMPAIGN;
    play_services().PCSAVECAMPAIGN = [](CAMPAIGN* camp, GEAR* pc, bool printmsg) {
        PCSAVECAMPAIGN(camp, pc, printmsg);
    };
    // The services a character offers in a conversation.
    StoryServices& story = story_services();
    story.OPENSHOP = OPENSHOP;
    story.OPENSCHOOL = OPENSCHOOL;
    story.EXPRESSDELIVERY = EXPRESSDELIVERY;
    story.OPENSHUTTLE = OPENSHUTTLE;
    brask_services().DOTRAINING = [](GEAR* pc) { DOTRAINING(nullptr, pc); };
    // The AI changes form and purges parts with the player's own routines.
    AiServices ai = ai_services();
    ai.CHECKCONVERSIONSYSTEM = CHECKCONVERSIONSYSTEM;
    ai.DOTRANSFORMATION = DOTRANSFORMATION;
    ai.DOPURGEPARTS = DOPURGEPARTS;
    install_ai_services(ai);
}

} // namespace zk
