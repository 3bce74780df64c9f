// The player's turn on a small board through the scripted front end: key dispatch,
// walking orders, the look cursor and the attack commands.
#include "tests/world/combat_fixtures.h"

#include "core/gears_base.h"
#include "tests/core/files_fixtures.h"
#include "tests/support/text_scripted.h"

#include "core/config.h"
#include "core/keycodes.h"
#include "core/keymap.h"
#include "frontend/frontend.h"
#include "frontend/scripted.h"
#include "game/attackcmds.h"
#include "game/lookcursor.h"
#include "game/menugear.h"
#include "game/playerturn.h"
#include "rules/characters.h"
#include "rules/ruledefs.h"
#include "world/moveexec.h"
#include "world/playservices.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace zk {
namespace {

using namespace zk::testing;

// Tests script keys by command through this lookup, not by literal letters, so a changed key map
// still drives the same command. Entries count from 1, as the loops over NUMMAPPEDKEYS below show,
// and the index is not checked.
int key_of(int command) {
    return KEYMAP[command].KCODE;
}

// The front end, the control settings and the look cursor are global state, so the fixture saves
// the settings, puts known values in place and restores them afterwards. The old values are
// captured by the member initialisers, which run before the constructor body overwrites the
// globals. The board itself comes from the CombatBoard base.
struct PlayerTurn : ::testing::Test, CombatBoard {
    ScriptedFrontEnd fe;
    CAMPAIGN camp;
    uint8_t old_control = CONTROLMETHOD;
    bool old_autosave = DOAUTOSAVE;
    bool old_trace = CHEAT_AUTOSAVE_TRACE;
    bool old_run = PC_SHOULD_RUN;

    PlayerTurn() {
        install_frontend(&fe);
        // The campaign only borrows the board, which belongs to the base. Members are destroyed
        // before bases, so the destructor body clears this pointer while both still exist.
        camp.GB = gb;
        CONTROLMETHOD = RLBASEDINPUT;
        DOAUTOSAVE = false;
        CHEAT_AUTOSAVE_TRACE = false; // whatever an earlier test's configuration file left
        PC_SHOULD_RUN = false;
        playerturn_init();
        lookcursor_init();
        // The starting clock for these tests. A call time still equal to 100 after a command means
        // that it spent no time, and a larger one means that it did.
        gb->COMTIME = 100;
    }
    ~PlayerTurn() override {
        lookcursor_fini();
        playerturn_fini();
        CONTROLMETHOD = old_control;
        DOAUTOSAVE = old_autosave;
        CHEAT_AUTOSAVE_TRACE = old_trace;
        PC_SHOULD_RUN = old_run;
        camp.GB = nullptr;
        install_frontend(nullptr);
        clear_console_history();
    }
    // A mecha with a board number, seen by the player's side.
    Mecha unit(int x, int y, int team, int uid, int facing = 0) {
        Mecha m = mecha(x, y, team, facing);
        // The number by which a target is recorded: an attack on the unit made with uid 2 leaves
        // NAS_TARGET at 2 on the attacker.
        SETNATT(m.mek, NAG_EPISODEDATA, NAS_UID, uid);
        // The unit is due to act right now, so any later difference from COMTIME was made by the
        // command under test.
        SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
        return m;
    }
    // Sight is given in each direction by its own call. A test that needs a gear to be unseen
    // leaves this out.
    void seen_by_both(GEAR* a, GEAR* b) {
        REVEALMEK(gb, a, b);
        REVEALMEK(gb, b, a);
    }
    // NAG_LOCATION holds more than the position: the stored walk or attack order (NAS_SMARTACTION)
    // and the last menu choice are read through here as well.
    static int64_t at(GEAR* g, int s) { return NATTVALUE(g, NAG_LOCATION, s); }
    // Checks both ends of the script: nothing went wrong while it was played, and no scripted key
    // or choice was left over. An unused answer therefore fails a test even when the resulting
    // state looks right. It can be called again after more input has been scripted.
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    // Searches everything written since the front end was made, so a text once said stays found.
    // Where only later text counts, tests remember the transcript's length first and search from
    // there.
    bool said(const std::string& part) const {
        return fe.transcript_text().find(part) != std::string::npos;
    }
};

TEST_F(PlayerTurn, MoveKeyStepsTheGearThroughMoveExecution) {
    Mecha m = unit(10, 10, 1, 1, 0);
    fe.key(key_of(KMC_EAST));
    GETPLAYERINPUT(m.mek, &camp);
    done();
    // Facing 0 is already east, so no turn comes first and the key gives a forward move straight
    // away.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
    EXPECT_EQ(at(m.mek, NAS_SMARTACTION), 0) << "the step clears the walk order";
    // The order only starts the move; the gear changes tile once the clock has gone far enough.
    // The clock advances one unit at a time, and the limit of 200 makes a move that never
    // completes fail the checks below instead of hanging the test.
    for (int i = 0; i < 200 && at(m.mek, NAS_X) == 10; ++i) {
        ++gb->COMTIME;
        ENACTMOVEMENT(gb, m.mek);
    }
    EXPECT_EQ(at(m.mek, NAS_X), 11);
    EXPECT_EQ(at(m.mek, NAS_Y), 10);
}

TEST_F(PlayerTurn, UnknownKeysDoNothingAndQuitSetsTheFlag) {
    Mecha m = unit(10, 10, 1, 1, 0);
    // Looks for a letter that no command uses, so the test survives a changed key map. Zero stands
    // for none found, which the assertion below turns into a clear failure.
    int unbound = 0;
    for (int k : {'j', 'k', 'w', 'y', 'x'}) {
        bool used = false;
        for (int c = 1; c <= NUMMAPPEDKEYS; ++c)
            used = used || KEYMAP[c].KCODE == k;
        if (!used) {
            unbound = k;
            break;
        }
    }
    ASSERT_NE(unbound, 0);
    // All three keys are read by a single call: the turn goes on past keys that do nothing, so the
    // script needs the quit key to end it without spending time.
    fe.key(unbound).key(0).key(key_of(KMC_QUITGAME));
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(at(m.mek, NAS_X), 10);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 100) << "no time spent";
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), 0);
}

TEST_F(PlayerTurn, QuitSavesFirstUnderThePlayerCharacterWhenAutosaveIsOn) {
    // The turn is reached through the services table here and in the call below, which also covers
    // the hook that playerturn_init is relied on to provide.
    EXPECT_TRUE(static_cast<bool>(play_services().GETPLAYERINPUT)) << "installed at start-up";
    test::TempFolder dir;
    const std::string old_base = SAVE_CAMPAIGN_BASE, old_book = SAVE_CAMPAIGN_ADDRESSBOOK_BASE;
    // The base is a path prefix, not a folder. The pilot's name and the extension are joined to
    // it, so "RPG" and "Quitter" give RPGQuitter.txt inside the temporary folder.
    SAVE_CAMPAIGN_BASE = dir / "RPG";
    SAVE_CAMPAIGN_ADDRESSBOOK_BASE = dir / "PHONE";
    gb->SCENE = NEWGEAR(nullptr);
    gb->SCENE->G = GG_SCENE;
    Mecha m = unit(10, 10, 1, 1, 0);
    SETSATT(m.pilot, "name <Quitter>");
    DOAUTOSAVE = true;
    fe.key(key_of(KMC_QUITGAME));
    play_services().GETPLAYERINPUT(m.mek, &camp);
    // The paths are global and outlive the fixture, which does not restore them, so they are put
    // back here before anything is checked.
    SAVE_CAMPAIGN_BASE = old_base;
    SAVE_CAMPAIGN_ADDRESSBOOK_BASE = old_book;
    done();
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_TRUE(std::filesystem::exists(dir / "RPGQuitter.txt"));
}

TEST_F(PlayerTurn, QuittingABattleOfTheHeadquartersOnlyEndsIt) {
    fe.load_messages(STANDARD_MESSAGE_FILE);
    gb->BRASKMODE = true;
    Mecha m = unit(10, 10, 1, 1, 0);
    // Autosave is on, as in the test before, so the silence checked below comes from BRASKMODE and
    // not from the setting.
    DOAUTOSAVE = true;
    fe.key(key_of(KMC_QUITGAME));
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_TRUE(gb->QUITTHEGAME);
    // Spoken messages are recorded as lines beginning with "MSG ", so the absence of that prefix
    // covers any wording.
    EXPECT_EQ(fe.transcript_text().find("MSG "), std::string::npos) << "nothing is said of saving\n"
                                                                    << fe.transcript_text();
}

TEST_F(PlayerTurn, MenuInputOrdersAMoveAndRemembersTheChoice) {
    CONTROLMETHOD = MENUBASEDINPUT;
    Mecha m = unit(10, 10, 1, 1, 0);
    // Picks the entry by its value, not by its text or position. The same value serves as the move
    // order and as the remembered choice, which is why both checks below compare with
    // NAV_NORMSPEED.
    fe.choose_value(NAV_NORMSPEED);
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
    EXPECT_EQ(at(m.mek, NAS_LASTMENUITEM), NAV_NORMSPEED);
    ASSERT_FALSE(fe.menus().empty());
    const std::vector<std::string>& texts = fe.menus()[0].texts;
    EXPECT_EQ(texts.front(), "Walk");
    EXPECT_EQ(texts.back(), "Search");
}

// Escape in the action menu backs out: no order, no time; the menu comes back. "Wait"
// still waits.
TEST_F(PlayerTurn, MenuInputEscapeSpendsNoTimeAndWaitWaits) {
    CONTROLMETHOD = MENUBASEDINPUT;
    Mecha m = unit(10, 10, 1, 1, 0);
    // Escape closes the first action menu, -5 in the second opens the options and -2 there quits.
    // Quitting ends the call without spending time, so an unchanged call time also shows that the
    // escape cost nothing.
    fe.cancel().choose_value(-5).choose_value(-2);
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 100) << "no time spent";
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), 0);
    // Must be an assertion that stops the test, because the next line indexes the second menu.
    ASSERT_GE(fe.menus().size(), 2u);
    EXPECT_EQ(fe.menus()[1].texts, fe.menus()[0].texts) << "the action menu again";

    // The first call ended by setting this flag. It is cleared so that the second call begins as
    // an ordinary turn.
    gb->QUITTHEGAME = false;
    fe.choose("Wait");
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_GT(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 100);
}

TEST_F(PlayerTurn, OptionsMenuQuitsWithoutSaving) {
    CONTROLMETHOD = MENUBASEDINPUT;
    DOAUTOSAVE = true;
    Mecha m = unit(10, 10, 1, 1, 0);
    // The entry -5 of the action menu opens a second menu, and its entry -2 sets the quit flag.
    fe.choose_value(-5).choose_value(-2);
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 100);
}

TEST_F(PlayerTurn, SearchSpendsTimeAndRevealsHiddenGearsInSight) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha hidden = unit(13, 10, 2, 2, 4);
    // The fixture reveals nothing by itself, so the unit three tiles ahead starts unseen. Without
    // this check the final one could pass with no search at all.
    EXPECT_FALSE(MEKCANSEETARGET(gb, me.mek, hidden.mek));
    fe.key(key_of(KMC_SEARCH));
    GETPLAYERINPUT(me.mek, &camp);
    done();
    // Read straight after the one search made by key, before the direct PCSEARCH calls below can
    // change the time again.
    EXPECT_GT(NATTVALUE(me.mek, NAG_ACTION, NAS_CALLTIME), 100);
    // The sight roll is random; searching again and again finds a gear in plain view.
    for (int i = 0; i < 50 && !MEKCANSEETARGET(gb, me.mek, hidden.mek); ++i)
        PCSEARCH(gb, me.mek);
    EXPECT_TRUE(MEKCANSEETARGET(gb, me.mek, hidden.mek));
}

TEST_F(PlayerTurn, HelpListsTheKeyMapEntriesWithDescriptions) {
    Mecha m = unit(10, 10, 1, 1, 0);
    // Entry 1 of the help menu opens the key list, cancelling that brings the help menu back, and
    // -1 leaves it. That makes three menus, with the key list at index 1.
    fe.key(key_of(KMC_HELP)).choose_value(1).cancel().choose_value(-1).key(key_of(KMC_QUITGAME));
    GETPLAYERINPUT(m.mek, &camp);
    done();
    ASSERT_EQ(fe.menus().size(), 3u);
    // The list's values are key map indices, so each entry can be checked on its own: it is listed
    // exactly when it has a description.
    const std::vector<int32_t>& values = fe.menus()[1].values;
    for (int entry = 1; entry <= NUMMAPPEDKEYS; ++entry) {
        const bool listed = std::find(values.begin(), values.end(), entry) != values.end();
        if (KEYMAP[entry].CMDDESC.empty())
            EXPECT_FALSE(listed) << entry;
        else
            EXPECT_TRUE(listed) << entry;
    }
}

TEST_F(PlayerTurn, TheMemoKeyReadsWhatTheCommunicatorHolds) {
    Mecha m = unit(10, 10, 1, 1, 0);
    // Nothing has been fitted to the mecha yet, so the key answers with this message and opens no
    // menu.
    fe.set_message("MEMO_NoBrowser", "Nothing to read on.");
    fe.key(key_of(KMC_VIEWMEMO)).key(key_of(KMC_QUITGAME));
    GETPLAYERINPUT(m.mek, &camp);
    EXPECT_TRUE(said("Nothing to read on."));
    // A communicator of rating 5 offers memos, e-mail and news.
    GEAR* pcs = CombatBoard::weapon(m.body, GS_PCS, 5);
    // The weapon helper is used only to build and attach a gear of the wanted kind and rating;
    // changing the general type afterwards makes it electronics.
    pcs->G = GG_ELECTRONICS;
    // Known texts are put under the message names, so the menu can be compared word for word. The
    // letters in front of them are added by the menu.
    fe.set_message("MEMO_ReadMemo", "Memos");
    fe.set_message("MEMO_ReadEMail", "E-mail");
    fe.set_message("MEMO_ReadNews", "News");
    // Left set by the quit key that ended the first call; the second call must start without it.
    gb->QUITTHEGAME = false;
    // The cancel closes the memo menu without reading anything, and the turn then goes on to the
    // quit key.
    fe.key(key_of(KMC_VIEWMEMO)).cancel().key(key_of(KMC_QUITGAME));
    GETPLAYERINPUT(m.mek, &camp);
    done();
    ASSERT_FALSE(fe.menus().empty());
    EXPECT_EQ(fe.menus().back().texts,
              (std::vector<std::string>{"a) Memos", "b) E-mail", "c) News"}));
}

TEST_F(PlayerTurn, WalkingTurnsOneStepPerTurnThenSteps) {
    // Facing counts in eighths of a circle, clockwise from 0 for east; the keypad digit gives the
    // direction to walk. From facing 0, south-west (1) is three steps to the right and north-east
    // (9) one to the left. From facing 2, south, the way to south-east (3) is one step left.
    struct Case {
        int facing;
        int keypad;
        int turn;
    };
    // South-west from east turns right; straight behind turns right too.
    const Case cases[] = {
        {0, 1, NAV_TURNRIGHT}, {0, 4, NAV_TURNRIGHT}, {0, 9, NAV_TURNLEFT}, {2, 3, NAV_TURNLEFT}};
    for (const Case& c : cases) {
        Mecha m = unit(20, 20, 1, 1, c.facing);
        RLWALKER(gb, m.mek, c.keypad);
        EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), c.turn)
            << c.facing << " " << c.keypad;
        EXPECT_EQ(at(m.mek, NAS_SMARTACTION), c.keypad) << "the order survives a turn";
        // Each case builds a new unit on the same tile, so the old one is taken off the board
        // first and cannot stand in the next one's way.
        REMOVEGEAR(gb->MEKS, m.mek);
    }
}

TEST_F(PlayerTurn, StoredOrderIsContinuedBeforeKeys) {
    Mecha m = unit(10, 10, 1, 1, 0);
    SETNATT(m.mek, NAG_LOCATION, NAS_SMARTACTION, 6); // walking east
    GETPLAYERINPUT(m.mek, &camp);                     // reads no key
    done();
    // The unit already faces east, so the stored order 6 becomes a step at once. The script is
    // empty, so this move can only have come from the order.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
}

TEST_F(PlayerTurn, WalkingIntoAWallIsBlocked) {
    int wall = 0;
    // The wall is found by name, so the test does not depend on its number. Terrain counts from 1,
    // which leaves 0 free to mean not found.
    for (int k = 1; k <= NUMTERR && !wall; ++k)
        if (std::string(terrain(k).NAME) == "Wall") wall = k;
    ASSERT_NE(wall, 0);
    gb->MAP(9, 10).TERR = static_cast<int16_t>(wall);
    // Facing 4 is west, straight at the wall on (9, 10), so the block is met at once and not after
    // some turns.
    Mecha m = unit(10, 10, 1, 1, 4);
    RLWALKER(gb, m.mek, 4);
    EXPECT_TRUE(said("blocked")) << fe.transcript_text();
    // A stored order is continued before any key is read, so a blocked one has to be dropped or
    // the gear would go on trying the wall.
    EXPECT_EQ(at(m.mek, NAS_SMARTACTION), 0);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 100);
}

// A speed order from the action menu (or one kept from an earlier turn) that runs into
// a wall stops the gear; the player's own gear says why, the enemy's says nothing.
TEST_F(PlayerTurn, ASpeedOrderIntoAWallIsToldForThePlayersGearOnly) {
    struct Case {
        int team;
        bool told;
    } cases[] = {{NAV_DEFPLAYERTEAM, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        // The row depends on the team, so the two units and their walls stay apart although
        // neither unit is removed: team 2 stands on (10, 14) with its wall on (11, 14).
        Mecha m = unit(10, 10 + 2 * c.team, c.team, c.team, 0);
        gb->MAP(11, 10 + 2 * c.team).TERR = 15; // a stone wall ahead
        PREPACTION(gb, m.mek, NAV_NORMSPEED);
        // Moves the clock directly to the moment the move falls due, so a single carry_out_move
        // call has to deal with the wall.
        gb->COMTIME = NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA);
        // The transcript keeps the first case's message. Searching from this length on stops it
        // from counting for the second case, which must stay silent.
        const size_t before = fe.transcript_text().size();
        carry_out_move(gb, m.mek);
        EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_STOP);
        EXPECT_EQ(fe.transcript_text().find("blocked", before) != std::string::npos, c.told)
            << fe.transcript_text();
    }
}

TEST_F(PlayerTurn, RunToggleFlipsAndReports) {
    fe.set_message("RUN_ON", "run on");
    fe.set_message("RUN_OFF", "run off");
    // The fixture starts with running off, so the first toggle has to switch it on.
    PCRUNTOGGLE();
    EXPECT_TRUE(PC_SHOULD_RUN);
    PCRUNTOGGLE();
    EXPECT_FALSE(PC_SHOULD_RUN);
    EXPECT_TRUE(said("run on"));
    EXPECT_TRUE(said("run off"));
}

TEST_F(PlayerTurn, LookCursorMovesAndSelectsTheGearOnItsTile) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha foe = unit(12, 11, 2, 2, 4);
    seen_by_both(me.mek, foe.mek);
    // The look starts on the looker's own tile: east leads from (10, 10) to (11, 10), then
    // south-east to (12, 11), where the enemy stands.
    fe.key(key_of(KMC_EAST)).key(key_of(KMC_SOUTHEAST)).key(KBD_RET);
    EXPECT_TRUE(LOOKAROUND(gb, me.mek));
    done();
    EXPECT_EQ(LOOKER_X, 12);
    EXPECT_EQ(LOOKER_Y, 11);
    EXPECT_EQ(LOOKER_GEAR, foe.mek);
    // Cancelling leaves nothing looked at; the cursor stops at the map's edge.
    Mecha corner = unit(1, 1, 1, 3, 0);
    // From (1, 1) both keys point off the map, so the cursor must stay where it is. Backspace then
    // cancels the look.
    fe.key(key_of(KMC_WEST)).key(key_of(KMC_NORTH)).key(KBD_BS);
    EXPECT_FALSE(LOOKAROUND(gb, corner.mek));
    done();
    EXPECT_EQ(LOOKER_X, 1);
    EXPECT_EQ(LOOKER_Y, 1);
    EXPECT_EQ(LOOKER_GEAR, corner.mek) << "its own tile holds the looker";
    // The board the look drew is forgotten with the board.
    GAMEBOARD* gone = NEWMAP();
    // The pointer is aimed at a throwaway board whose disposal has to clear it, because a redraw
    // through a stale pointer would read freed memory.
    LOOKER_GB = gone;
    DISPOSEMAP(gone);
    EXPECT_EQ(LOOKER_GB, nullptr);
}

TEST_F(PlayerTurn, TargetSwitchWalksThroughVisibleEnemies) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha a = unit(14, 10, 2, 2);
    Mecha b = unit(10, 14, 2, 3);
    seen_by_both(me.mek, a.mek);
    // Both are globals that an earlier look may have set. Clearing them makes the walk start from
    // no previous choice.
    LOOKER_LASTGEARSELECTED = nullptr;
    LOOKER_GEAR = nullptr;
    EXPECT_EQ(FINDNEXTTARGET(gb, me.mek), a.mek);
    EXPECT_EQ(FINDNEXTTARGET(gb, me.mek), a.mek) << "a single enemy keeps being chosen";
    // The second enemy was on the board all along but unseen, and so passed over. Once revealed it
    // comes next, and the call after it wraps round to the first.
    seen_by_both(me.mek, b.mek);
    EXPECT_EQ(FINDNEXTTARGET(gb, me.mek), b.mek);
    EXPECT_EQ(FINDNEXTTARGET(gb, me.mek), a.mek);
}

TEST_F(PlayerTurn, BurstSwitchAndDefaultOption) {
    Mecha m = unit(10, 10, 1, 1);
    GEAR* beam = weapon(m.body, GS_BEAMGUN, 5, 8);
    GEAR* launcher = weapon(m.body, GS_MISSILE, 5, 8);
    // The two weapons take their largest burst from different places, the beam gun from its burst
    // value and the launcher from its magazine. Both are 3, so the switch can be expected to act
    // alike on them.
    beam->STAT[STAT_BURSTVALUE] = 3;
    launcher->STAT[STAT_MAGAZINE] = 3;
    struct Case {
        GEAR* w;
        int before, after;
    };
    // Each switch raises the stored setting by one, and 4 wraps round to 1.
    for (const Case& c :
         {Case{beam, 2, 3}, Case{beam, 4, 1}, Case{launcher, 4, 1}, Case{launcher, 2, 3}}) {
        SETNATT(c.w, NAG_PREFRENCES, NAS_DEFATOP, c.before);
        // The switch takes no argument and acts on the weapon that is currently being aimed, so
        // each case has to set this global first.
        LOOKER_WEAPON = c.w;
        DOSWITCHBV();
        EXPECT_EQ(NATTVALUE(c.w, NAG_PREFRENCES, NAS_DEFATOP), c.after)
            << c.w->S << " " << c.before;
    }
    // A quarter of a burst of 3 is less than one, so the result is held at 1 and does not fall to
    // 0.
    SETNATT(beam, NAG_PREFRENCES, NAS_DEFATOP, BV_QUARTER);
    EXPECT_EQ(DEFAULTATOP(beam), 1) << "a quarter burst is never a single shot";
    SETNATT(launcher, NAG_PREFRENCES, NAS_DEFATOP, BV_HALF);
    EXPECT_EQ(DEFAULTATOP(launcher), 0);
    // For the launcher the full setting gives one less than its magazine: 3 gives 2.
    SETNATT(launcher, NAG_PREFRENCES, NAS_DEFATOP, BV_MAX);
    EXPECT_EQ(DEFAULTATOP(launcher), 2);
    // A missing gear and a gear that is no weapon both give 0, so callers need not test for them.
    EXPECT_EQ(DEFAULTATOP(nullptr), 0);
    EXPECT_EQ(DEFAULTATOP(m.body), 0);
}

// Targeting shows the weapon with the keys that change it, and the shown fire options
// follow the keys: the called-shot flag and the burst setting as they are now.
TEST_F(PlayerTurn, TargetingShowsTheWeaponKeysAndCurrentFireOptions) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha foe = unit(13, 10, 2, 2, 4);
    GEAR* beam = weapon(me.body, GS_BEAMGUN, 5, 8);
    beam->STAT[STAT_BURSTVALUE] = 3;
    SETNATT(beam, NAG_PREFRENCES, NAS_DEFATOP, BV_OFF);
    seen_by_both(me.mek, foe.mek);
    // Builds the expected text from the key map, so it follows a changed binding. The options are
    // passed as words because they are what changes from one key to the next.
    const auto keys = [](const std::string& called, const std::string& burst) {
        return KEYMAPENCODE("", key_of(KMC_SWITCHWEAPON)) + ": next weapon\r " +
               KEYMAPENCODE("", key_of(KMC_CALLEDSHOT)) + ": called shot " + called + "\r " +
               KEYMAPENCODE("", key_of(KMC_SWITCHBV)) + ": burst " + burst + "\r " +
               KEYMAPENCODE("", key_of(KMC_SWITCHTARGET)) + ": next target";
    };
    // Only the return key ends the aiming; the two before it change an option and leave the cursor
    // open.
    fe.key(key_of(KMC_CALLEDSHOT)).key(key_of(KMC_SWITCHBV)).key(KBD_RET);
    // The weapon, the called-shot flag and the fire option are passed by reference and hand the
    // player's changes back, so they must be variables.
    GEAR* w = beam;
    bool called = false;
    int16_t rapid = 0;
    EXPECT_TRUE(SELECTTARGET(gb, me.mek, w, called, rapid));
    done();
    EXPECT_TRUE(called);
    EXPECT_EQ(LOOKER_GEAR, foe.mek) << "the cursor started on the enemy";
    // Before each key: the range line and the keys with the options of that moment.
    std::vector<std::string> shown;
    // Keeps only the lines that list the keys and cuts off everything up to the first colon and
    // space, which leaves the text as it was shown.
    for (const std::string& line : fe.transcript())
        if (line.rfind("GAMEMSG", 0) == 0 && line.find("next weapon") != std::string::npos)
            shown.push_back(line.substr(line.find(": ") + 2));
    // Each tile counts as 4 units of range, so three tiles give 12.
    const std::string range = "Range: 12  Cover: 0\r ";
    // Three texts for three keys, each drawn before its key was read: at first both options are
    // off, then the called shot is on, then the burst is at its maximum as well.
    EXPECT_EQ(shown,
              (std::vector<std::string>{range + keys("off", "Off"), range + keys("on", "Off"),
                                        range + keys("on", "Max")}));

    // The graphical screen's own drawing: the keys over the menu zone, the range line.
    const size_t before = fe.transcript().size();
    // The redraw takes everything it shows from these globals, so they can be set by hand and
    // drawn without opening a cursor. The called shot is switched off again here, while the burst
    // stays at Max because it is stored on the weapon.
    LOOKER_GB = gb;
    LOOKER_WEAPON = beam;
    LOOKER_CALLSHOT = false;
    LOOKER_DESC = "Range: 12  Cover: 0";
    GFLREDRAW();
    std::string t;
    for (size_t i = before; i < fe.transcript().size(); ++i)
        t += fe.transcript()[i] + "\n";
    EXPECT_NE(t.find("COMBATDISPLAY"), std::string::npos) << t;
    EXPECT_NE(t.find("MENU2 NEUTRALGREY: " + keys("off", "Max")), std::string::npos) << t;
    EXPECT_NE(t.find("TARGETDISTANCE INFOHILIGHT: Range: 12  Cover: 0"), std::string::npos) << t;
}

// Several gears on one tile: with the look information on, each choice is shown first
// and taken only when confirmed; without it, or for a called shot that leaves the check
// out, the menu's choice is final.
TEST_F(PlayerTurn, TileMenuOfSeveralGearsAndTheLookInformationLoop) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha a = unit(12, 10, 2, 2, 4);
    Mecha b = unit(12, 10, 2, 3, 4);
    GEAR* beam = weapon(me.body, GS_BEAMGUN, 5, 8);
    seen_by_both(me.mek, a.mek);
    seen_by_both(me.mek, b.mek);
    // These settings are not among those the fixture saves, so the test has to keep and restore
    // them itself.
    const bool old_info = CHEAT_LOOKINFO, old_cs = CHEAT_CALLSHOT,
               old_omit = CHEAT_CALLSHOT_OMITLOOKINFO;
    struct Case {
        bool lookinfo, callshot, omit;
        int second_key; // after a first choice of the second gear: 0 takes it at once
        bool taken_first;
    } cases[] = {
        {true, false, false, KBD_ESC, true}, // back to the menu, then the first is taken
        {true, false, false, ' ', false},    // blank confirms the shown one
        {true, true, true, 0, false},        // a called shot skips the check
        {false, false, false, 0, false},     // no look information: the choice is final
    };
    for (const Case& c : cases) {
        CHEAT_LOOKINFO = c.lookinfo;
        CHEAT_CALLSHOT = c.callshot;
        CHEAT_CALLSHOT_OMITLOOKINFO = c.omit;
        // Two steps east reach (12, 10). Two gears stand there, so return opens a menu instead of
        // taking one, and 2 chooses the second.
        fe.key(key_of(KMC_EAST)).key(key_of(KMC_EAST)).key(KBD_RET).choose_value(2);
        // A timer event comes before the real key, to show that it neither confirms nor cancels
        // the gear being shown.
        if (c.second_key) fe.key(RPK_TIMEEVENT).key(c.second_key);
        // Escape returns to the menu and not to the map, so the script needs another choice and
        // then a confirming key. The attack key confirms just as the blank does.
        if (c.second_key == KBD_ESC) fe.choose_value(1).key(key_of(KMC_ATTACK));
        LOOKER_ORIGIN = me.mek;
        LOOKER_WEAPON = beam;
        LOOKER_CALLSHOT = c.callshot;
        EXPECT_TRUE(TRUELOOKER(gb, 10, 10));
        done();
        // Menu values follow the order of FINDVISIBLEGEAR on the tile, so value 2 must be the
        // second gear it finds there.
        EXPECT_EQ(LOOKER_GEAR,
                  c.taken_first ? FINDVISIBLEGEAR(gb, 12, 10, 1) : FINDVISIBLEGEAR(gb, 12, 10, 2))
            << c.lookinfo << c.callshot << c.second_key;
    }
    // Cancelling the menu cancels the whole look.
    CHEAT_LOOKINFO = true;
    // With the look information on, this could be taken for a step back to the cursor. Cancelling
    // the menu ends the look instead and leaves no gear chosen.
    fe.key(key_of(KMC_EAST)).key(key_of(KMC_EAST)).key(KBD_RET).cancel();
    EXPECT_FALSE(TRUELOOKER(gb, 10, 10));
    done();
    EXPECT_EQ(LOOKER_GEAR, nullptr);
    CHEAT_LOOKINFO = old_info;
    CHEAT_CALLSHOT = old_cs;
    CHEAT_CALLSHOT_OMITLOOKINFO = old_omit;
}

// The range line's options: the cover both ways, and range and cover at the height of
// the looked-at gear or, with none, of the tile's terrain.
TEST_F(PlayerTurn, RangeLineWithBothCoversAndWithAltitude) {
    Mecha me = unit(10, 10, 1, 1, 0);
    int hill = 0;
    // Takes the first terrain high enough to lengthen the range noticeably; 0 means that there is
    // none.
    for (int k = 1; k <= NUMTERR && !hill; ++k)
        if (terrain(k).ALTITUDE >= 3) hill = k;
    ASSERT_NE(hill, 0);
    gb->MAP(10, 14).TERR = static_cast<int16_t>(hill);
    const bool old_both = CHEAT_SHOW_RANGECOVER, old_alt = CHEAT_RANGE_WITH_ALTITUDE;
    LOOKER_GB = gb;
    LOOKER_ORIGIN = me.mek;
    // With no gear looked at, the height has to come from the hill on the tile.
    LOOKER_GEAR = nullptr;
    // The four cases are the combinations of the two settings. Without altitude the range is
    // exactly 16, four tiles at 4 each. With it the number depends on the hill, so only the word
    // before it is fixed.
    struct Case {
        bool both, altitude;
        const char* want_prefix;
        bool two_covers, farther;
    } cases[] = {
        {false, false, "Range: 16  Cover: ", false, false},
        {true, false, "Range: 16  Cover: ", true, false},
        {false, true, "Range: ", false, true},
        {true, true, "Range: ", true, true},
    };
    for (const Case& c : cases) {
        CHEAT_SHOW_RANGECOVER = c.both;
        CHEAT_RANGE_WITH_ALTITUDE = c.altitude;
        MAKE_LOOKER_DESC(10, 14);
        const std::string d = LOOKER_DESC;
        EXPECT_EQ(d.rfind(c.want_prefix, 0), 0u) << d;
        // A comma appears only when two covers are listed, so it serves to tell the two forms
        // apart.
        EXPECT_EQ(d.find(',') != std::string::npos, c.two_covers) << d;
        // "Range: " is seven characters long, and stoi stops at the first character after the
        // digits.
        const int range = std::stoi(d.substr(7));
        EXPECT_EQ(range > 16, c.farther) << "the hill's height adds to the range: " << d;
    }
    CHEAT_SHOW_RANGECOVER = old_both;
    CHEAT_RANGE_WITH_ALTITUDE = old_alt;
}

// The editing keys act on the gear under the cursor only with the editing option on:
// rename it, choose its pilot's portrait, browse it, or, on an empty tile, the board.
TEST_F(PlayerTurn, EditingKeysOfTheLookCursor) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha foe = unit(11, 10, 2, 2, 4);
    seen_by_both(me.mek, foe.mek);
    const bool old_edit = CHEAT_NPC_EDIT, old_order = CHEAT_MENUORDER_EDIT;
    CHEAT_NPC_EDIT = false;
    // With the option off the rename key must open no prompt. Escape then ends the look.
    fe.key(key_of(KMC_EAST)).key(key_of(KMC_RENAMEMECHA)).key(KBD_ESC);
    LOOKAROUND(gb, me.mek);
    done();
    EXPECT_EQ(fe.transcript_text().find("PROMPT"), std::string::npos) << "no editing without it";

    CHEAT_NPC_EDIT = CHEAT_MENUORDER_EDIT = true;
    const size_t menus_before = fe.menus().size();
    fe.key(key_of(KMC_EAST)).key(key_of(KMC_RENAMEMECHA)).type("Bruiser");
    // The value -1 leaves the portrait menu with nothing chosen; this is the first of the three
    // menus counted below.
    fe.key(key_of(KMC_SELECTPORTRAIT)).choose_value(-1);
    fe.key(key_of(KMC_EDITMENUORDER)).choose_value(-1);
    // Off the gear: the browser lists the whole board.
    fe.key(key_of(KMC_EAST)).key(key_of(KMC_EDITMENUORDER)).choose_value(-1).key(KBD_ESC);
    LOOKAROUND(gb, me.mek);
    done();
    EXPECT_EQ(GEARNAME(foe.mek), "Bruiser");
    // In order these are the portrait menu, the browser on the gear and the browser on the board,
    // so the checks below read the last two at offsets 1 and 2.
    ASSERT_EQ(fe.menus().size(), menus_before + 3);
    const auto lists = [&](size_t menu, const std::string& name) {
        const std::vector<std::string>& texts = fe.menus()[menu].texts;
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(name) != std::string::npos; });
    };
    EXPECT_TRUE(lists(menus_before + 1, "Bruiser")) << "the browser on the looked-at gear";
    // The player's own mecha appears only in the browser of the whole board, which is what tells
    // the two browsers apart.
    EXPECT_FALSE(lists(menus_before + 1, GEARNAME(me.mek)));
    EXPECT_TRUE(lists(menus_before + 2, "Bruiser")) << "the browser on the board";
    EXPECT_TRUE(lists(menus_before + 2, GEARNAME(me.mek)));
    // Browsing the board must leave its gears as they were: the same first gear in the list, and
    // still at the top level without a parent.
    EXPECT_EQ(gb->MEKS, me.mek) << "the board has its list back";
    EXPECT_EQ(me.mek->PARENT, nullptr);
    CHEAT_NPC_EDIT = old_edit;
    CHEAT_MENUORDER_EDIT = old_order;
}

// The two debug keys: the pilot's personality, and a line of script run on the board.
TEST_F(PlayerTurn, ReputationAndDirectScriptKeys) {
    Mecha m = unit(10, 10, 1, 1, 0);
    // Traits are stored under negative indices, so -1 holds trait 1 and -3 holds trait 3. The
    // value's sign chooses the description, and the number is shown without it: -25 appears as
    // "(25)".
    SETNATT(m.pilot, NAG_CHARDESCRIPTION, -1, -25);
    SETNATT(m.pilot, NAG_CHARDESCRIPTION, -3, 40);
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    // The line "PRINT 1" prints this text, so the board needs a scene that holds it.
    SETSATT(scene, "msg1 <The wind turns.>");
    gb->SCENE = scene;
    fe.key(key_of(KMC_SHOWREP)).key(key_of(KMC_DIRECTSCRIPT)).type("PRINT 1");
    // An empty line must run nothing. The exact count of one message below would also notice the
    // earlier script being run a second time.
    fe.key(key_of(KMC_DIRECTSCRIPT)).type("").key(key_of(KMC_QUITGAME));
    GETPLAYERINPUT(m.mek, &camp);
    done();
    // The board is detached from the scene before the scene is freed, so it never holds a dangling
    // pointer.
    gb->SCENE = nullptr;
    DISPOSEGEAR(scene);
    const std::string t = fe.transcript_text();
    EXPECT_TRUE(said(PERSONALITYTRAITDESC(1, -25, true) + " (25)")) << t;
    EXPECT_TRUE(said(PERSONALITYTRAITDESC(3, 40, true) + " (40)")) << t;
    // Trait 2 was never set, so it must not be listed.
    EXPECT_FALSE(said(PERSONALITYTRAITDESC(2, 1, true) + " (")) << t;
    EXPECT_TRUE(said("PROMPT NOQCB LVQA 73694")) << t;
    EXPECT_EQ(std::count(fe.transcript().begin(), fe.transcript().end(), "MSG The wind turns."), 1)
        << t;
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 100) << "neither spends time";
    EXPECT_FALSE(said("not available")) << t;
}

TEST_F(PlayerTurn, WaitForRechargeWaitsForTheFirstWeaponOrAMinute) {
    Mecha m = unit(10, 10, 1, 1);
    GEAR* a = weapon(m.body, GS_BEAMGUN, 5, 8);
    GEAR* b = weapon(m.body, GS_BALLISTIC, 5, 8);
    // With no weapon recharging the wait is fixed: the clock at 100 gives a call time of 161, just
    // past a minute.
    WAITONRECHARGE(gb, m.mek);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 161);
    SETNATT(a, NAG_WEAPONMODIFIER, NAS_RECHARGE, 120);
    SETNATT(b, NAG_WEAPONMODIFIER, NAS_RECHARGE, 190);
    WAITONRECHARGE(gb, m.mek);
    // The earlier of the two recharge times, 120 and 190, is taken. The call time is set and not
    // merely raised, since it comes down from the 161 of the first wait.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), 120);
    WAITONRECHARGE(gb, nullptr);
}

TEST_F(PlayerTurn, QuickAttackOnAnAdjacentEnemy) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha foe = unit(11, 10, 2, 2, 4);
    GEAR* beam = weapon(me.body, GS_BEAMGUN, 5, 8);
    seen_by_both(me.mek, foe.mek);
    // The cursor starts on the enemy by itself; return confirms.
    fe.key(key_of(KMC_ATTACK)).key(KBD_RET);
    GETPLAYERINPUT(me.mek, &camp);
    done();
    // The attacker remembers its target by uid, which is 2 for this enemy.
    EXPECT_EQ(NATTVALUE(me.mek, NAG_EPISODEDATA, NAS_TARGET), 2);
    EXPECT_GT(NATTVALUE(me.mek, NAG_ACTION, NAS_CALLTIME), 100) << "the attack spent time";
    EXPECT_GT(NATTVALUE(beam, NAG_WEAPONMODIFIER, NAS_RECHARGE), 100);
    EXPECT_FALSE(history().empty());
}

TEST_F(PlayerTurn, AttackMenuListsReadyWeaponsAndCanWait) {
    Mecha me = unit(10, 10, 1, 1, 0);
    GEAR* beam = weapon(me.body, GS_BEAMGUN, 5, 8);
    GEAR* spent = weapon(me.body, GS_BEAMGUN, 5, 8);
    SETNATT(spent, NAG_WEAPONMODIFIER, NAS_RECHARGE, 150);
    // The entry -4 flips the called shot and shows the menu again, and -3 waits. That gives two
    // menus, and the second shows the flipped setting.
    fe.choose_value(-4).choose_value(-3);
    DOPLAYERATTACK(me.mek, gb);
    done();
    ASSERT_EQ(fe.menus().size(), 2u);
    const std::vector<int32_t>& values = fe.menus()[0].values;
    // One ready weapon and the four fixed entries. The assertion also keeps the iterator
    // arithmetic below within the list.
    ASSERT_GE(values.size(), 5u);
    EXPECT_NE(std::find(values.begin(), values.end(), FINDGEARINDEX(me.mek, beam)), values.end());
    EXPECT_EQ(std::vector<int32_t>(values.end() - 4, values.end()),
              (std::vector<int32_t>{-4, -3, -2, -1}));
    // The entry fourth from the end is the one with value -4, the called-shot switch.
    EXPECT_EQ(fe.menus()[1].texts[fe.menus()[1].texts.size() - 4], "Called shot: On");
    EXPECT_EQ(std::find(values.begin(), values.end(), FINDGEARINDEX(me.mek, spent)), values.end())
        << "a recharging weapon is left out";
    // The wait ends when the spent gun is ready at 150; the gun that is ready already does not
    // shorten it.
    EXPECT_EQ(NATTVALUE(me.mek, NAG_ACTION, NAS_CALLTIME), 150);
}

TEST_F(PlayerTurn, WalkingIntoAnEnemyAttacksIt) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha foe = unit(11, 10, 2, 2, 4);
    weapon(me.body, GS_BEAMGUN, 5, 8);
    seen_by_both(me.mek, foe.mek);
    // East is straight ahead and the enemy stands on that tile, so the step becomes an attack.
    // Nothing is scripted, which means that no cursor or menu may open.
    RLWALKER(gb, me.mek, 6);
    EXPECT_EQ(at(me.mek, NAS_X), 10);
    EXPECT_EQ(at(me.mek, NAS_SMARTACTION), 0);
    EXPECT_GT(NATTVALUE(me.mek, NAG_ACTION, NAS_CALLTIME), 100);
    EXPECT_FALSE(history().empty());
}

TEST_F(PlayerTurn, SmartAttackTurnsTowardATargetBehindAndGivesUp) {
    fe.set_message("PCATTACK_OutOfSmartAttack", "gave up");
    Mecha me = unit(10, 10, 1, 1, 0);
    // Four tiles to the west of a gear that faces east, so directly behind it and out of the
    // beam's arc until it has turned.
    Mecha foe = unit(6, 10, 2, 2, 0);
    GEAR* beam = weapon(me.body, GS_BEAMGUN, 5, 8);
    seen_by_both(me.mek, foe.mek);
    // A stored attack consists of three parts: the target's uid, the order itself and the weapon's
    // index within the mecha. They are set by hand to start in the middle of such an attack.
    SETNATT(me.mek, NAG_EPISODEDATA, NAS_TARGET, 2);
    SETNATT(me.mek, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTATTACK);
    SETNATT(me.mek, NAG_LOCATION, NAS_SMARTWEAPON, FINDGEARINDEX(me.mek, beam));
    RLSMARTACTION(gb, me.mek);
    EXPECT_EQ(NATTVALUE(me.mek, NAG_ACTION, NAS_MOVEACTION), NAV_TURNRIGHT);
    // The order must outlast the turn, so that the attack can go on once the gear has come round.
    EXPECT_EQ(at(me.mek, NAS_SMARTACTION), NAV_SMARTATTACK);
    for (int i = 0; i < 5; ++i)
        RLSMARTATTACK(gb, me.mek); // never turns, so the target stays behind
    // The tries are limited. Since the ordered turn is never carried out here, repeated calls use
    // them up, and the order is dropped so that the player has control again.
    EXPECT_EQ(at(me.mek, NAS_SMARTACTION), 0);
    EXPECT_TRUE(said("gave up")) << fe.transcript_text();
}

// What the attack commands tell when they cannot attack as asked: an empty gun, no
// enemy in sight. None of them spends time. The player's mecha carries a rifle (loaded
// or empty) besides its arms and legs; an enemy stands in sight far beyond its reach.
struct RefusedAttack {
    const char* what;
    bool enemy_in_sight;
    int shots;      // in the rifle's magazine
    bool by_menu;   // the weapons menu, choosing the rifle; else the quick attack key
    bool pick_self; // the cursor is confirmed where it starts; else it is cancelled
    bool cursor;    // the target cursor opens
    std::vector<std::string> said;
    std::vector<std::string> not_said;
};

// The test library finds this overload by the argument's type and prints the description in place
// of the raw bytes of the struct.
void PrintTo(const RefusedAttack& c, std::ostream* os) {
    *os << c.what;
}

struct RefusedAttacks : PlayerTurn, ::testing::WithParamInterface<RefusedAttack> {};

TEST_P(RefusedAttacks, SayWhyAndSpendNoTime) {
    const RefusedAttack& c = GetParam();
    fe.load_messages(STANDARD_MESSAGE_FILE);
    Mecha me = unit(10, 10, 1, 1, 0);
    GEAR* rifle = weapon(me.body, GS_BALLISTIC, 5, 5);
    SETSATT(rifle, "name <Carbine>");
    GEAR* clip = magazine(rifle, 4);
    // The magazine holds 4 and records what has been used: 0 shots left means 4 spent, and 4 shots
    // left means none.
    SETNATT(clip, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 4 - c.shots);
    Mecha foe = unit(30, 10, 2, 2, 4);
    if (c.enemy_in_sight) seen_by_both(me.mek, foe.mek);
    // The answers are scripted in the order they are asked for, so the menu's choice has to come
    // before the cursor's key.
    if (c.by_menu) fe.choose_value(FINDGEARINDEX(me.mek, rifle));
    if (c.cursor) fe.key(c.pick_self ? KBD_RET : KBD_ESC);
    if (c.by_menu)
        DOPLAYERATTACK(me.mek, gb);
    else
        RLQUICKATTACK(gb, me.mek);
    done();
    const std::string t = fe.transcript_text();
    for (const std::string& line : c.said)
        EXPECT_TRUE(said("MSG " + line)) << c.what << "\n" << t;
    // These are searched for without the "MSG " prefix, so the words are caught wherever in the
    // transcript they appear.
    for (const std::string& line : c.not_said)
        EXPECT_FALSE(said(line)) << c.what << "\n" << t;
    EXPECT_EQ(NATTVALUE(me.mek, NAG_ACTION, NAS_CALLTIME), 100) << c.what;
    if (c.by_menu) {
        ASSERT_FALSE(fe.menus().empty());
        const std::vector<std::string>& texts = fe.menus()[0].texts;
        const bool marked = std::any_of(texts.begin(), texts.end(), [](const std::string& s) {
            return s.find("Carbine (empty)") != std::string::npos;
        });
        // Checked in both directions: the rifle carries the mark when it has no shots, and a
        // loaded one must not.
        EXPECT_EQ(marked, c.shots == 0) << c.what << "\n" << t;
    }
}

// The values follow the order of the struct's fields, so a new field has to be added to each case
// in the same place.
INSTANTIATE_TEST_SUITE_P(
    PlayerTurn, RefusedAttacks,
    ::testing::Values(
        RefusedAttack{"the quick attack passes over an empty gun and says so",
                      true,
                      0,
                      false,
                      false,
                      true,
                      {"Carbine is out of ammunition."},
                      {}},
        RefusedAttack{"a loaded gun aims without a word",
                      true,
                      4,
                      false,
                      false,
                      true,
                      {},
                      {"out of ammunition"}},
        RefusedAttack{"the weapons menu keeps an empty gun, marked, and tells it is empty",
                      true,
                      0,
                      true,
                      false,
                      false,
                      {"Carbine is out of ammunition."},
                      {}},
        RefusedAttack{"the quick attack with no enemy in sight",
                      false,
                      4,
                      false,
                      false,
                      false,
                      {"No target in sight."},
                      {"attack yourself"}},
        RefusedAttack{"an aimed weapon with no enemy in sight confirmed on the attacker",
                      false,
                      4,
                      true,
                      true,
                      true,
                      {"No target in sight."},
                      {"attack yourself"}}),
    [](const ::testing::TestParamInfo<RefusedAttack>& info) {
        // Test names may hold only letters, digits and underscores and must be unique in the
        // suite, so the description is stripped down: "a loaded gun aims without a word" becomes
        // "aloadedgunaimswithoutaword". Two descriptions that differ only in spaces or punctuation
        // would clash.
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can have.
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// The same turn on a text screen, which has no redraws: what the graphical screens
// repaint each frame is cleared or drawn once here.
struct TextPlayerTurn : PlayerTurn {
    // The base constructor runs first and installs its own front end, and this one then takes its
    // place. Keys and choices must be scripted on tfe here; done() and said() still look at the
    // base's fe.
    test::TextScripted tfe;
    bool old_callshot = CHEAT_CALLSHOT;
    TextPlayerTurn() { install_frontend(&tfe); }
    ~TextPlayerTurn() override { CHEAT_CALLSHOT = old_callshot; }
    // The menus run and the clearings of the menu area, in order.
    std::vector<std::string> menu_steps() const {
        std::vector<std::string> steps;
        // Each menu line is cut at its colon to leave just the zone. The clearing line has none,
        // so find returns npos and the whole line is kept.
        for (const std::string& line : tfe.transcript())
            if (line == "CLRZONE ZONE_MENU" || line.rfind("MENU ", 0) == 0)
                steps.push_back(line.substr(0, line.find(':')));
        return steps;
    }
};

TEST_F(TextPlayerTurn, TheAttackMenuClearsItsAreaForEachChoiceAndForTheCursorAfterIt) {
    Mecha me = unit(10, 10, 1, 1, 0);
    weapon(me.body, GS_BEAMGUN, 5, 8);
    tfe.choose_value(-4).choose_value(-1);
    DOPLAYERATTACK(me.mek, gb);
    EXPECT_FALSE(tfe.failed()) << tfe.transcript_text();
    // Both runs of the menu are preceded by a clearing: once at the start and once after -4 has
    // flipped the called shot. The last clearing follows the -1 that leaves the menu, so no old
    // entries stay on the screen.
    EXPECT_EQ(menu_steps(), (std::vector<std::string>{"CLRZONE ZONE_MENU", "MENU ZONE_MENU2RIGHT",
                                                      "CLRZONE ZONE_MENU", "MENU ZONE_MENU2RIGHT",
                                                      "CLRZONE ZONE_MENU"}));
}

TEST_F(TextPlayerTurn, AnAimedAttackShowsTheTargetsPanelAlsoForACalledShot) {
    Mecha me = unit(10, 10, 1, 1, 0);
    Mecha foe = unit(11, 10, 2, 2, 4);
    SETSATT(foe.mek, "name <Raider>");
    GEAR* beam = weapon(me.body, GS_BEAMGUN, 5, 8);
    seen_by_both(me.mek, foe.mek);
    // The cursor starts on the enemy; return confirms and the beam fires.
    tfe.key(KBD_RET);
    AIMTHATATTACK(me.mek, beam, false, gb);
    EXPECT_FALSE(tfe.failed()) << tfe.transcript_text();
    ASSERT_FALSE(tfe.shown.empty());
    EXPECT_EQ(tfe.shown.back(), "Raider");
    EXPECT_GT(NATTVALUE(me.mek, NAG_ACTION, NAS_CALLTIME), 100) << "the attack spent time";
    // A called shot: the panel is up before the part menu, and the target is not made
    // the described gear, which only the graphical redraws read.
    CHEAT_CALLSHOT = true;
    // The first attack spent time and left the beam recharging. Both are reset so that the second
    // one starts just as ready.
    SETNATT(me.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    SETNATT(beam, NAG_WEAPONMODIFIER, NAS_RECHARGE, 0);
    // Emptied so that the search below can find only what the called shot puts up.
    tfe.shown.clear();
    tfe.shown_after.clear();
    const size_t menus_before = tfe.menus().size();
    PCACTIONRD_PC = me.mek;
    // Return confirms the target, and the part menu then takes the body by its index within the
    // enemy mecha.
    tfe.key(KBD_RET).choose_value(FINDGEARINDEX(foe.mek, foe.body));
    AIMTHATATTACK(me.mek, beam, true, gb);
    EXPECT_FALSE(tfe.failed()) << tfe.transcript_text();
    ASSERT_EQ(tfe.menus().size(), menus_before + 1) << "the part menu";
    const auto raider = std::find(tfe.shown.begin(), tfe.shown.end(), "Raider");
    ASSERT_NE(raider, tfe.shown.end());
    // The two lists run side by side: for each panel shown, shown_after holds the number of menus
    // run by then. A value equal to menus_before puts the panel ahead of the part menu.
    EXPECT_EQ(tfe.shown_after[raider - tfe.shown.begin()], menus_before);
    EXPECT_EQ(PCACTIONRD_PC, me.mek);
}

TEST_F(PlayerTurn, MissingGearsDoNothing) {
    GETPLAYERINPUT(nullptr, &camp);
    GETPLAYERINPUT(nullptr, nullptr);
    RLSMARTACTION(gb, nullptr);
    RLWALKER(nullptr, nullptr, 6);
    RLQUICKATTACK(gb, nullptr);
    DOPLAYERATTACK(nullptr, gb);
    AIMTHATATTACK(nullptr, nullptr, false, gb);
    EXPECT_FALSE(COREBUMPATTACK(gb, nullptr, nullptr));
    // The selection takes these by reference, so variables are needed even for a call that must
    // refuse at once.
    GEAR* w = nullptr;
    bool cs = false;
    int16_t rf = 0;
    EXPECT_FALSE(SELECTTARGET(gb, nullptr, w, cs, rf));
    // Refusing has to be silent: no message, menu or key request may have reached the front end.
    EXPECT_TRUE(fe.transcript().empty());
}

} // namespace
} // namespace zk
