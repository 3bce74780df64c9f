/*
 * Judges whether a character counts as the player's enemy or ally, builds the persona that speaks
 * for it, and moves a chosen character into an encounter. Standing is read from the character's
 * own relationship first and from its faction second, and the search description and the hook
 * texts lean on the same two tests. The two scene functions work in a fixed order: search, detach
 * the character, insert it on a team, build the hook, then bring_in, which attaches the hook to
 * the scene and rewrites the Start script.
 */
#include "story/archenemies.h"

#include "core/random.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/elements.h"
#include "story/phrases.h"
#include "story/plots.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "story/storyutil.h"
#include "world/teams.h"

#include <cstdlib>

namespace zk {

namespace {

int32_t relationship(const GEAR* g) {
    return NATTVALUE(g, NAG_RELATIONSHIP, 0);
}

// How NPC's faction stands toward the player: the faction score toward the player's
// faction (the adventure's) and the faction's own relationship to the player.
struct FactionStance {
    int16_t score = 0;
    int32_t relationship = 0;
};
FactionStance faction_stance(GEAR* ADV, GEAR* NPC) {
    FactionStance s;
    GEAR* root = FINDROOT(ADV);
    const int32_t f = NATTVALUE(NPC, NAG_PERSONAL, NAS_FACTIONID);
    s.score = FACTIONSCORE(ADV, f, NATTVALUE(root, NAG_PERSONAL, NAS_FACTIONID));
    s.relationship = relationship(SEEKFACTION(ADV, f));
    return s;
}

// A chat-table text of KEY with a number from 1 to TOP appended.
std::string numbered(const std::string& key, int top) {
    return chat_text(key + BSTR(Random(top) + 1));
}

std::string worded(const std::string& text, GEAR* who) {
    return FORMATCHATSTRINGBYGENDER(text, who);
}

// The cut at 255 counts the label, the space and the brackets as well as the text.
void store(GEAR* persona, const std::string& label, const std::string& text) {
    SETSATT(persona->SA, (label + " <" + text + ">").substr(0, 255));
}

// S holds the character's CID, the same number bring_in writes into ForceChat, so the two must
// stay in step.
GEAR* new_hook(GEAR* NPC) {
    GEAR* hook = NEWGEAR(nullptr);
    hook->G = GG_PERSONA;
    hook->S = static_cast<int16_t>(NATTVALUE(NPC, NAG_PERSONAL, NAS_CID));
    INITGEAR(hook);
    return hook;
}

// Only values beyond 10 either way earn a remark: trait 3 at 11 uses a key starting
// EHOOK_Trait_3_1_, at -11 one starting EHOOK_Trait_3_2_, and at 10 the result is empty. The
// leading space lets the caller append a remark directly to earlier text.
std::string trait_message(GEAR* NPC, int t) {
    const int32_t v = trait_value(NPC, t);
    const std::string head = "EHOOK_Trait_" + BSTR(t);
    if (v > 10) return ' ' + numbered(head + "_1_", 3);
    if (v < -10) return ' ' + numbered(head + "_2_", 3);
    return "";
}

std::string relative_message(GEAR* SCENE, GEAR* PC, GEAR* NPC) {
    if (Random(3) == 1) {
        const int react = REACTIONSCORE(SCENE, PC, NPC);
        // This bar lies between 35 and 84, the next one between -10 and 19. A reaction of 85 is
        // sure of a Like line, 20 gets at least an Ehhh line, and -10 or lower gets a Hate line.
        if (Random(50) + 35 < react) return numbered("EHOOK_Like_", 3);
        if (Random(30) - 10 < react) return numbered("EHOOK_Ehhh_", 3);
        return numbered("EHOOK_Hate_", 3);
    }
    // Ally is tested first and so wins for a character who passes both tests.
    if (ISARCHALLY(SCENE, NPC)) return numbered("EHOOK_AreAllies_", 3);
    if (ISARCHENEMY(SCENE, NPC)) return numbered("EHOOK_AreEnemies_", 3);
    return numbered("EHOOK_AreNeutral_", 3);
}

// The character comes into the encounter and speaks first as the scene starts.
void bring_in(GEAR* SCENE, GEAR* PC, GEAR* NPC, GEAR* hook) {
    if (hook) INSERTSUBCOM(SCENE, hook);
    // The old Start script is read before it is replaced and is kept behind the ForceChat command.
    const std::string start = SATTVALUE(SCENE->SA, "Start");
    SETSATT(SCENE->SA,
            ("Start <ForceChat " + BSTR(NATTVALUE(NPC, NAG_PERSONAL, NAS_CID)) + " " + start + ">")
                .substr(0, 255));
    SKILLCHEATER(PC, NPC);
}

} // namespace

bool ISARCHENEMY(GEAR* ADV, GEAR* NPC) {
    if (!is_live(NPC)) return false;
    if (relationship(NPC) == NAV_ARCHENEMY) return true;
    // Without an adventure there is no faction to consult, so the personal relationship alone
    // decides.
    if (!ADV) return false;
    const FactionStance s = faction_stance(ADV, NPC);
    return s.score < 0 || s.relationship == NAV_ARCHENEMY;
}

// Ally and enemy do not exclude each other: a personal arch enemy whose faction has a score above
// 0 passes here too. The faction test accepts any positive relationship, while the enemy test
// wants one exact value.
bool ISARCHALLY(GEAR* ADV, GEAR* NPC) {
    if (!is_live(NPC)) return false;
    if (relationship(NPC) == NAV_ARCHALLY) return true;
    if (!ADV) return false;
    const FactionStance s = faction_stance(ADV, NPC);
    return s.score > 0 || s.relationship > 0;
}

std::string XNPCDESC(GEAR* ADV, GEAR* NPC) {
    if (!is_live(NPC)) return "";
    std::string d = NPCTRAITDESC(NPC);
    if (ISARCHENEMY(ADV, NPC)) d += " ARCHENEMY";
    if (relationship(NPC) == NAV_LOVER) d += " LOVER";
    if (relationship(NPC) == NAV_FAMILY) d += " FAMILY";
    if (ISARCHALLY(ADV, NPC)) d += " ARCHALLY";
    d += FINDPERSONAPLOT(ADV, NATTVALUE(NPC, NAG_PERSONAL, NAS_CID)) ? " YESPLOT" : " NOPLOT";
    return d;
}

// Ego 12 starts at 17; lawfulness 35 adds 3, easygoing -30 adds 2 and a renown lead of 20 over PC
// adds 4, giving 26. Values inside the thresholds change nothing, and the result is never below
// 10.
int intimidation_target(GEAR* PC, GEAR* NPC) {
    int64_t t = CSTAT(NPC, STAT_EGO) + 5;
    const int64_t lawful = trait_value(NPC, -NAS_LAWFUL);
    if (lawful > 10) t += lawful / 10;
    const int64_t easy = trait_value(NPC, -NAS_EASYGOING);
    if (easy > 25) t -= easy / 25;
    if (easy < -15) t += std::llabs(easy) / 15;
    const int64_t d =
        int64_t{trait_value(NPC, -NAS_RENOWNED)} - int64_t{trait_value(PC, -NAS_RENOWNED)};
    if (d > 10) t += d / 5;
    if (d < -15) t -= std::llabs(d) / 15;
    return static_cast<int>(std::clamp<int64_t>(t, 10, INT16_MAX));
}

GEAR* GENERATEENEMYHOOK(GEAR* SCENE, GEAR* PC, GEAR* NPC, const std::string& DESC) {
    if (!is_live(PC) || !is_live(NPC)) return nullptr;
    GEAR* hook = new_hook(NPC);
    std::string script = chat_text("EHook_Greeting");
    const int T = intimidation_target(PC, NPC);
    SETNATT(hook, NAG_SCRIPTVAR, 999, T);
    if (T > 0) SETNATT(hook, NAG_SCRIPTVAR, 1000, 50 * T);

    const int t1 = Random(NUM_PERSONALITY_TRAITS) + 1;
    std::string msg = trait_message(NPC, t1);
    // The line about the relationship stands in only when the first trait has nothing to say.
    if (msg.empty()) msg = relative_message(SCENE, PC, NPC);
    int t2 = Random(NUM_PERSONALITY_TRAITS - 1) + 1;
    // The draw leaves out the highest trait number, so this step stays in range and keeps the two
    // traits different.
    if (t2 == t1) ++t2;
    msg += trait_message(NPC, t2);

    std::string rest = upper_case(DESC);
    for (std::string w = EXTRACTWORD(rest); !w.empty(); w = EXTRACTWORD(rest)) {
        if (w == "+PCRA") {
            msg += ' ' + worded(numbered("EHOOK_PCRA_", 5), NPC);
            script += " AddChat 2";
            store(hook, "prompt2", worded(numbered("EHOOK_P_2_", 5), PC));
            store(hook, "result2", chat_text("EHOOK_R_2"));
            store(hook, "msg3", worded(numbered("EHOOK_Msg3_", 5), NPC));
        } else if (w == "+ECRA") {
            script += " AddChat 3";
            store(hook, "prompt3", worded(numbered("EHOOK_P_3_", 5), PC));
            store(hook, "result3", worded(chat_text("EHOOK_R_3"), PC));
            store(hook, "msg4", worded(numbered("EHOOK_Msg4_", 5), PC));
            store(hook, "msg5", worded(chat_text("EHOOK_Msg5"), NPC));
        }
    }
    // The greeting is stored after the loop because each option word adds its own AddChat to the
    // script.
    store(hook, "greeting", script);
    store(hook, "msg1", worded(msg, NPC));
    store(hook, "msg2", worded(numbered("EHOOK_Msg2_", 5), PC));
    store(hook, "prompt1", worded(numbered("EHOOK_P_1_", 5), PC));
    store(hook, "result1", chat_text("EHook_R_1"));
    return hook;
}

GEAR* GENERATEALLYHOOK(GEAR*, GEAR*, GEAR* NPC) {
    if (!is_live(NPC)) return nullptr;
    GEAR* hook = new_hook(NPC);
    store(hook, "greeting", chat_text("AHOOK_Greeting"));
    store(hook, "result1", chat_text("AHOOK_R_1"));
    store(hook, "Msg1", worded(numbered("AHOOK_MSG1_", 3), NPC));
    store(hook, "Msg2", worded(numbered("AHOOK_MSG2_", 3), NPC));
    store(hook, "Prompt1", worded(numbered("AHOOK_P_1_", 5), NPC));
    return hook;
}

void ADDARCHENEMYTOSCENE(GEAR* ADVENTURE, GEAR* SCENE, GEAR* PC, const std::string& MDESC) {
    if (!is_live(SCENE)) return;
    std::string search = ENEMYSEARCH;
    std::string hook_desc;
    std::string rest = MDESC;
    // Words that begin with a plus sign become options for the hook; the rest narrow the search.
    for (std::string w = EXTRACTWORD(rest); !w.empty(); w = EXTRACTWORD(rest))
        (w[0] == '+' ? hook_desc : search) += " " + w;
    GEAR* npc = CHARACTERSEARCH(ADVENTURE, nullptr, search, nullptr);
    if (!npc) return;
    DELINKNPCFORENCOUNTER(npc);
    INSERTNPCINTODYNAMICSCENE(npc, SCENE, NAV_DEFENEMYTEAM);
    GEAR* hook = GENERATEENEMYHOOK(SCENE, PC, npc, hook_desc);
    // The mark is set after the hook is built, so the hook's wording reflects the standing before
    // this meeting. A character who is already an enemy through its faction keeps its own
    // relationship value.
    if (!ISARCHENEMY(ADVENTURE, npc)) SETNATT(npc, NAG_RELATIONSHIP, 0, NAV_ARCHENEMY);
    bring_in(SCENE, PC, npc, hook);
}

void ADDARCHALLYTOSCENE(GEAR* ADVENTURE, GEAR* SCENE, GEAR* PC) {
    if (!is_live(SCENE)) return;
    GEAR* player_team = LOCATETEAM(SCENE, NAV_DEFPLAYERTEAM);
    // Without a player's team the alliance has nobody to stand with: nothing is added.
    if (!player_team) return;
    GEAR* npc = CHARACTERSEARCH(ADVENTURE, nullptr, ALLYSEARCH, nullptr);
    if (!npc) return;
    DELINKNPCFORENCOUNTER(npc);
    // The number -1 has to agree in three places: this team's S, the player team's reaction entry
    // and the team the ally is inserted on.
    if (GEAR* team = CREATETEAM(SCENE, TEAMDATA)) team->S = -1;
    SETNATT(player_team, NAG_SIDEREACTION, -1, NAV_AREALLIES);
    INSERTNPCINTODYNAMICSCENE(npc, SCENE, -1);
    bring_in(SCENE, PC, npc, GENERATEALLYHOOK(SCENE, PC, npc));
}

} // namespace zk
