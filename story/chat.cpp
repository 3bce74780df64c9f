/*
 * Collects the rumours a character could tell and plays out single chats that draw on them.
 * CREATERUMORLIST walks the map, the scene and then the adventure, adding lines through
 * RumorBuilder. DOCHATTING then takes lines from that list, which the caller keeps between chats
 * together with the patience and free rumour counters, since all three are changed through
 * references. A chat picks its line from the raw roll first, and only afterwards adjusts the roll
 * for personality to settle reaction and experience.
 */
#include "story/chat.h"

#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/identifiers.h"
#include "story/phrases.h"
#include "story/reaction.h"
#include "story/storydefs.h"

#include <cstdlib>

namespace zk {

namespace {

std::string lead_in() {
    return MADLIBSTRING(RLI_LIST);
}

std::string trait_lead() {
    return chat_text("TRAITCHAT_Lead" + std::to_string(Random(7) + 1));
}

// The out member refers to the caller's list head, so lines stored here reach the caller even when
// the list starts empty.
struct RumorBuilder {
    GAMEBOARD* gb;
    GEAR* pc;
    GEAR* npc;
    SATT*& out;

    void add(const std::string& line) { STORESATT(out, FORMATCHATSTRINGBYGENDER(line, npc)); }

    // What P tells; CURRENT is the gear taken from one of the top-level lists.
    void extract(GEAR* p, GEAR* current) {
        if (!is_live(p)) return;
        // The speaker tells nothing about itself but its faction membership; its own rumour,
        // traits and persona are passed over.
        if (p == npc) {
            GEAR* fac = SEEKFACTION(gb->SCENE, NATTVALUE(npc, NAG_PERSONAL, NAS_FACTIONID));
            if (fac)
                add(REPLACEHASH(I18N_MSGSTRING("CreateRumorList", "RUMOR_Membership"),
                                GEARNAME(fac), trait_lead()));
            return;
        }
        const std::string rumor = SATTVALUE(p->SA, "RUMOR");
        if (!rumor.empty())
            add(REPLACEHASH(I18N_MSGSTRING("CreateRumorList", "ExtractData_Series"), lead_in(),
                            rumor));
        if (p->G == GG_CHARACTER) {
            const int t = Random(NUM_PERSONALITY_TRAITS) + 1;
            const int32_t level = trait_value(p, t);
            if (level != 0) {
                const std::string desc = PERSONALITYTRAITDESC(t, static_cast<int16_t>(level), true);
                if (p == pc)
                    add(REPLACEHASH(I18N_MSGSTRING("CREATERUMORLIST", "YOUARE1"), desc, lead_in()));
                else
                    add(REPLACEHASH(I18N_MSGSTRING("CREATERUMORLIST", "YOUARE2"), GEARNAME(p), desc,
                                    lead_in()));
            }
            // The persona is visited with the character still as CURRENT, so it matches neither
            // branch below and adds just its RUMOR text.
            if (GEAR* persona = SEEKPERSONA(gb, NATTVALUE(p, NAG_PERSONAL, NAS_CID)))
                extract(persona, current);
            return;
        }
        if (current && current->G == GG_SCENE) {
            GEAR* fac = SEEKFACTION(gb->SCENE, NATTVALUE(p, NAG_PERSONAL, NAS_FACTIONID));
            if (fac)
                add(REPLACEHASH(I18N_MSGSTRING("CREATERUMORLIST", "RUMOR_TownFac"), GEARNAME(fac),
                                lead_in()));
        } else if (current && current->G == GG_FACTION) {
            if (FACTIONISINACTIVE(p)) {
                add(REPLACEHASH(I18N_MSGSTRING("FACTION", "IS_INACTIVE"), GEARNAME(p), lead_in()));
            } else {
                const int t = Random(NUM_PERSONALITY_TRAITS) + 1;
                const int32_t level = trait_value(p, t);
                if (level != 0)
                    add(REPLACEHASH(I18N_MSGSTRING("CREATERUMORLIST", "YOUARE3"), GEARNAME(p),
                                    PERSONALITYTRAITDESC(t, static_cast<int16_t>(level), true),
                                    lead_in()));
            }
        }
    }

    // Plots that touch the map, stories and factions of the adventure's inventory.
    void track(GEAR* list, GEAR* root) {
        for (GEAR* p = list; p; p = p->NEXT) {
            if (!is_live(p)) continue;
            if (p->G == GG_PLOT) {
                // A plot counts only when it is used on this board, and its contents are not
                // searched; stories and factions always speak and are searched in turn.
                if (PLOTUSEDHERE(p, gb)) extract(p, root);
            } else if (p->G == GG_STORY || p->G == GG_FACTION) {
                extract(p, root);
                track(p->INVCOM, root);
            }
        }
    }
};

} // namespace

SATT* CREATERUMORLIST(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    SATT* out = nullptr;
    if (!GB) return out;
    RumorBuilder b{GB, is_live(PC) ? PC : nullptr, is_live(NPC) ? NPC : nullptr, out};
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        b.extract(m, m);
    GEAR* scene = GB->SCENE;
    // Without a live scene the list holds just what the gears on the map had to tell.
    if (!is_live(scene)) return out;
    b.extract(scene, scene);
    for (GEAR* m = scene->SUBCOM; m; m = m->NEXT)
        b.extract(m, m);
    for (GEAR* m = scene->INVCOM; m; m = m->NEXT)
        b.extract(m, m);
    GEAR* root = FINDROOT(scene);
    // An ISOLATED scene hears nothing of the wider adventure.
    if (root && root->G == GG_ADVENTURE &&
        !ASTRINGHASBSTRING(SATTVALUE(scene->SA, "TYPE"), "ISOLATED"))
        b.track(root->INVCOM, root);
    return out;
}

// Half the time this gives one general point and no text. Otherwise a skill is trained, and a text
// such as CHAT_Skill19_2 comes back only if DOLESKILLEXPERIENCE reports true.
std::string DOLECHATEXPERIENCE(GEAR* PC, GEAR* NPC) {
    if (Random(2) == 1) {
        DOLEEXPERIENCE(PC, 1);
        return "";
    }
    const int skill = (ISSEXY(PC, NPC) && Random(3) == 1) ? SKILL_FLIRTATION : SKILL_CONVERSATION;
    if (!DOLESKILLEXPERIENCE(PC, skill, 1)) return "";
    return FORMATCHATSTRINGBYGENDER(
        chat_text("CHAT_Skill" + std::to_string(skill) + "_" + std::to_string(Random(3) + 1)), NPC);
}

std::string DOCHATTING(GAMEBOARD* GB, SATT*& RUMORS, GEAR* PC, GEAR* NPC, int16_t& ENDURANCE,
                       int16_t& FREERUMORS) {
    if (!is_live(PC) || !is_live(NPC)) return "";
    GEAR* scene = GB ? GB->SCENE : nullptr;
    const int r = REACTIONSCORE(scene, PC, NPC);

    int sk_roll = ROLLSTEP(SKILLVALUE(PC, SKILL_CONVERSATION));
    // Flirtation joins the roll for those who have the skill or the talent that covers missing
    // ones. NAS_BISHOUNEN adds it in full toward everyone, the romance types NOONE and ANYONE add
    // half, and the others need ISSEXY to hold.
    if (NATTVALUE(PC, NAG_SKILL, SKILL_FLIRTATION) > 0 || HASTALENT(PC, NAS_JACKOFALL)) {
        const int romance = NATTVALUE(PC, NAG_CHARDESCRIPTION, NAS_ROMANCETYPE);
        if (HASTALENT(PC, NAS_BISHOUNEN))
            sk_roll += ROLLSTEP(SKILLVALUE(PC, SKILL_FLIRTATION));
        else if (romance == NAV_RT_NOONE || romance == NAV_RT_ANYONE)
            sk_roll += ROLLSTEP(SKILLVALUE(PC, SKILL_FLIRTATION)) / 2;
        else if (ISSEXY(PC, NPC))
            sk_roll += ROLLSTEP(SKILLVALUE(PC, SKILL_FLIRTATION));
    }

    int trait = 0;
    if (Random(3) != 1) {
        int total = 0;
        // Each trait weighs its strength plus 5, so a neutral one can still come up. With weights
        // 5 and 25 and a draw of 10, the first is passed, 5 remains, and the second is taken.
        for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t)
            total += std::abs(trait_value(NPC, t)) + 5;
        int d = Random(total);
        for (int t = 1; t <= NUM_PERSONALITY_TRAITS && trait == 0; ++t) {
            const int w = std::abs(trait_value(NPC, t)) + 5;
            if (w >= d)
                trait = t;
            else
                d -= w;
        }
    }

    const int32_t cid = NATTVALUE(NPC, NAG_PERSONAL, NAS_CID);
    // The target is lowest around a reaction of 10 and climbs both ways: 40 and -20 both give 20,
    // so strong feelings are harder to move.
    const int sk_target = std::abs(r - 10) / 3 + 10;

    // Beating the target costs a point of patience outright; otherwise a higher reaction makes the
    // loss less likely, and from 109 up it cannot happen. A very low roll can cost a further point
    // below.
    if (sk_roll > sk_target)
        --ENDURANCE;
    else if (Random(110) > r)
        --ENDURANCE;
    if (ROLLSTEP(4) > sk_roll) --ENDURANCE;

    auto tell_rumor = [&]() {
        // Both callers make sure the list is not empty, so the index falls between 1 and the
        // count. The text is copied before its entry is removed, and the removal keeps a rumour
        // from being told twice.
        SATT* s = RETRIEVESATT(RUMORS, Random(NUMSATTS(RUMORS)) + 1);
        std::string line = s ? s->INFO : "";
        if (s) {
            REMOVESATT(RUMORS, s);
            PURGESATT(RUMORS);
        }
        return line;
    };
    auto chatter = [&]() {
        if (trait != 0 && Random(2) == 1) return DOTRAITCHATTER(NPC, trait);
        return IDLECHATTER(NPC);
    };
    std::string line;
    // The two draws shift the sum by up to 9 either way. Below zero the speaker ends the topic,
    // and that comes before even a free rumour.
    const int x = sk_roll + r + Random(10) - Random(10);
    if (x < 0) {
        line = BLOWOFF(NPC);
        --ENDURANCE;
    } else if (FREERUMORS > 0 && RUMORS) {
        line = tell_rumor();
        --FREERUMORS;
    } else if (sk_roll + r / 10 < 10) {
        line = chatter();
    } else if (RUMORS && sk_roll > 10 + Random(21)) {
        line = tell_rumor();
    } else {
        line = chatter();
    }

    // From here on the roll decides only reaction and experience, as the line is already chosen.
    // Opposed traits take the whole target away, so 4 against 12 becomes -8; harmony adds a
    // percentage, so 20 with a PC trait of 50 becomes 30.
    if (trait != 0) {
        if (INOPPOSITION(PC, NPC, trait))
            sk_roll -= sk_target;
        else if (INHARMONY(PC, NPC, trait))
            sk_roll += sk_roll * std::abs(trait_value(PC, trait)) / 100;
    }

    if (sk_roll > sk_target) {
        // A roll of 25 against 12 gives 2 points of reaction. Experience also needs a target above
        // 15, which means a speaker with strong feelings either way.
        const int mos = (sk_roll - sk_target) / 10 + 1;
        if (cid > 0) ADDNATT(PC, NAG_REACTIONSCORE, cid, mos);
        if (mos > 1 && sk_target > 15) DOLEEXPERIENCE(PC, mos / 2);
    } else if (sk_roll < 0) {
        // A roll between zero and the target changes nothing; -8 costs 5 points. NAS_DIPLOMATIC
        // allows a second Conversation roll that can cancel the loss.
        int mos = std::abs(sk_roll) / 2 + 1;
        if (HASTALENT(PC, NAS_DIPLOMATIC) &&
            ROLLSTEP(SKILLVALUE(PC, SKILL_CONVERSATION)) > NPC->STAT[6] + 2)
            mos = 0;
        ADDNATT(PC, NAG_REACTIONSCORE, cid, -mos);
    }

    // The adjusted roll is tested here, and a non-empty lesson text takes the place of the line
    // chosen above.
    if (sk_roll > 20) {
        const std::string alt = DOLECHATEXPERIENCE(PC, NPC);
        if (!alt.empty()) line = alt;
    }
    return line;
}

} // namespace zk
