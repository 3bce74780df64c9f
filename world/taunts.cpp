/*
 * Picks a line for a speaker in combat and shows it as dialog. Candidates from the speaker's own
 * attributes and the standard list are copied into a temporary list, one is drawn at random, and
 * the list is freed. The next allowed time is stored on the root gear, not on the pilot. The
 * standard list must be loaded by the module start before its lines can appear.
 */
#include "world/taunts.h"

#include "core/config.h"
#include "core/gears_base.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"
#include "rules/search.h"
#include "world/storyhooks.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>

namespace zk {

SATT* NPC_CHATTER_STANDARD = nullptr;

namespace {

// The character group that holds the story's character id in slot 0.
constexpr int16_t PERSONAL_GROUP = 5;
constexpr int NUM_TAUNT_TRAITS = 7;

void add_lines(SATT*& out, SATT* from, const std::string& head) {
    for (SATT* s = from; s; s = s->NEXT)
        if (HEADMATCHESSTRING(head, s->INFO)) ADDSATT(out, "LINE", RETRIEVEASTRING(s->INFO));
}

void set_recharge(GAMEBOARD* GB, GEAR* root, int32_t delay) {
    const int64_t clock = GB ? GB->COMTIME : 0;
    SETNATT(root, NAG_EPISODEDATA, NAS_CHATTERRECHARGE, clock + delay);
}

} // namespace

void NPC_COMBATTAUNT(GAMEBOARD* GB, GEAR* NPC, const std::string& MSG_LABEL) {
    if (!is_live(NPC)) return;
    GEAR* root = FINDROOT(NPC);
    if (NO_COMBAT_TAUNTS) {
        // With taunts switched off the clock is pushed far ahead, so the speaker is not asked
        // again soon.
        set_recharge(GB, root, 100000);
        return;
    }
    NPC = LOCATEPILOT(NPC);
    if (!NPC) return;
    SATT* MLIST = nullptr;
    add_lines(MLIST, NPC->SA, MSG_LABEL);
    const bool eject = MSG_LABEL == "CHAT_EJECT";
    const bool has_cid = NATTVALUE(NPC, PERSONAL_GROUP, 0) != 0;
    // Animals get no standard lines. Ejecting always adds them; otherwise the speaker needs a
    // character id and either has no line of its own or wins a coin flip.
    if (ruleutil::upcase(GEARSATTVALUE(NPC, "JOB")) != "ANIMAL" &&
        (eject || (has_cid && (!MLIST || Random(2) == 1)))) {
        add_lines(MLIST, NPC_CHATTER_STANDARD, MSG_LABEL + "_ALL");
        for (int T = 1; T <= NUM_TAUNT_TRAITS; ++T) {
            // Traits sit in negative slots and their sign picks the label: slot -3 at -20 adds the
            // lines under "CHAT_ATTACK_T3-", while a zero trait adds none.
            const int V = NATTVALUE(NPC, NAG_CHARDESCRIPTION, -T);
            if (V > 0)
                add_lines(MLIST, NPC_CHATTER_STANDARD, MSG_LABEL + "_T" + std::to_string(T) + "+");
            else if (V < 0)
                add_lines(MLIST, NPC_CHATTER_STANDARD, MSG_LABEL + "_T" + std::to_string(T) + "-");
        }
    }
    // An ejecting pilot is heard even when the mecha is out of sight.
    if (MLIST && (eject || MEKVISIBLE(GB, root))) {
        std::string line = RETRIEVEASTRING(SELECTRANDOMSATT(MLIST)->INFO);
        if (const auto& format = story_hooks().FORMATCHATSTRINGBYGENDER) line = format(line, NPC);
        DIALOGMSG('[' + GEARNAME(NPC) + "]: " + line);
    }
    // Charm shortens the pause: 10 gives 250 ticks, while 1 or less gives the full 2500.
    set_recharge(GB, root, 2500 / std::max<int>(1, CSTAT(NPC, STAT_CHARM)));
    DISPOSESATT(MLIST);
}

void taunts_init() {
    // Frees a list left from an earlier start before loading anew.
    DISPOSESATT(NPC_CHATTER_STANDARD);
    NPC_CHATTER_STANDARD = LOADSTRINGLIST(NPC_CHATTER_FILE);
}

void taunts_fini() {
    DISPOSESATT(NPC_CHATTER_STANDARD);
}

} // namespace zk
