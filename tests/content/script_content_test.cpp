// The shipped script macros use only words the interpreter knows, and the message
// tables hold every label and key the script commands show.
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "story/interpreter.h"
#include "story/values.h"
#include "world/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Runs the shipped macros through the real interpreter and value reader, and checks that the
// message tables hold the texts that scripts show. The scripted front end collects what the
// interpreter prints, so an unknown word is found by searching the transcript afterwards. It is
// installed before anything loads and taken out last, because the fixture owns it and the
// interpreter must not keep a pointer to it.
struct ScriptContent : ::testing::Test {
    ScriptedFrontEnd fe;
    void SetUp() override {
        install_frontend(&fe);
        i18nmsg_init(); // tests run in data/
        braskscript_init();
    }
    void TearDown() override {
        braskscript_fini();
        i18nmsg_fini();
        install_frontend(nullptr);
    }
};

TEST_F(ScriptContent, MacrosUseKnownWords) {
    ASSERT_NE(SCRIPT_MACROS, nullptr);
    ASSERT_NE(VALUE_MACROS, nullptr);
    GAMEBOARD* gb = NEWMAP();
    GEAR* src = NEWGEAR(nullptr);
    gb->SCENE = NEWGEAR(nullptr);
    gb->SCENE->G = GG_SCENE;
    // Each macro with as many parameters as it takes.
    auto call = [](SATT* m) {
        // Builds the call from the macro's name and adds " 1" for each question mark in its body:
        // a macro FOO with two of them becomes "FOO 1 1".
        std::string line = RETRIEVEAPREAMBLE(m->INFO);
        for (char c : RETRIEVEASTRING(m->INFO))
            if (c == '?') line += " 1";
        return line;
    };
    for (SATT* m = SCRIPT_MACROS; m; m = m->NEXT) {
        // A fresh string for each macro, so that a change made to the trigger during one call
        // cannot reach the next.
        std::string trigger = "check";
        INVOKEEVENT(call(m), gb, src, trigger);
    }
    for (SATT* m = VALUE_MACROS; m; m = m->NEXT) {
        std::string e = call(m);
        SCRIPTVALUE(e, gb, src);
        // The reader takes words off the front of e. Anything but blanks left over means that the
        // macro did not use up its parameters or that its expansion had words to spare.
        EXPECT_EQ(e.find_first_not_of(' '), std::string::npos) << m->INFO;
    }
    // Searched once after both loops, so the failing line itself, not the macro's name, tells what
    // went wrong.
    for (const auto& line : fe.transcript()) {
        EXPECT_EQ(line.find("Unknown ASL command"), std::string::npos) << line;
        EXPECT_EQ(line.find("WARNING: Script value"), std::string::npos) << line;
    }
    // The source gear was not attached to the board or its scene, so it is freed by itself; the
    // scene goes with the board.
    DISPOSEGEAR(src);
    DISPOSEMAP(gb);
}

TEST_F(ScriptContent, ScreenMessages) {
    SATT* screen = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
    std::vector<std::string> labels = {"AS_XPV", "AS_EMail", "BONDING_LOVE", "BONDING_ALLY"};
    // Gives twelve labels, SPR_0 to PPR_3.
    for (int g = 0; g <= 3; ++g)
        for (const char* head : {"SPR_", "OPR_", "PPR_"})
            labels.push_back(head + std::to_string(g));
    for (int r = 0; r <= 8; ++r)
        labels.push_back("FacRank_" + std::to_string(r));
    for (int r = 0; r <= 7; ++r)
        labels.push_back("STATRANK" + std::to_string(r));
    for (const char* l : {"HISTORY_AnnounceVictory", "INFO_XP", "INFO_XPLeft", "INFO_Credits"})
        labels.push_back(l);
    for (const auto& l : labels)
        EXPECT_NE(SATTVALUE(screen, l), "") << l;
    // These texts must also carry a # mark, so being non-empty is not enough for them.
    for (const char* l : {"AS_XPV", "BONDING_LOVE", "BONDING_ALLY"})
        EXPECT_NE(SATTVALUE(screen, l).find('#'), std::string::npos) << l;
    // The test owns this list. The checks above are EXPECTs, which do not return early, so this
    // line is reached even when labels are absent.
    DISPOSESATT(screen);
}

TEST_F(ScriptContent, VictoryMessages) {
    // This lookup is taken to return the key itself on a miss, hence the comparison with key and
    // not with an empty string.
    for (const char* key : {"History_Faction", "History_Traits", "History_Skills"})
        EXPECT_NE(I18N_MSGSTRING("ProcessVictory", key), key);
}

TEST_F(ScriptContent, MemoBrowserMessages) {
    for (const char* type : {"MEMO", "EMAIL", "NEWS"})
        for (const char* what : {"_None", "_Next", "_Prev"}) {
            const std::string key = std::string(type) + what;
            EXPECT_NE(I18N_MSGSTRING("BrowseMemoType", key), key);
        }
}

} // namespace
} // namespace zk
