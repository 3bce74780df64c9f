#include "story/commandtable.h"

#include "core/ascii.h"
#include "core/texutil.h"
#include "story/commands_attr.h"
#include "story/commands_msg.h"
#include "story/values.h"

#include <string_view>
#include <unordered_map>

namespace zk {

namespace {

// Every command word; a nullptr handler belongs to a module that is not installed.
const ScriptCommandEntry COMMANDS[] = {
    {"EXIT", PROCESSEXIT, "v"},
    {"FORCEEXIT", PROCESSFORCEEXIT, "v"},
    {"BONDWITH", PROCESSBONDWITH, "v"},
    {"GADDNATT", PROCESSGADDNATT, "vvv"},
    {"GSETNATT", PROCESSGSETNATT, "vvv"},
    {"GADDSTAT", PROCESSGADDSTAT, "vv"},
    {"GSETSTAT", PROCESSGSETSTAT, "vv"},
    {"GSETSATT", PROCESSGSETSATT, "wl"},
    {"DELETEGG", nullptr, ""},
    {"MOVEGG", nullptr, "v"},
    {"DEPLOYGG", nullptr, "v"},
    {"DEPLOYGGONMAP", nullptr, ""},
    {"DYNAGG", nullptr, "v"},
    {"GIVEGG", nullptr, ""},
    {"GNEWPART", nullptr, "l"},
    {"RETURN", PROCESSRETURN, ""},
    {"SETNPC", PROCESSSETNPC, "v"},
    {"PRINT", PROCESSPRINT, "m"},
    {"ALERT", PROCESSALERT, "m"},
    {"MEMO", PROCESSMEMO, "m"},
    {"NEWS", PROCESSNEWS, "m"},
    {"EMAIL", PROCESSEMAIL, "m"},
    {"HISTORY", PROCESSHISTORY, "m"},
    {"VICTORY", PROCESSVICTORY, ""},
    {"VMSG", PROCESSVALUEMESSAGE, "wv"},
    {"SAY", PROCESSSAY, "m"},
    {"SAYANYTHING", PROCESSSAYANYTHING, ""},
    {"IFGINPLAY", PROCESSIFGINPLAY, "i"},
    {"IFGOK", PROCESSIFGOK, "i"},
    {"IFGEXISTS", PROCESSIFGEXISTS, "i"},
    {"IFGSEXY", PROCESSIFGSEXY, "i"},
    {"IFGARCHENEMY", PROCESSIFGARCHENEMY, "i"},
    {"IFGARCHALLY", PROCESSIFGARCHALLY, "i"},
    {"IFFACTION", PROCESSIFFACTION, "vi"},
    {"IFSCENE", PROCESSIFSCENE, "li"},
    {"IFKEYITEM", PROCESSIFKEYITEM, "vi"},
    {"IF=", PROCESSIFEQUAL, "vvi"},
    {"IF#", PROCESSIFNOTEQUAL, "vvi"},
    {"IFG", PROCESSIFGREATER, "vvi"},
    {"IFSTORYLESS", PROCESSIFSTORYLESS, "i"},
    {"IFYESNO", PROCESSIFYESNO, "mmmi"},
    {"IFNOOBJECTIONS", PROCESSIFNOOBJECTIONS, "wvi"},
    {"TORD", PROCESSTORD, "vw"},
    {"COMPOSE", PROCESSCOMPOSE, "wvl"},
    {"BLOCK", PROCESSBLOCK, ""},
    {"ACCEPT", PROCESSACCEPT, ""},
    {"NEWCHAT", nullptr, ""},
    {"NOJOIN", nullptr, ""},
    {"ENDCHAT", nullptr, ""},
    {"GOTO", PROCESSGOTO, "l"},
    {"ADDCHAT", PROCESSADDCHAT, "m"},
    {"SEEKTERR", nullptr, "v"},
    {"SHOP", nullptr, "l"},
    {"SCHOOL", nullptr, "l"},
    {"EXPRESSDELIVERY", nullptr, ""},
    {"SHUTTLESERVICE", nullptr, ""},
    {"ADVANCEPLOT", nullptr, "v"},
    {"ENDSTORY", nullptr, ""},
    {"PURGESTORY", nullptr, ""},
    {"TREPUTATION", nullptr, "vvv"},
    {"XPV", PROCESSXPV, "v"},
    {"MECHAPRIZE", nullptr, "l"},
    {"SETSCENEFACTION", nullptr, "vv"},
    {"DELETEFACTION", nullptr, "v"},
    {"NEWD", nullptr, "v"},
    {"LOADD", nullptr, "l"},
    {"TSTOCKD", nullptr, "vv"},
    {"WMECHA", nullptr, "vv"},
    {"TMSTOCKD", nullptr, "vvl"},
    {"ENCOUNTER", nullptr, "vvl"},
    {"STORYLINE", nullptr, "li"},
    {"BATCHLOADPLOT", nullptr, "lv"},
    {"XRANPLOT", nullptr, "li"},
    {"STARTSTORY", nullptr, "li"},
    {"GLOBALSTORYPATTERN", nullptr, "ll"},
    {"ATTACK", nullptr, "vv"},
    {"SALVAGE", nullptr, ""},
    {"RETREAT", nullptr, "v"},
    {"GRUNAWAY", nullptr, ""},
    {"AIRRAIDSIREN", nullptr, ""},
    {"FORCECHAT", nullptr, "v"},
    {"TIME", nullptr, "v"},
    {"TRANSFORM", nullptr, "v"},
    {"SEEKGATE", nullptr, "v"},
    {"TRIGGER", nullptr, "wv"},
    {"UPDATEPROPS", nullptr, ""},
    {"MORETEXT", nullptr, "l"},
    {"MOREMEMO", nullptr, "w"},
    {"BOMB", PROCESSBOMB, ""},
    {"GSKILLXP", PROCESSGSKILLXP, "vv"},
    {"GABSOLUTELEVEL", PROCESSGABSOLUTELEVEL, "v"},
    {"GSKILLLEVEL", PROCESSGSKILLLEVEL, "v"},
    {"GMORALEDMG", PROCESSGMORALEDMG, "v"},
    {"DRAWTERR", PROCESSDRAWTERR, "vvv"},
    {"MAGICMAP", PROCESSMAGICMAP, ""},
    {"GMENTAL", PROCESSGMENTAL, ""},
    {"GQUITLANCE", PROCESSGQUITLANCE, ""},
    {"LOSERENOWN", PROCESSLOSERENOWN, ""},
    {"SOUNDEFFECT", PROCESSSOUNDEFFECT, "w"},
};

} // namespace

const ScriptCommandEntry* find_script_command(const std::string& word) {
    static const std::unordered_map<std::string_view, const ScriptCommandEntry*> index = [] {
        std::unordered_map<std::string_view, const ScriptCommandEntry*> m;
        for (const auto& c : COMMANDS)
            m.emplace(c.word, &c);
        return m;
    }();
    const auto it = index.find(word);
    return it == index.end() ? nullptr : it->second;
}

void run_unavailable_command(const ScriptCommandEntry& entry, std::string& E, GAMEBOARD* GB,
                             GEAR* SOURCE) {
    script_error("ERROR: ASL command not available. ", SOURCE, entry.word, E);
    for (const char* a = entry.args; *a; ++a) {
        switch (*a) {
        case 'v':
        case 'm':
            SCRIPTVALUE(E, GB, SOURCE);
            break;
        case 'w':
        case 'l':
            EXTRACTWORD(E);
            break;
        case 'i':
            IFFAILURE(E, SOURCE);
            break;
        }
    }
}

} // namespace zk
