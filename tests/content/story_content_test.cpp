// Every script of the shipped plot library, the lance mates' persona, the arch enemy and
// ally hooks and the metaterrain kinds reads as the interpreter takes it: every word is
// known, every value reads, every message a script shows exists; plot, story and
// encounter files hold one top-level gear, and plot elements name kinds that exist.
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "story/commands_attr.h"
#include "story/commandtable.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "story/phrases.h"
#include "story/scriptmsg.h"
#include "story/storyutil.h"
#include "story/values.h"
#include "tests/support/started_game.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

// Attributes that hold data, never a script, whatever their first word.
bool data_label(const std::string& label) {
    // Labels are compared in upper case, so callers convert them first.
    static const std::set<std::string> exact = {
        "NAME",       "NAME_I18N",  "DESIG",   "TYPE",        "JOB",       "MECHA",
        "TEAMDATA",   "PLACE",      "HOME",    "MEMO",        "NEWS",      "EMAIL",
        "RUMOR",      "ELEMENT",    "DESC",    "ROGUECHAR",   "LOCATIONS", "KEYWORDS",
        "SDL_SPRITE", "SDL_COLORS", "CALIBER", "SDL_PORTRAIT"};
    // Prefixes cover the numbered forms, such as MSG1, MSG1_2 or ELEMENT3.
    for (const char* head : {"MSG", "PROMPT", "ELEMENT", "HISTORY"})
        if (label.rfind(head, 0) == 0) return true;
    return exact.count(label) > 0;
}

// These labels are data for data_label() too, but their text is still formatted, since it may hold
// value words of its own.
bool message_label(const std::string& label) {
    return label.rfind("MSG", 0) == 0 || label.rfind("PROMPT", 0) == 0;
}

// Takes no minus sign, and an empty word is not a number.
bool all_digits(const std::string& w) {
    return !w.empty() && w.find_first_not_of("0123456789") == std::string::npos;
}

// The script checker: follows a line word by word as the interpreter reads it (macros,
// grab words, command words with their arguments), reading every value with the real
// value reader on a quiet board, without running a command.
class ScriptChecker {
  public:
    // Keeps the three pointers and references without owning them; the fixture frees them after
    // the checker is gone.
    ScriptChecker(ScriptedFrontEnd& fe, GAMEBOARD* gb, SATT* screen)
        : fe_(fe), gb_(gb), screen_(screen) {}

    std::vector<std::string> problems;

    // Reads one script line; problems are filed under WHERE. Labels are looked up on SOURCE, which
    // may be null for has_message().
    void script(const std::string& where, GEAR* source, const std::string& line) {
        where_ = where;
        source_ = source;
        plain_numbers(line);
        std::string E = line;
        // Remembers how long the transcript is, so that warnings() looks only at what this line
        // adds.
        const size_t before = fe_.transcript().size();
        // The cap of 500 words stops a macro that keeps expanding into itself.
        for (int words = 0; !E.empty() && words < 500; ++words) {
            const std::string cmd = upper_case(EXTRACTWORD(E));
            if (cmd.empty()) continue;
            if (SATT* macro = FINDSATT(SCRIPT_MACROS, cmd)) {
                // The expanded text is put into E and read by the next turns of the loop.
                INITIATEMACRO(E, RETRIEVEASTRING(macro->INFO));
            } else if (ATTEMPT_GEAR_GRAB(cmd, E, gb_, source)) {
                continue;
            } else if (const ScriptCommandEntry* c = find_script_command(cmd)) {
                // The argument letters come from the interpreter's own command entry, so a command
                // added there needs no second table here.
                arguments(*c, E);
            } else {
                report("unknown word " + cmd);
            }
        }
        warnings(before);
    }

    void message(const std::string& where, GEAR* source, const std::string& text) {
        where_ = where;
        plain_numbers(text);
        const size_t before = fe_.transcript().size();
        // Formatting rewrites the string it is given, so it works on a copy; just its warnings
        // matter.
        std::string m = text;
        FORMATMESSAGESTRING(m, gb_, source);
        warnings(before);
    }

  private:
    ScriptedFrontEnd& fe_;
    GAMEBOARD* gb_;
    SATT* screen_;
    std::string where_;
    GEAR* source_ = nullptr;

    void report(const std::string& what) { problems.push_back(where_ + ": " + what); }
    // ESCENE takes a plain number word, which the value reader reads without a warning:
    // "ESCENE 2." would quietly be element 0.
    void plain_numbers(const std::string& text) {
        std::string rest = text;
        for (std::string w = EXTRACTWORD(rest); !w.empty(); w = EXTRACTWORD(rest)) {
            if (upper_case(w) != "ESCENE") continue;
            // Peeks at the next word without taking it, so the outer loop still tests that word
            // for being ESCENE itself.
            std::string peek = rest;
            const std::string n = EXTRACTWORD(peek);
            if (!all_digits(n)) report("ESCENE needs a plain number, not " + n);
        }
    }
    // The value reader's own reports (unreadable numbers and words) since BEFORE.
    void warnings(size_t before) {
        // Taken by reference and indexed from BEFORE, so a line of output that came from an
        // earlier script is not reported again under this one's name.
        const auto& t = fe_.transcript();
        for (size_t i = before; i < t.size(); ++i)
            if (t[i].find("WARNING: Script value") != std::string::npos ||
                t[i].find("ERROR") != std::string::npos)
                report(t[i]);
    }
    // A message may exist under its plain label or as numbered variants: for "msg" and "3", either
    // msg3 or a label starting with msg3_ will do.
    bool has_message(const std::string& head, const std::string& number) {
        const std::string label = head + number;
        if (!AS_GETSTRING(source_, label).empty()) return true;
        return source_ && NUMHEADMATCHES(label + "_", source_->SA) > 0;
    }
    void value(std::string& E) { SCRIPTVALUE(E, gb_, source_); }
    // Takes the arguments off E one letter at a time. It must use up exactly what the command
    // does, or the next argument would be read as a command word.
    void arguments(const ScriptCommandEntry& c, std::string& E) {
        const std::string word = c.word;
        for (const char* a = c.args; *a; ++a) {
            switch (*a) {
            case 'v':
                value(E);
                break;
            case 'm': {
                std::string peek = E;
                const std::string n = EXTRACTWORD(peek);
                const char* head = word == "ADDCHAT" ? "PROMPT" : "msg";
                // Only a literal number is checked, because the result of an expression depends on
                // the state of the game.
                if (all_digits(n) && !has_message(head, n))
                    report(word + " names a message that is not there: " + head + n);
                value(E);
                break;
            }
            case 'w': {
                const std::string w = EXTRACTWORD(E);
                // The word names a screen message for VMSG alone; for other commands it is taken
                // off the line and not judged.
                if (word == "VMSG" && SATTVALUE(screen_, w).empty())
                    report("VMSG names a screen message that is not there: " + w);
                break;
            }
            case 'l': {
                const std::string label = EXTRACTWORD(E);
                // Only GOTO has its label looked up. Other commands' labels are taken as they
                // stand, since GSETSATT, for one, names a label it is about to write.
                if (word == "GOTO" && AS_GETSTRING(source_, label).empty())
                    report("GOTO names no script: " + label);
                break;
            }
            case 'i': {
                std::string peek = E;
                // No ELSE: E is left alone, so the word just peeked at is read as the next
                // command.
                if (upper_case(EXTRACTWORD(peek)) != "ELSE") break;
                const std::string label = EXTRACTWORD(peek);
                if (AS_GETSTRING(source_, label).empty())
                    report(word + " ... ELSE names no script: " + label);
                // Moves past both ELSE and its label. The label's script is not followed from
                // here, since check_tree() reads each script attribute of the gear in its own
                // right.
                E = peek;
                break;
            }
            case 'o': {
                const std::string order = upper_case(EXTRACTWORD(E));
                int found = -1;
                // Includes NUMAITYPES itself, so the labels run from 0 to that number.
                for (int o = 0; o <= NUMAITYPES; ++o)
                    if (order == AI_TYPE_LABEL[o]) found = o;
                if (found < 0) {
                    report("TORD with an unknown order " + order);
                    // Without a known order there is no telling how many values follow, so none
                    // are taken.
                    break;
                }
                // The number of values depends on the order, so it is looked up under the index
                // just found.
                for (int i = 0; i < ORDERPARAMS[found]; ++i)
                    value(E);
                break;
            }
            }
        }
    }
};

class StoryContent : public ::testing::Test {
  protected:
    ScriptedFrontEnd fe;
    std::unique_ptr<testing::StartedGame> game;
    GAMEBOARD* gb = nullptr;
    GEAR* sandbox = nullptr;
    SATT* screen = nullptr;

    void SetUp() override {
        // Comes first, so that the front end is in place while the game starts up.
        install_frontend(&fe);
        game = std::make_unique<testing::StartedGame>();
        screen = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
        // A quiet board for the values to be read on: an adventure with one scene.
        sandbox = NEWGEAR(nullptr);
        sandbox->G = GG_ADVENTURE;
        // The adventure owns the scene; the board below merely borrows it.
        GEAR* scene = ADDGEAR(sandbox->SUBCOM, sandbox);
        scene->G = GG_SCENE;
        scene->S = 1;
        gb = NEWMAP();
        gb->SCENE = scene;
    }
    void TearDown() override {
        // A board frees its scene, but this scene belongs to the sandbox. Cutting the link first
        // keeps it from being freed twice.
        gb->SCENE = nullptr;
        DISPOSEMAP(gb);
        DISPOSEGEAR(sandbox);
        DISPOSESATT(screen);
        game.reset();
        install_frontend(nullptr);
    }

    // Every script and message of TREE (and below).
    void check_tree(ScriptChecker& checker, const std::string& file, GEAR* tree) {
        // Walks the siblings through NEXT and calls itself for the sub-components and the
        // inventory; a null tree ends the walk at once.
        for (GEAR* g = tree; g; g = g->NEXT) {
            for (SATT* s = g->SA; s; s = s->NEXT) {
                const std::string label = upper_case(RETRIEVEAPREAMBLE(s->INFO));
                const std::string text = RETRIEVEASTRING(s->INFO);
                const std::string where = file + " " + GEARNAME(g) + " " + label;
                // Eight letters means ELEMENT and one more character, as in ELEMENT1. Such an
                // attribute is data, so its kind is checked here and it is not read as a script.
                if (label.size() == 8 && label.rfind("ELEMENT", 0) == 0)
                    element(checker, where, text);
                if (message_label(label)) {
                    checker.message(where, g, text);
                } else if (!data_label(label) && starts_a_script(text)) {
                    checker.script(where, g, text);
                }
            }
            check_tree(checker, file, g->SUBCOM);
            check_tree(checker, file, g->INVCOM);
        }
    }
    // An attribute counts as a script if its first word is a command, a macro or begins with GRAB.
    // One that opens with a misspelt word is therefore skipped, not reported.
    static bool starts_a_script(const std::string& text) {
        std::string rest = text;
        const std::string w = upper_case(EXTRACTWORD(rest));
        return find_script_command(w) || FINDSATT(SCRIPT_MACROS, w) || w.rfind("GRAB", 0) == 0;
    }
    static void element(ScriptChecker& checker, const std::string& where, const std::string& d) {
        std::string rest = upper_case(d);
        const std::string kind = EXTRACTWORD(rest);
        if (kind.empty()) return;
        // Only the first letter of the kind decides, so longer words beginning with C, S, F, I, P
        // or G pass.
        if (std::string("CSFIPG").find(kind[0]) == std::string::npos)
            checker.problems.push_back(where + ": no element kind " + kind);
        if (kind[0] == 'G') {
            // A G element must be followed by a number from 1 to 8, the story element it refers
            // to.
            const int32_t m = EXTRACTVALUE(rest);
            if (m < 1 || m > 8) checker.problems.push_back(where + ": no story element " + BSTR(m));
        }
    }
};

TEST_F(StoryContent, EveryPlotStoryAndEncounterFileReadsCleanly) {
    ScriptChecker checker(fe, gb, screen);
    int files = 0;
    for (const FileName& f : list_files(std::string(SERIES_DIRECTORY) + "*.txt")) {
        GEAR* tree = read_design_file(std::string(SERIES_DIRECTORY) + f.raw);
        // A file that gives no gear is passed over, and so are files whose first gear is of
        // another type than the four below.
        if (!tree) continue;
        const int16_t G = tree->G;
        if (G == GG_PLOT || G == GG_STORY || G == GG_SCENE || G == GG_ADVENTURE) {
            ++files;
            EXPECT_EQ(tree->NEXT, nullptr) << f.raw << " holds more than one top-level gear";
            check_tree(checker, f.raw, tree);
        }
        // The problems are stored as text, so the tree can go before they are shown.
        DISPOSEGEAR(tree);
    }
    // Without a minimum, an empty or wrongly named directory would pass the test.
    EXPECT_GE(files, 6) << "three plots, a story and its two arcs at least";
    for (const auto& p : checker.problems)
        ADD_FAILURE() << p;
}

TEST_F(StoryContent, TheLanceMatesPersonaReadsCleanly) {
    // ASSERTs, because the lines below read through this pointer.
    ASSERT_NE(LANCEMATE_TACTICS_PERSONA, nullptr);
    ASSERT_EQ(LANCEMATE_TACTICS_PERSONA->G, GG_PERSONA);
    ScriptChecker checker(fe, gb, screen);
    check_tree(checker, "lmtactics.txt", LANCEMATE_TACTICS_PERSONA);
    for (const char* prompt : {"Prompt1", "Prompt2", "Prompt3", "Prompt4"})
        EXPECT_NE(SATTVALUE(LANCEMATE_TACTICS_PERSONA->SA, prompt), "") << prompt;
    for (const auto& p : checker.problems)
        ADD_FAILURE() << p;
}

TEST_F(StoryContent, EveryHookKeyIsThereAndItsScriptsRead) {
    std::vector<std::string> keys = {"EHook_Greeting", "EHOOK_R_2",      "EHOOK_R_3", "EHOOK_Msg5",
                                     "EHook_R_1",      "AHOOK_Greeting", "AHOOK_R_1"};
    // Appends HEAD1 up to HEADtop to keys; with the fixed names, the calls below bring the total
    // to 113.
    auto numbered = [&](const std::string& head, int top) {
        for (int i = 1; i <= top; ++i)
            keys.push_back(head + std::to_string(i));
    };
    for (const char* head : {"EHOOK_PCRA_", "EHOOK_P_2_", "EHOOK_Msg3_", "EHOOK_P_3_",
                             "EHOOK_Msg4_", "EHOOK_Msg2_", "EHOOK_P_1_", "AHOOK_P_1_"})
        numbered(head, 5);
    for (const char* head :
         {"EHOOK_Like_", "EHOOK_Ehhh_", "EHOOK_Hate_", "EHOOK_AreAllies_", "EHOOK_AreEnemies_",
          "EHOOK_AreNeutral_", "AHOOK_MSG1_", "AHOOK_MSG2_"})
        numbered(head, 3);
    for (int t = 1; t <= 7; ++t)
        for (int pole = 1; pole <= 2; ++pole)
            numbered("EHOOK_Trait_" + std::to_string(t) + "_" + std::to_string(pole) + "_", 3);
    for (const auto& k : keys)
        EXPECT_NE(chat_text(k), "") << k;

    // The scripts run on a hook persona, which has the messages the hook writes.
    GEAR* hook = NEWGEAR(nullptr);
    hook->G = GG_PERSONA;
    // The messages and prompts that the shipped hook lines refer to by number, so that those
    // numbers resolve on this gear.
    for (const char* l : {"msg1 <a>", "msg2 <b>", "msg3 <c>", "msg4 <d>", "msg5 <e>", "prompt1 <f>",
                          "prompt2 <g>", "prompt3 <h>"})
        STORESATT(hook->SA, l);
    ScriptChecker checker(fe, gb, screen);
    // The two ADDCHATs are added to each line so that prompts 2 and 3 are looked up as well.
    for (const char* key :
         {"EHook_Greeting", "EHook_R_1", "EHOOK_R_2", "EHOOK_R_3", "AHOOK_Greeting", "AHOOK_R_1"})
        checker.script(key, hook, chat_text(key) + " ADDCHAT 2 ADDCHAT 3");
    DISPOSEGEAR(hook);
    for (const auto& p : checker.problems)
        ADD_FAILURE() << p;
}

TEST_F(StoryContent, MetaterrainScriptsRead) {
    ScriptChecker checker(fe, gb, screen);
    for (int kind = 1; kind <= NUMBASICMETATERRAIN; ++kind) {
        // A bare gear with just its type and kind; the scripts are taken straight from the kind's
        // list, not from the gear's attributes.
        GEAR* meta = NEWGEAR(nullptr);
        meta->G = GG_METATERRAIN;
        meta->S = static_cast<int16_t>(kind);
        for (SATT* s = META_TERRAIN_SCRIPTS[kind]; s; s = s->NEXT) {
            const std::string label = upper_case(RETRIEVEAPREAMBLE(s->INFO));
            const std::string text = RETRIEVEASTRING(s->INFO);
            if (!data_label(label) && StoryContent::starts_a_script(text))
                checker.script("meta" + std::to_string(kind) + " " + label, meta, text);
        }
        DISPOSEGEAR(meta);
    }
    for (const auto& p : checker.problems)
        ADD_FAILURE() << p;
}

// The checker finds what it is there for.
TEST_F(StoryContent, TheCheckerCatchesBrokenScripts) {
    GEAR* g = NEWGEAR(nullptr);
    g->G = GG_PROP;
    // The gear has this one message, so "PRINT 1" is right and "PRINT 2" is not.
    STORESATT(g->SA, "msg1 <one>");
    ScriptChecker checker(fe, gb, screen);
    checker.script("a", g, "PRINT 1 FROBNICATE");
    checker.script("b", g, "PRINT 2");
    // The label Missing is reported, and PRINT 1 after it must still be read as a command and
    // pass.
    checker.script("c", g, "IF= 1 2 ELSE Missing PRINT 1");
    checker.script("d", g, "TORD 2 DANCE");
    checker.script("e", g, "VMSG NO_SUCH_SCREEN_MESSAGE 4");
    // The full stop sticks to the number, so the word is "2." and fails the digits test.
    checker.message("f", g, "Go to \\SCENE ESCENE 2.");
    DISPOSEGEAR(g);
    // Exactly six: each line has one fault, so a seventh problem would mean that a fault was
    // reported twice or a good word was rejected.
    ASSERT_EQ(checker.problems.size(), 6u) << ::testing::PrintToString(checker.problems);
    for (const char* head : {"a:", "b:", "c:", "d:", "e:", "f:"}) {
        bool found = false;
        // The head must stand at the start of the problem, which ties each report to the script
        // that caused it.
        for (const auto& p : checker.problems)
            found = found || p.rfind(head, 0) == 0;
        EXPECT_TRUE(found) << head;
    }
}

} // namespace
} // namespace zk
