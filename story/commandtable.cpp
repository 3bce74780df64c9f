/*
 * Maps each script command word to its handler function and a string of argument kinds. The rows
 * form one constant table, and a hash index over it, built at the first lookup, hands out pointers
 * to those rows. The letters stand in the order the arguments follow the word: VMSG has "wv", and
 * its handler reads a word and then a value. Words starting with IF end their string with "i". A
 * new command needs a row here and a handler declared in one of the included headers, and the
 * letters must agree with what that handler reads from the script line.
 */
#include "story/commandtable.h"

#include "story/commands_attr.h"
#include "story/commands_msg.h"
#include "story/conversation.h"
#include "story/placement.h"
#include "story/plotcmds.h"
#include "story/scenecmds.h"

#include <string_view>
#include <unordered_map>

namespace zk {

namespace {

// Every command word, in the order the interpreter compares them, with the kinds of
// the arguments it takes.
const ScriptCommandEntry COMMANDS[] = {
    {"EXIT", PROCESSEXIT, "v"},
    {"FORCEEXIT", PROCESSFORCEEXIT, "v"},
    {"BONDWITH", PROCESSBONDWITH, "v"},
    {"GADDNATT", PROCESSGADDNATT, "vvv"},
    {"GSETNATT", PROCESSGSETNATT, "vvv"},
    {"GADDSTAT", PROCESSGADDSTAT, "vv"},
    {"GSETSTAT", PROCESSGSETSTAT, "vv"},
    {"GSETSATT", PROCESSGSETSATT, "wl"},
    {"DELETEGG", PROCESSDELETEGG, ""},
    {"MOVEGG", PROCESSMOVEGG, "v"},
    {"DEPLOYGG", PROCESSDEPLOYGG, "v"},
    {"DEPLOYGGONMAP", PROCESSDEPLOYGGONMAP, ""},
    {"DYNAGG", PROCESSDYNAGG, "v"},
    {"GIVEGG", PROCESSGIVEGG, ""},
    {"GNEWPART", PROCESSGNEWPART, "l"},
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
    {"TORD", PROCESSTORD, "vo"},
    {"COMPOSE", PROCESSCOMPOSE, "wvl"},
    {"BLOCK", PROCESSBLOCK, ""},
    {"ACCEPT", PROCESSACCEPT, ""},
    {"NEWCHAT", PROCESSNEWCHAT, ""},
    {"NOJOIN", PROCESSNOJOIN, ""},
    {"ENDCHAT", PROCESSENDCHAT, ""},
    {"GOTO", PROCESSGOTO, "l"},
    {"ADDCHAT", PROCESSADDCHAT, "m"},
    {"SEEKTERR", PROCESSSEEKTERR, "v"},
    {"SHOP", PROCESSSHOP, "l"},
    {"SCHOOL", PROCESSSCHOOL, "l"},
    {"EXPRESSDELIVERY", PROCESSEXPRESSDELIVERY, ""},
    {"SHUTTLESERVICE", PROCESSSHUTTLE, ""},
    {"ADVANCEPLOT", PROCESSADVANCEPLOT, "v"},
    {"ENDSTORY", PROCESSENDSTORY, ""},
    {"PURGESTORY", PROCESSPURGESTORY, ""},
    {"TREPUTATION", PROCESSTREPUTATION, "vvv"},
    {"XPV", PROCESSXPV, "v"},
    {"MECHAPRIZE", PROCESSMECHAPRIZE, "l"},
    {"SETSCENEFACTION", PROCESSSETSCENEFACTION, "vv"},
    {"DELETEFACTION", PROCESSDELETEFACTION, "v"},
    {"NEWD", PROCESSNEWD, "v"},
    {"LOADD", PROCESSLOADD, "l"},
    {"TSTOCKD", PROCESSTSTOCKD, "vv"},
    {"WMECHA", PROCESSWMECHA, "vv"},
    {"TMSTOCKD", PROCESSTMSTOCKD, "vvl"},
    {"ENCOUNTER", PROCESSENCOUNTER, "vvl"},
    {"STORYLINE", PROCESSSTORYLINE, "li"},
    {"BATCHLOADPLOT", PROCESSBATCHLOADPLOT, "lv"},
    {"XRANPLOT", PROCESSXRANPLOT, "li"},
    {"STARTSTORY", PROCESSSTARTSTORY, "li"},
    {"GLOBALSTORYPATTERN", PROCESSGLOBALSTORYPATTERN, "ll"},
    {"ATTACK", PROCESSATTACK, "vv"},
    {"SALVAGE", PROCESSSALVAGE, ""},
    {"RETREAT", PROCESSRETREAT, "v"},
    {"GRUNAWAY", PROCESSGRUNAWAY, ""},
    {"AIRRAIDSIREN", PROCESSAIRRAIDSIREN, ""},
    {"FORCECHAT", PROCESSFORCECHAT, "v"},
    {"TIME", PROCESSTIME, "v"},
    {"TRANSFORM", PROCESSTRANSFORM, "v"},
    {"SEEKGATE", PROCESSSEEKGATE, "v"},
    {"TRIGGER", PROCESSTRIGGER, "wv"},
    {"UPDATEPROPS", PROCESSUPDATEPROPS, ""},
    {"MORETEXT", PROCESSMORETEXT, "l"},
    {"MOREMEMO", PROCESSMOREMEMO, "w"},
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

// Returns the row for a word, or null when the table has no such word, so callers must test the
// result before using it. The row belongs to the table and lasts as long as the program; callers
// must not free it. The whole word has to match, including case: "IFG" finds its own row and not
// IFGOK or IFGINPLAY, although they start with the same letters.
const ScriptCommandEntry* find_script_command(const std::string& word) {
    // The lambda runs once, on the first call, and later calls reuse the finished map. The
    // language makes this initialization happen once even if several threads arrive together, and
    // afterwards the map is only read.
    static const std::unordered_map<std::string_view, const ScriptCommandEntry*> index = [] {
        std::unordered_map<std::string_view, const ScriptCommandEntry*> m;
        // The loop must bind by reference, because the address of each row is stored; a copy would
        // leave pointers to a dead loop variable. The keys are views too, and stay valid because
        // the table they look into is never destroyed before the program ends. If a word appeared
        // twice, emplace would keep the first row and ignore the later one.
        for (const auto& c : COMMANDS)
            m.emplace(c.word, &c);
        return m;
    }();
    // The string converts to a view for the search, so no copy of the word is made.
    const auto it = index.find(word);
    return it == index.end() ? nullptr : it->second;
}

} // namespace zk
