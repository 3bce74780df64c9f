/*
 * Runs play on a campaign's board until the scene is quit or one side of a battle has no active
 * master left. Both loops share their start, purge and finish. COMBATMAIN ticks the clock once per
 * pass and lets CHECKMEKS serve the gears whose NAS_MOVEETA or NAS_CALLTIME has come. TACTICSMAIN
 * instead lets each gear play through the round on a clock that TACTICSTURN winds back afterwards,
 * and then passes the round once for the whole board with QUICKTIME. Input, triggers and clouds
 * are reached through the hooks in play_services(), each tested before it is called.
 */
#include "world/combatloop.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/hooktables.h"
#include "core/messages.h"
#include "core/random.h"
#include "frontend/frontend.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"
#include "world/combatglue.h"
#include "world/monsters.h"
#include "world/moveexec.h"
#include "world/playservices.h"
#include "world/teams.h"
#include "world/vision.h"

namespace zk {

// The local static is built on the first call, so start-up code in other files can fill in hooks
// whatever the order of initialisation.
PlayServices& play_services() {
    static PlayServices services;
    return services;
}

namespace {
// Registration happens as a side effect of initialising this constant; the value itself is not
// read here.
const bool play_services_registered = register_hooks<PlayServices>(
    "PlayServices", []() -> const PlayServices& { return play_services(); },
    {ZK_HOOK(PlayServices, GETPLAYERINPUT), ZK_HOOK(PlayServices, GETAIINPUT),
     ZK_HOOK(PlayServices, CONFUSEDINPUT), ZK_HOOK(PlayServices, CLEARHOTMAPS),
     ZK_HOOK(PlayServices, BROWNIANMOTION), ZK_HOOK(PlayServices, HANDLETRIGGERS),
     ZK_HOOK(PlayServices, CHECKTRIGGERALONGPATH), ZK_HOOK(PlayServices, redraw_requested),
     ZK_HOOK(PlayServices, clear_redraw_request), ZK_HOOK(PlayServices, GG_LOCATEPC),
     ZK_HOOK(PlayServices, PCSAVECAMPAIGN), ZK_HOOK(PlayServices, CHOOSETEAM),
     ZK_HOOK(PlayServices, SHAKEDOWN), ZK_HOOK(PlayServices, grabbed_gear),
     ZK_HOOK(PlayServices, clear_grabbed_gear)});
} // namespace

namespace {

// A gear list longer than this is taken to be broken (a cycle from a bad save), so a
// walk over it stops instead of spinning for ever.
constexpr int MAX_LIST_WALK = 1 << 16;

GAMEBOARD* board_of(CAMPAIGN* camp) {
    return camp ? camp->GB : nullptr;
}

// The text screen is redrawn here at once, so the pending request is dropped, or
// refresh_text_display would draw it in full again.
void clear_redraw_request(GAMEBOARD* gb) {
    if (text_frontend() && gb) GFCOMBATDISPLAY(gb);
    if (play_services().clear_redraw_request) play_services().clear_redraw_request();
}

void handle_triggers(GAMEBOARD* gb) {
    if (play_services().HANDLETRIGGERS) play_services().HANDLETRIGGERS(gb);
}

void clear_hot_maps() {
    if (play_services().CLEARHOTMAPS) play_services().CLEARHOTMAPS();
}

void brownian_motion(GAMEBOARD* gb) {
    if (play_services().BROWNIANMOTION) play_services().BROWNIANMOTION(gb);
}

// After the clock, the text screen shows what the tick changed.
void refresh_text_display(GAMEBOARD* gb) {
    TextFrontEnd* text = text_frontend();
    if (!text) return;
    const PlayServices& s = play_services();
    // Either the full redraw or the update runs, not both, and the request is cleared only after
    // the redraw that answers it.
    if (s.redraw_requested && s.redraw_requested()) {
        GFCOMBATDISPLAY(gb);
        if (s.clear_redraw_request) s.clear_redraw_request();
    } else {
        text->UPDATECOMBATDISPLAY(gb);
    }
}

void run_update(GAMEBOARD* gb) {
    if (play_services().CHECKTRIGGERALONGPATH)
        play_services().CHECKTRIGGERALONGPATH("UPDATE", gb, gb->MEKS, true);
}

// Steps 1 and 2 of both loops: sight, then the scene's start triggers.
void start_play(CAMPAIGN* camp, bool restore) {
    // CAMP and its board are used unchecked; both main functions test them before calling.
    GAMEBOARD* gb = camp->GB;
    UNIVERSALVISIONCHECK(gb);
    clear_redraw_request(gb);
    clear_hot_maps();
    bool again = true;
    if (!restore) {
        // Start is only set here and waits for the first handle_triggers of the loop, while
        // run_update goes to its hook at once.
        SETTRIGGER(gb, "Start");
        run_update(gb);
        RESTOCKRANDOMMONSTERS(gb);
    } else {
        // A restored scene is not stocked or updated again unless a debug switch asks for it, and
        // only those switches make the second sight check necessary.
        again = false;
        if (DEBUG_FORCE_EXEC_MACROSTART_WHEN_RESTORE) {
            SETTRIGGER(gb, "Start");
            again = true;
        }
        if (!DEBUG_STOP_MACRORESTORESTART_WHEN_RESTORE) SETTRIGGER(gb, "Restore_Start");
        if (DEBUG_FORCE_EXEC_MACROUPDATE_WHEN_RESTORE) {
            run_update(gb);
            again = true;
        }
        if (DEBUG_FORCE_RESTOCKRANDOMMONSTERS_WHEN_RESTORE) {
            RESTOCKRANDOMMONSTERS(gb);
            again = true;
        }
    }
    if (again) {
        // Updates and restocking can add or move gears, so the sight found at the top may be out
        // of date.
        UNIVERSALVISIONCHECK(gb);
        clear_redraw_request(gb);
    }
}

// TIMER belongs to the calling loop and holds the time up to which no purge is due. A purge at
// 1000 sets it to 1600, so the next comes after 1600; near the end of the clock it is capped
// instead of overflowing.
void garbage_purge(CAMPAIGN* camp, int32_t& timer) {
    GAMEBOARD* gb = camp->GB;
    if (gb->COMTIME <= timer) return;
    PURGE_ATT(gb->MEKS);
    PURGE_ATT(camp->SOURCE);
    timer = gb->COMTIME > INT32_MAX - 600 ? INT32_MAX : gb->COMTIME + 600;
}

// Step 4 of both loops: tidy up, let the scripts see the end, and count.
int16_t finish_play(CAMPAIGN* camp) {
    GAMEBOARD* gb = camp->GB;
    PURGE_ATT(gb->MEKS);
    PURGE_GG_DISPOSEGEAR(camp->SOURCE);
    PURGE_GG_ABSOLUTELYNOTHING(camp->SOURCE);
    // END has to be set and handled before the outcome is read, since a script may still change
    // the scene's RETURNCODE or the gears that are counted.
    SETTRIGGER(gb, "END");
    handle_triggers(gb);
    return DECIDECOMBATOUTCOME(gb);
}

// The clock saturates; a scene that reached its end of time cannot go on.
bool keep_going(GAMEBOARD* gb) {
    return KEEPPLAYINGSC(gb) && gb->COMTIME < INT32_MAX;
}

int team_of(const GEAR* m) {
    return NATTVALUE(m, NAG_LOCATION, NAS_TEAM);
}

} // namespace

bool KEEPPLAYINGSC(GAMEBOARD* GB) {
    if (!GB) return false;
    // BRASKMODE makes a board with a scene count as a battle, judged by its active masters.
    // DECIDECOMBATOUTCOME uses the same test, and the two must agree.
    if (GB->SCENE && !GB->BRASKMODE) return !GB->QUITTHEGAME;
    if (GB->QUITTHEGAME) return false;
    return has_active_master(GB, NAV_DEFPLAYERTEAM) && has_active_master(GB, NAV_DEFENEMYTEAM);
}

int16_t DECIDECOMBATOUTCOME(GAMEBOARD* GB) {
    if (!GB) return 0;
    if (GB->SCENE && !GB->BRASKMODE) return GB->RETURNCODE;
    const int p = NUMACTIVEMASTERS(GB, NAV_DEFPLAYERTEAM);
    const int e = NUMACTIVEMASTERS(GB, NAV_DEFENEMYTEAM);
    // Stays a draw when both sides have active masters, as after quitting early, and also when
    // neither has.
    int16_t outcome = 0;
    const char* key = "Draw";
    if (p > 0 && e == 0) {
        outcome = 1;
        key = "Player won";
    } else if (e > 0 && p == 0) {
        outcome = -1;
        key = "Computer won";
    }
    DIALOGMSG(I18N_MSGSTRING("DecideCombatOutcome", key));
    return outcome;
}

bool CONFUSED(GEAR* MEK) {
    if (!is_live(MEK)) return false;
    // A dazed pilot confuses the mecha as well; for other gears the pilot stays null and only the
    // gear itself counts.
    GEAR* pilot = MEK->G == GG_MECHA ? LOCATEPILOT(MEK) : nullptr;
    auto dazed = [](const GEAR* g) {
        return is_live(g) && (HASSTATUS(g, NAS_STONED) || HASSTATUS(g, NAS_HAYWIRE));
    };
    return dazed(MEK) || dazed(pilot);
}

bool CANTAKETURN(GEAR* M) {
    return is_live(M) && GEAROPERATIONAL(M) && ONTHEMAP(M);
}

void GETMEKINPUT(GEAR* MEK, CAMPAIGN* CAMP, bool CONTROLBYPLAYER) {
    GAMEBOARD* gb = board_of(CAMP);
    if (!is_live(MEK) || !gb) return;
    const PlayServices& s = play_services();
    // Confusion is tested before the team, so a player's gear can lose control too, in about half
    // of its turns.
    if (CONFUSED(MEK) && Random(2) == 1) {
        if (s.CONFUSEDINPUT) s.CONFUSEDINPUT(MEK, gb);
    } else if (team_of(MEK) == NAV_DEFPLAYERTEAM || CONTROLBYPLAYER) {
        if (s.GETPLAYERINPUT) {
            s.GETPLAYERINPUT(MEK, CAMP);
        } else {
            // Nobody can take this turn; ending the scene beats offering it for ever.
            ERRORMESSAGE_FORK("No player turn handler: the scene ends at " +
                              std::to_string(gb->COMTIME) + ".");
            gb->QUITTHEGAME = true;
        }
    } else if (s.GETAIINPUT) {
        s.GETAIINPUT(MEK, gb);
    }
}

void CHECKMEKS(CAMPAIGN* CAMP) {
    GAMEBOARD* gb = board_of(CAMP);
    if (!gb) return;
    // Whether play goes on can only change with a move or a turn, so it is asked again
    // only after one (counting the masters before every gear made a tick quadratic).
    bool playing = KEEPPLAYINGSC(gb);
    int walked = 0;
    // PLAYING is part of the loop condition, so once a move or turn decides the battle, the gears
    // further down the list do not act.
    for (GEAR* m = gb->MEKS; m && walked < MAX_LIST_WALK && playing; m = m->NEXT, ++walked) {
        if (!is_live(m) || !ISMASTERGEAR(m)) continue;
        bool acted = false;
        // The move comes before the turn, so a gear arriving in this second takes its turn from
        // its new tile. The turn then tests the gear's state afresh, because the move may have
        // taken it off the map or out of action.
        if (NOTDESTROYED(m) && ONTHEMAP(m) &&
            gb->COMTIME >= NATTVALUE(m, NAG_ACTION, NAS_MOVEETA)) {
            carry_out_move(gb, m);
            acted = true;
        }
        if (GEARACTIVE(m) && ONTHEMAP(m) && gb->COMTIME >= NATTVALUE(m, NAG_ACTION, NAS_CALLTIME)) {
            GETMEKINPUT(m, CAMP, false);
            acted = true;
        }
        if (acted) playing = KEEPPLAYINGSC(gb);
    }
}

int16_t COMBATMAIN(CAMPAIGN* CAMP, bool RESTOREMODE) {
    if (!CAMP || !CAMP->GB) return 0;
    GAMEBOARD* gb = CAMP->GB;
    start_play(CAMP, RESTOREMODE);
    int32_t timer = 0;
    while (keep_going(gb)) {
        garbage_purge(CAMP, timer);
        // The clock goes first and the triggers are handled before CHECKMEKS, so scripts set off
        // by this second run before any gear acts in it.
        ADVANCEGAMECLOCK(gb, true);
        const int32_t t = gb->COMTIME;
        // Restocks at 233, 833, 1433 and so on.
        if (t % 600 == 233) RESTOCKRANDOMMONSTERS(gb);
        if (t % 3600 == 0) SETTRIGGER(gb, "NU1");
        if (t % 30 == 0) brownian_motion(gb);
        handle_triggers(gb);
        CHECKMEKS(CAMP);
        refresh_text_display(gb);
    }
    return finish_play(CAMP);
}

int16_t COMBATMAIN(CAMPAIGN* CAMP) {
    return COMBATMAIN(CAMP, false);
}

namespace {

// The result has to be positive because TACTICSMAIN divides by it; an unusable setting gives 60.
int32_t round_length() {
    return TACTICSROUNDLENGTH > 0 ? TACTICSROUNDLENGTH : 60;
}

bool player_side(const GEAR* m) {
    const int team = team_of(m);
    return team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM;
}

bool plays_in_phase(GEAR* m, bool players) {
    return is_live(m) && player_side(m) == players && NOTDESTROYED(m) && ONTHEMAP(m);
}

} // namespace

// Plays one gear's slice of the round by moving the shared clock ahead and putting it back at the
// end, so that each gear starts from the same second.
void TACTICSTURN(CAMPAIGN* CAMP, GEAR* M, bool ISPLAYERMEK) {
    GAMEBOARD* gb = board_of(CAMP);
    if (!is_live(M) || !gb) return;
    clear_hot_maps();
    const int32_t r = round_length();
    // Without a scene the round starts where the clock stands.
    const int32_t b =
        gb->SCENE ? NATTVALUE(gb->SCENE, NAG_SCENEDATA, NAS_TACTICSTURNSTART) : gb->COMTIME;
    // With a start of 600 and rounds of 60 the slice ends at 659. The first test keeps the sum
    // from overflowing.
    const int32_t e = b > INT32_MAX - r ? INT32_MAX : b + r - 1;
    bool first = true;
    // Each pass either moves the clock or hands out a turn; a turn that leaves the call
    // time where it was costs a second too, so the slice always ends.
    for (int pass = 0; pass < 4 * r + 4; ++pass) {
        if (gb->COMTIME >= NATTVALUE(M, NAG_ACTION, NAS_MOVEETA)) carry_out_move(gb, M);
        // Remembered from before the turn, to see below whether the turn has pushed it on.
        const int32_t call = NATTVALUE(M, NAG_ACTION, NAS_CALLTIME);
        if (gb->COMTIME >= call && CANTAKETURN(M)) {
            // Focus and display are set up once per slice, at the first turn, not again for
            // further turns in the same round.
            if (first && ISPLAYERMEK) {
                FOCUSONMEK(gb, M);
                if (GfxFrontEnd* g = gfx_frontend()) g->INITMAPDISPLAY(gb, M);
                BEGINTURN(gb, M);
                FOCUSONMEK(gb, M);
                clear_redraw_request(gb);
            }
            first = false;
            GETMEKINPUT(M, CAMP, ISPLAYERMEK);
            // The turn may have cost the gear its life, so it is tested before its call time is
            // read.
            if (is_live(M) && NATTVALUE(M, NAG_ACTION, NAS_CALLTIME) <= call) ++gb->COMTIME;
        } else {
            ++gb->COMTIME;
        }
        handle_triggers(gb);
        if (gb->COMTIME >= e || !is_live(M) || !ONTHEMAP(M) || DESTROYED(M) || !KEEPPLAYINGSC(gb))
            break;
    }
    // Without this the next gear would find the round already spent. QUICKTIME passes the time for
    // all of them later.
    gb->COMTIME = b;
}

int16_t TACTICSMAIN(CAMPAIGN* CAMP, bool RESTOREMODE) {
    if (!CAMP || !CAMP->GB) return 0;
    GAMEBOARD* gb = CAMP->GB;
    start_play(CAMP, RESTOREMODE);
    const int32_t r = round_length();
    int32_t timer = 0;
    while (keep_going(gb)) {
        garbage_purge(CAMP, timer);
        handle_triggers(gb);
        // Players first, as long as one of their gears has time left in the round; a
        // gear that never uses up its time cannot hold the round for longer than this.
        bool again = true;
        // At most r + 1 passes. The cap is needed because AGAIN stays true while any player gear
        // has call time left.
        for (int phase = 0; again && phase <= r; ++phase) {
            again = false;
            int walked = 0;
            for (GEAR* m = gb->MEKS; m && walked < MAX_LIST_WALK && KEEPPLAYINGSC(gb);
                 m = m->NEXT, ++walked) {
                if (!plays_in_phase(m, true)) continue;
                // At clock 600 with rounds of 60, a call time of 640 is below 659 and asks for
                // another pass. The 64-bit sum cannot overflow near the end of the clock.
                if (CANTAKETURN(m) &&
                    NATTVALUE(m, NAG_ACTION, NAS_CALLTIME) < int64_t(gb->COMTIME) + r - 1)
                    again = true;
                TACTICSTURN(CAMP, m, true);
            }
        }
        int walked = 0;
        // The other teams get a single slice each, after the player side is done.
        for (GEAR* m = gb->MEKS; m && walked < MAX_LIST_WALK; m = m->NEXT, ++walked)
            if (plays_in_phase(m, false)) TACTICSTURN(CAMP, m, false);
        QUICKTIME(gb, r);
        // TACTICSTURN takes the round's start from this attribute, so it has to grow by the same r
        // as the clock.
        if (gb->SCENE) ADDNATT(gb->SCENE, NAG_SCENEDATA, NAS_TACTICSTURNSTART, r);
        handle_triggers(gb);
        refresh_text_display(gb);
        // QUICKTIME does not move clouds, so they catch up here at one step per 30 seconds: two
        // for a round of 60, none for one under 30.
        for (int i = 0; i < r / 30; ++i)
            brownian_motion(gb);
        // With rounds of 60 this holds at clock 600 to 659, 1200 to 1259 and so on, which is once
        // in ten rounds.
        if ((gb->COMTIME / r) % 10 == 0) RESTOCKRANDOMMONSTERS(gb);
    }
    return finish_play(CAMP);
}

} // namespace zk
