// The shipped screen message table, given to the scripted front end so that tests read
// the texts a player sees.
#pragma once

#include "core/gears.h"
#include "core/textlist.h"
#include "frontend/scripted.h"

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

} // namespace zk::test
