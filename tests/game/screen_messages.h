// The scripted front end installed for a test with the shipped screen message table, so
// that tests read the texts a player sees, and the checks every such test ends with.
#pragma once

#include "core/gears.h"
#include "core/textlist.h"
#include "frontend/scripted.h"
#include "game/playerturn.h"
#include "world/board.h"

#include <gtest/gtest.h>

#include <string>

namespace zk::test {

inline void load_screen_messages(ScriptedFrontEnd& fe) {
    SATT* table = LOADSTRINGLIST("GameData/messages.txt"); // tests run in data/
    for (SATT* s = table; s; s = s->NEXT) {
        const auto at = s->INFO.find(' ');
        if (at != std::string::npos)
            fe.set_message(s->INFO.substr(0, at), RETRIEVEASTRING(s->INFO));
    }
    DISPOSESATT(table);
}

struct ScriptedScreens {
    ScriptedFrontEnd fe;
    ScriptedScreens() {
        load_screen_messages(fe);
        install_frontend(&fe);
    }
    ~ScriptedScreens() {
        install_frontend(nullptr);
        clear_console_history();
    }
    ScriptedScreens(const ScriptedScreens&) = delete;
    ScriptedScreens& operator=(const ScriptedScreens&) = delete;
    // The script was used up and nothing asked went unanswered.
    void done() const {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    bool said(const std::string& part) const {
        return fe.transcript_text().find(part) != std::string::npos;
    }
    // One turn of the player's gear on the board with the input style of the option
    // (CONTROLMETHOD, CHARACTERMETHOD ...), which keeps that style; the option is the
    // caller's to put back.
    void play_turn(GAMEBOARD* gb, GEAR* mek, uint8_t& method, uint8_t style) const {
        method = style;
        playerturn_init();
        CAMPAIGN camp;
        camp.GB = gb;
        GETPLAYERINPUT(mek, &camp);
        camp.GB = nullptr;
        playerturn_fini();
    }
};

} // namespace zk::test
