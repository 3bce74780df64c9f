/*
 * Fills the tables returned by play_services and story_hooks with story functions, so lower layers
 * can call them through pointers. install_story_services has to run before those layers rely on
 * the entries.
 */
#include "story/playhooks.h"

#include "story/chat.h"
#include "story/elements.h"
#include "story/grab.h"
#include "story/identifiers.h"
#include "story/interpreter.h"
#include "story/phrases.h"
#include "story/reaction.h"
#include "world/playservices.h"
#include "world/storyhooks.h"

#include <string>

namespace zk {

void install_story_services() {
    PlayServices& s = play_services();
    s.HANDLETRIGGERS = [](GAMEBOARD* gb) { HANDLETRIGGERS(gb); };
    s.CHECKTRIGGERALONGPATH = [](const std::string& trigger, GAMEBOARD* gb, GEAR* list, bool all) {
        std::string t = trigger; // the interpreter may rewrite its copy
        CHECKTRIGGERALONGPATH(t, gb, list, all);
    };
    s.GG_LOCATEPC = [](GAMEBOARD* gb) { return GG_LOCATEPC(gb); };
    // The small lambdas read the global when they are called, not when they are installed, so
    // callers get its current value.
    s.redraw_requested = [] { return REQUIRE_GFCOMBATDISPLAY; };
    s.clear_redraw_request = [] { REQUIRE_GFCOMBATDISPLAY = false; };
    s.grabbed_gear = [] { return GRABBED_GEAR; };
    s.clear_grabbed_gear = [] { GRABBED_GEAR = nullptr; };
    s.CHOOSETEAM = CHOOSETEAM;

    StoryHooks& h = story_hooks();
    h.PERSONALITYCOMPATABILITY = [](GEAR* pc, GEAR* npc) {
        // Braces reject a narrowing conversion at compile time, so the result must fit an int.
        return int{PERSONALITYCOMPATABILITY(pc, npc)};
    };
    h.ISSEXY = ISSEXY;
    h.CREATERUMORLIST = CREATERUMORLIST;
    h.FORMATCHATSTRINGBYGENDER = FORMATCHATSTRINGBYGENDER;
    h.NEWCID = NEWCID;
}

} // namespace zk
