/*
 * Runs short script lines and whole trigger rounds through the interpreter and checks what they
 * print, return and leave behind. The first half gives single lines to a signal post in the scene
 * and looks at exit codes, branches, macros, limits and error texts. The second half queues
 * triggers on the board and lets HANDLETRIGGERS walk the plots, the adventure and the scene until
 * the queue is empty. A last fixture repeats one line in the debug flavour to see its trace.
 * Messages pile up within a test, so tables of cases compare only what was added since the case
 * began.
 */
#include "story/interpreter.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/textlist.h"
#include "rules/otherkinds.h"
#include "story/commandtable.h"
#include "story_fixture.h"
#include "world/deploy.h"

namespace zk {
namespace {

using testing::make;
using testing::StoryTest;

class Interpreter : public StoryTest {
  protected:
    GEAR* src = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        // PRINT n shows msgn, so the printed text tells which part of a line ran. Alt is the label
        // that the ELSE tests jump to.
        src = make(
            scene->INVCOM, scene, GG_PROP, 0,
            {"NAME <Signal Post>", "msg1 <one>", "msg2 <two>", "msg3 <three>", "Alt <PRINT 1>"});
    }
};

// EXIT does not stop the line: PRINT 2 after it still runs. The first EXIT keeps its code against
// a second one, only FORCEEXIT replaces it, and 70000 is cut to 32767, the largest sixteen-bit
// value.
TEST_F(Interpreter, ExitCodesAndTheRestOfTheLine) {
    struct Case {
        const char* line;
        int16_t code;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {"EXIT 1 PRINT 2", 1, {"two"}},
        {"EXIT 1 EXIT 2", 1, {}},
        {"EXIT 1 FORCEEXIT 2", 2, {}},
        {"EXIT 70000", 32767, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The first exit holds as long as this flag is set, so without the reset the code of the
        // first case would stay for the rest.
        gb->QUITTHEGAME = false;
        gb->RETURNCODE = 0;
        const size_t before = messages().size();
        run(src, c.line);
        EXPECT_TRUE(gb->QUITTHEGAME);
        EXPECT_EQ(gb->RETURNCODE, c.code);
        const auto all = messages();
        std::vector<std::string> now(all.begin() + before, all.end());
        EXPECT_EQ(now, c.printed);
    }
}

// Leaving a scene records that scene's own number (7), not the exit code (3), as the gate to look
// for next.
TEST_F(Interpreter, ExitTellsTheScenePlayerWhereToDeploy) {
    SCRIPT_GATE_TO_SEEK = 0;
    scene->S = 7;
    run(src, "EXIT 3");
    EXPECT_EQ(SCRIPT_GATE_TO_SEEK, 7);
    SCRIPT_GATE_TO_SEEK = 0;
}

// When the test fails, the line continues in the script named after ELSE and its remainder is
// dropped, so "three" is not printed. When it holds, ELSE and its label are skipped. Lower case
// works as well, and a label without a script simply ends the line.
TEST_F(Interpreter, ElseBranches) {
    struct Case {
        const char* line;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {"IF= 1 2 ELSE Alt PRINT 3", {"one"}},
        {"IF= 1 1 ELSE Alt PRINT 3", {"three"}},
        {"IF= 1 2 PRINT 3", {}},
        {"IF= 1 1 PRINT 3", {"three"}},
        {"IF= 1 2 else Missing PRINT 3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const size_t before = messages().size();
        run(src, c.line);
        const auto all = messages();
        std::vector<std::string> now(all.begin() + before, all.end());
        EXPECT_EQ(now, c.printed);
    }
}

TEST_F(Interpreter, UnknownWordsAreReportedAndSkipped) {
    run(src, "FOO PRINT 1");
    const auto m = messages();
    ASSERT_GE(m.size(), 5u);
    // The report comes in several pieces: the word, what was left of the line, the full line and a
    // closing dot. Only the unknown word is skipped, so PRINT 1 still runs afterwards.
    EXPECT_EQ(m[0], "ERROR: Unknown ASL command. In \"Signal Post\", ASL:\"FOO\", ");
    EXPECT_EQ(m[1], "CONTEXT: \" PRINT 1\" ");
    EXPECT_EQ(m[2], "in <FOO PRINT 1>");
    EXPECT_EQ(m[3], ".");
    EXPECT_EQ(m[4], "one");
}

TEST_F(Interpreter, BlankLinesDoNothing) {
    run(src, "   \t  ");
    run(src, "");
    EXPECT_TRUE(fe.transcript().empty()) << fe.transcript_text();
}

// In a command macro ? takes the next word of the line and ! repeats it, so SHOUT 2 BAR becomes
// PRINT 2 PRINT 2 BAR. The first PRINT is then itself replaced by EXIT 5, which leaves its
// argument 2 behind as an unknown command.
TEST_F(Interpreter, CommandMacrosComeFirstAndShowInTheContext) {
    STORESATT(SCRIPT_MACROS, "SHOUT <PRINT ? PRINT !>");
    STORESATT(SCRIPT_MACROS, "PRINT <EXIT 5>"); // a macro may replace a command word
    run(src, "SHOUT 2 BAR");
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(gb->RETURNCODE, 5);
    EXPECT_TRUE(shown("ERROR: Unknown ASL command. In \"Signal Post\", ASL:\"2\", "));
    EXPECT_TRUE(shown("as < EXIT 5  2 PRINT 2  BAR>.")) << fe.transcript_text();
}

// run() returns the trigger text after the line, starting from "test". BLOCK empties it, which
// tells later handlers to stop, and ACCEPT puts its own name there.
TEST_F(Interpreter, BlockAndAccept) {
    EXPECT_EQ(run(src, "BLOCK"), "");
    EXPECT_EQ(run(src, "ACCEPT"), "ACCEPT");
    EXPECT_EQ(run(src, "PRINT 1"), "test");
}

TEST_F(Interpreter, ReturnLeavesOnlyDynamicScenes) {
    run(src, "RETURN");
    EXPECT_FALSE(gb->QUITTHEGAME) << "a permanent scene stays";

    // This scene is in the adventure's INVCOM, which makes it a dynamic one. Its number 12 becomes
    // the exit code and is then set to 0.
    GEAR* dyn = make(adv->INVCOM, adv, GG_SCENE, 12);
    gb->SCENE = dyn;
    run(src, "RETURN");
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(gb->RETURNCODE, 12);
    EXPECT_EQ(dyn->S, 0);
    run(src, "RETURN");
    EXPECT_EQ(gb->RETURNCODE, 12) << "the first exit holds";

    // With the flag cleared a new exit can be recorded. The number was used up by the first
    // RETURN, so the code is now 0.
    gb->QUITTHEGAME = false;
    run(src, "RETURN");
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(gb->RETURNCODE, 0);
}

TEST_F(Interpreter, EveryScriptEnds) {
    // Lines that would run for ever: a jump to itself, a macro that expands into itself,
    // a value macro that doubles at each step, a condition that asks for its own message.
    SETSATT(src->SA, "Loop <PRINT 1 GOTO Loop>");
    STORESATT(SCRIPT_MACROS, "AGAIN <AGAIN AGAIN>");
    STORESATT(VALUE_MACROS, "TWICE <* TWICE TWICE>");
    SETSATT(src->SA, "msg9 <nine>");
    SETSATT(src->SA, "Cmsg9 <PRINT 9 ACCEPT>");
    const char* lines[] = {"GOTO Loop", "AGAIN", "PRINT TWICE", "PRINT 9"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        run(src, line);
        // After each runaway line both the nesting counter and the stack of saved grabbed gears
        // are back at their base. Otherwise the next line would start with less room.
        EXPECT_EQ(NESTLEVEL_OF_INVOKEEVENT, 0);
        EXPECT_EQ(OLD_GRABBED_GEAR_STACKLEVEL, 0);
    }
    // Two separate limits are at work, one on the steps within a script and one on scripts calling
    // scripts. Both must have been hit somewhere in the four lines.
    EXPECT_TRUE(shown("ERROR: ASL script stopped after too many steps."));
    EXPECT_TRUE(shown("ERROR: ASL scripts nested too deeply."));
}

// The command must take its argument even when no shop is installed. If it did not, Wares would be
// read as the next command and reported as unknown.
TEST_F(Interpreter, ServicesThatAreNotThereSaySoAndKeepTheLineInStep) {
    run(src, "SHOP Wares PRINT 2");
    EXPECT_TRUE(shown("service not available"));
    EXPECT_TRUE(shown("two"));
    EXPECT_FALSE(shown("Unknown ASL command"));
    std::string seen;
    // The service receives the text stored under the label Wares, not the label itself.
    story_services().OPENSHOP = [&](GAMEBOARD*, GEAR*, GEAR*, const std::string& wares) {
        seen = wares;
    };
    SETSATT(src->SA, "Wares <MECHA WEAPON>");
    run(src, "SHOP Wares");
    EXPECT_EQ(seen, "MECHA WEAPON");
}

TEST_F(Interpreter, GearScriptsRunOnlyWhenPresent) {
    std::string trigger = "USE";
    EXPECT_FALSE(TRIGGERGEARSCRIPT(gb, src, trigger));
    SETSATT(src->SA, "USE <PRINT 2>");
    EXPECT_TRUE(TRIGGERGEARSCRIPT(gb, src, trigger));
    EXPECT_TRUE(shown("two"));
    EXPECT_FALSE(TRIGGERGEARSCRIPT(gb, nullptr, trigger));
    // A gear that is marked to be freed no longer runs scripts, even though its USE script is
    // still there.
    MARK_GG_DISPOSEGEAR(src);
    EXPECT_FALSE(TRIGGERGEARSCRIPT(gb, src, trigger));
}

TEST_F(Interpreter, MetaTerrainFallsBackOnItsKindsScripts) {
    GEAR* door = make(scene->INVCOM, scene, GG_METATERRAIN, 2, {"msg1 <own text>"});
    // The scripts of each kind are shared by all tests. The entry is only set aside, not disposed
    // of, so it can be put back at the end.
    SATT* saved = META_TERRAIN_SCRIPTS[2];
    META_TERRAIN_SCRIPTS[2] = nullptr;
    STORESATT(META_TERRAIN_SCRIPTS[2], "CLUE <PRINT 1>");
    STORESATT(META_TERRAIN_SCRIPTS[2], "msg1 <shared text>");
    EXPECT_EQ(AS_GETSTRING(door, "CLUE"), "PRINT 1");
    EXPECT_EQ(AS_GETSTRING(door, "msg1"), "own text") << "the gear's own script first";
    std::string trigger = "CLUE";
    // The shared CLUE script runs with the door as its source, so PRINT 1 finds the door's own
    // msg1 before the shared one.
    EXPECT_TRUE(TRIGGERGEARSCRIPT(gb, door, trigger));
    EXPECT_TRUE(shown("own text"));
    // Changing the kind number switches to another entry, and CLUE is no longer found.
    door->S = 15;
    EXPECT_EQ(AS_GETSTRING(door, "CLUE"), "");
    DISPOSESATT(META_TERRAIN_SCRIPTS[2]);
    META_TERRAIN_SCRIPTS[2] = saved;
}

class Triggers : public StoryTest {};

// Plots are asked in the order they were added, and the scene comes after them. BLOCK therefore
// silences both the third plot and the scene but cannot undo what the first one printed.
TEST_F(Triggers, BlockStopsLaterHandlers) {
    make(adv->INVCOM, adv, GG_PLOT, 0, {"NAME <First>", "msg1 <first>", "BELL <PRINT 1>"});
    make(adv->INVCOM, adv, GG_PLOT, 0, {"NAME <Blocker>", "BELL <BLOCK>"});
    make(adv->INVCOM, adv, GG_PLOT, 0, {"NAME <Late>", "msg1 <late>", "BELL <PRINT 1>"});
    SETSATT(scene->SA, "BELL <PRINT 1>");
    SETSATT(scene->SA, "msg1 <scene>");
    SETTRIGGER(gb, "BELL");
    HANDLETRIGGERS(gb);
    EXPECT_EQ(messages(), std::vector<std::string>{"first"});
    EXPECT_EQ(gb->TRIG, nullptr);
}

// Contents come before their container: the plot inside the story, then the story, then the
// adventure, and the scene last. Gears in the adventure's SUBCOM are not asked.
TEST_F(Triggers, FactionAndStoryContentsAreWalkedFirst) {
    GEAR* story = make(adv->INVCOM, adv, GG_STORY, 0, {"msg1 <story>", "BELL <PRINT 1>"});
    make(story->INVCOM, story, GG_PLOT, 0, {"msg1 <inner plot>", "BELL <PRINT 1>"});
    make(adv->SUBCOM, adv, GG_PROP, 0, {"msg1 <not walked>", "BELL <PRINT 1>"});
    SETSATT(adv->SA, "BELL <PRINT 1>");
    SETSATT(adv->SA, "msg1 <adventure>");
    SETSATT(scene->SA, "BELL <PRINT 1>");
    SETSATT(scene->SA, "msg1 <scene>");
    SETTRIGGER(gb, "BELL");
    HANDLETRIGGERS(gb);
    const std::vector<std::string> want = {"inner plot", "story", "adventure", "scene"};
    EXPECT_EQ(messages(), want);
}

// A trigger that begins with ! is a request for the front end. TALK 7 opens a conversation with
// character 7 through the persona of that number, while !WAVE 3 opens nothing. The scene has a
// script labelled !TALK to prove that it is not run.
TEST_F(Triggers, RequestsOpenConversationsAndAreNotScripts) {
    testing::character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
    testing::character(gb->MEKS, 2, 7, "Warden");
    make(scene->SUBCOM, scene, GG_PERSONA, 7, {"GREETING <SAY 1 NEWCHAT>", "msg1 <Halt.>"});
    SETSATT(scene->SA, "!TALK <PRINT 1>");
    SETSATT(scene->SA, "msg1 <ran>");
    SETTRIGGER(gb, "!TALK 7");
    SETTRIGGER(gb, "!WAVE 3");
    fe.choose_value(-1); // Goodbye
    HANDLETRIGGERS(gb);
    EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    ASSERT_EQ(fe.menus().size(), 1u) << "one conversation, for the request that names TALK";
    EXPECT_EQ(CHAT_MESSAGE, "Halt.");
    EXPECT_TRUE(messages().empty()) << "a request is never run as a script";
}

// TRIGGER joins its word and number into one label, so LATER 1 calls the script LATER1. It was
// queued during the walk and is still handled in the same call.
TEST_F(Triggers, TriggersQueuedMeanwhileAreDrainedToo) {
    SETSATT(scene->SA, "FIRST <TRIGGER LATER 1>");
    SETSATT(scene->SA, "LATER1 <PRINT 1>");
    SETSATT(scene->SA, "msg1 <later>");
    SETTRIGGER(gb, "FIRST");
    HANDLETRIGGERS(gb);
    EXPECT_EQ(messages(), std::vector<std::string>{"later"});
    EXPECT_EQ(gb->TRIG, nullptr);
}

TEST_F(Triggers, SelfRequeueingEnds) {
    SETSATT(scene->SA, "LOOP0 <GRABSOURCE GADDNATT 0 1 1 TRIGGER LOOP 0>");
    SETTRIGGER(gb, "LOOP0");
    HANDLETRIGGERS(gb);
    // The script queues itself again and adds 1 each time, so the count shows how many passes were
    // made. After the last one the waiting trigger is thrown away, and the queue ends empty.
    EXPECT_EQ(NATTVALUE(scene, 0, 1), MAX_TRIGGER_PASSES);
    EXPECT_EQ(gb->TRIG, nullptr);
}

// Without a scene nothing is handled and nothing is lost: the trigger waits in the queue.
TEST_F(Triggers, NoSceneLeavesTheQueue) {
    gb->SCENE = nullptr;
    SETTRIGGER(gb, "BELL");
    HANDLETRIGGERS(gb);
    ASSERT_NE(gb->TRIG, nullptr);
    EXPECT_EQ(gb->TRIG->INFO, "BELL");
    gb->SCENE = scene;
}

TEST_F(Triggers, RemovedGearsArePrunedWithTheirContents) {
    // Advancing to a sub-plot the plot does not have ends it.
    GEAR* plot = make(adv->INVCOM, adv, GG_PLOT, 0, {"BELL <ADVANCEPLOT 0>"});
    GEAR* inside = make(plot->SUBCOM, plot, GG_PROP, 0);
    GEAR* watched = inside;
    // The watched pointer is set to null when its gear is marked or freed, so the test can see
    // what happened to the prop without touching freed memory.
    ATTACH_SMARTPOINTER("test", &watched);
    REQUIRE_GFCOMBATDISPLAY = false;
    SETTRIGGER(gb, "BELL");
    HANDLETRIGGERS(gb);
    // The display is asked to redraw because a gear was removed, and NEEDGC is false again because
    // the clean-up took place within the same call.
    EXPECT_TRUE(REQUIRE_GFCOMBATDISPLAY);
    EXPECT_FALSE(NEEDGC);
    EXPECT_EQ(watched, nullptr) << "the contents are marked to be freed";
    EXPECT_LE(plot->G, GG_DISPOSEGEAR);
    // The pointer is a local variable and must be unregistered before it goes out of scope.
    DETACH_SMARTPOINTER(&watched);
}

} // namespace
} // namespace zk

namespace zk {
namespace {

// The same signal post, run with the debug flavour switched on and each log line collected. The
// base fixture is set up first, so its own preparation is not in the log.
class DebugFlavour : public Interpreter {
  protected:
    std::vector<std::string> log;
    BuildInfo saved;
    void SetUp() override {
        Interpreter::SetUp();
        saved = build_info();
        BuildInfo debug = saved;
        debug.flavour = Flavour::Debug;
        set_build_info(debug);
        set_report_observer([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The observer is removed before the base teardown, so nothing more is written to this
        // object.
        set_report_observer(nullptr);
        set_build_info(saved);
        Interpreter::TearDown();
    }
    bool logged(const std::string& text) const {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DebugFlavour, TracesAndReports) {
    GEAR* gone = make(adv->INVCOM, adv, GG_PROP, 0);
    MARK_GG_DISPOSEGEAR(gone);
    SCRIPT_DYNAMICENCOUNTER = gone;
    // One line that passes through each traced path: a plain command, an attribute change (0/1/2),
    // a condition that holds, an unknown word, a grab of a marked gear and a second exit. The exit
    // code stays 1, and the refused 2 is named in the message.
    run(src, "GRABSOURCE GSETNATT 0 1 2 IF= 1 1 FOO GRABDYNAMIC EXIT 1 EXIT 2");
    SCRIPT_DYNAMICENCOUNTER = nullptr;
    EXPECT_TRUE(logged("TRACE: In \"Signal Post\", ASL:\"GRABSOURCE\", "));
    EXPECT_TRUE(logged("TRACE: IfSuccess() "));
    EXPECT_TRUE(logged("GSetNAtt: Signal Post 0/1/2"));
    EXPECT_TRUE(logged("ScriptValue() push["));
    EXPECT_TRUE(logged("ERROR: Unknown ASL command. In \"Signal Post\", ASL:\"FOO\", "));
    EXPECT_TRUE(logged("ERROR: SCRIPT_DynamicEncounter is GG_DisposeGear."));
    // This one is looked for on the screen, while the others are looked for in the log.
    EXPECT_TRUE(shown("ERROR: AS_SetExit was requested but already executed. Old:1, Now:2."));
    EXPECT_EQ(gb->RETURNCODE, 1);
}

} // namespace
} // namespace zk
