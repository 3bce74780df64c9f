// Lines made of random script words, on a small world: every run must end, leave the
// interpreter's counters where they were, and never touch memory it does not own
// (the sanitizer build checks that part).
#include "core/random.h"
#include "story/commandtable.h"
#include "story/values.h"
#include "story_fixture.h"

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

class Robustness : public StoryTest {};

TEST_F(Robustness, RandomLinesEnd) {
    // Every command word but VICTORY (which writes a file), the grab and value words,
    // prefixes, labels of the source and numbers at the edges of their ranges.
    const std::vector<std::string> words = {
        "EXIT", "FORCEEXIT", "BONDWITH", "GADDNATT", "GSETNATT", "GADDSTAT", "GSETSTAT",
        "GSETSATT", "DELETEGG", "RETURN", "SETNPC", "PRINT", "ALERT", "MEMO", "NEWS", "EMAIL",
        "HISTORY", "VMSG", "SAY", "SAYANYTHING", "IFGINPLAY", "IFGOK", "IFGEXISTS", "IFGSEXY",
        "IFFACTION", "IFSCENE", "IFKEYITEM", "IF=", "IF#", "IFG", "IFSTORYLESS", "IFYESNO",
        "IFNOOBJECTIONS", "TORD", "COMPOSE", "BLOCK", "ACCEPT", "GOTO", "ADDCHAT", "SHOP",
        "XPV", "STORYLINE", "BOMB", "GSKILLXP", "GABSOLUTELEVEL", "GSKILLLEVEL", "GMORALEDMG",
        "DRAWTERR", "MAGICMAP", "GMENTAL", "GQUITLANCE", "LOSERENOWN", "SOUNDEFFECT", "ELSE",
        "GRABSOURCE", "GRABADVENTURE", "GRABDYNAMIC", "GRABCURRENTSCENE", "GRABFACTION",
        "GRABSCENE", "GRABNPC", "GRABLOCAL", "GRABTEAM", "GRABITEM", "GRABCHATNPC", "GRABPC",
        "GRABPCPILOT", "GRABPLOT", "GRABSTORY", "GNATT", "GSTAT", "FXPNEEDED", "MAPTILE",
        "COMTIME", "NEXTDAY", "PCSKILLVAL", "SCENEID", "GSCENE", "FACMEM", "FACSCENE",
        "HOSTILEFACTIONS", "REACT", "SKROLL", "PCMEKS", "THREAT", "*", "WMTHREAT", "REWARD",
        "RANGE", "PCSCALE", "ESCENE", "D6", "D", "-", "?M1", "?P2", "T1", "@1", "SQ", "V2",
        "Loop", "Talk", "msg", "0", "1", "2", "5", "-1", "32767", "-32768", "2147483647",
        "-2147483648", "99999999999", "\\VAL", "XYZ", "\xe3\x81\x82"};
    GEAR* src = make(scene->INVCOM, scene, GG_PROP, 0,
                     {"NAME <Box>", "msg1 <one \\VAL GNATT 0 1>", "msg2 <\\PC \\SOURCE>",
                      "Cmsg2 <IF= 1 1 ACCEPT>", "Loop <GOTO Loop>", "Talk <PRINT 1 GOTO Talk>",
                      "PROMPT1 <Yes?>"});
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Pilot");
    SETNATT(pc, NAG_EPISODEDATA, NAS_UID, 1);
    character(gb->MEKS, 2, 2, "Foe");
    make(adv->INVCOM, adv, GG_PLOT, 0, {"Z1 <BLOCK>"});
    seed_general_source(7);
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        const int len = 1 + Random(12);
        for (int i = 0; i < len; ++i)
            line += words[Random(static_cast<int>(words.size()))] + " ";
        std::string trigger = "test";
        gb->QUITTHEGAME = false;
        INVOKEEVENT(line, gb, n % 7 == 0 ? nullptr : src, trigger);
        ASSERT_EQ(NESTLEVEL_OF_INVOKEEVENT, 0) << line;
        ASSERT_EQ(OLD_GRABBED_GEAR_STACKLEVEL, 0) << line;
        ASSERT_LE(src->SA ? NUMSATTS(src->SA) : 0, 32767);
    }
    HANDLETRIGGERS(gb);
}

} // namespace
} // namespace zk
