/*
 * Runs the screens where a character turns experience into skills, statistics and talents. The
 * main loop offers what is possible now and hands the character and board to one step, which
 * builds a menu, shows it over the character view and books the purchase. Nothing stores the free
 * experience: it is worked out as total minus spent, so a purchase must raise the spent amount for
 * its price to count. The redraw code learns the character, board and caption from shared globals,
 * which are filled before a menu opens. Menus are rebuilt after purchases because prices and
 * choices move with them.
 */
#include "game/training.h"

#include "core/config.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/charcreate.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/teams.h"

#include <string>

namespace zk {

namespace {

// One training screen: the character, its board and what the screen shows besides
// the menu.
struct Trainee {
    // May be null, as DOTRAINING allows; the steps pass it on and do not read through it.
    GAMEBOARD* gb;
    GEAR* pc;
};

bool text_build() {
    return text_frontend() != nullptr;
}

int32_t skill_level(GEAR* pc, int skill) {
    return NATTVALUE(pc, NAG_SKILL, skill);
}

std::string name_of(GEAR* pc) {
    return GEARNAME(pc);
}

std::string free_xp_caption(GEAR* pc) {
    return REPLACEHASH(MSGSTRING("FREEXP"), BSTR(free_experience(pc)));
}

// The menu of one step, with its description area.
RPGMENU* step_menu(bool descriptions) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                  Area(text_build() ? ZONE_MENU2 : ZONE_CHARVIEWMENU));
    if (descriptions) ATTACHMENUDESC(menu, Area(text_build() ? ZONE_SUBINFO : ZONE_CHARVIEWDESC));
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    return menu;
}

void frame_step() {
    if (TextFrontEnd* text = text_frontend())
        text->DRAWEXTBORDER(Area(ZONE_SUBINFO), ColourName::BORDERBLUE);
}

// Runs a menu over the character view with its caption: the graphical build draws the
// caption in the view's caption line, the text builds write it above the menu.
int32_t run_menu(const Trainee& t, RPGMENU* menu, const std::string& caption, bool info_panel) {
    // The redraw routine takes no arguments and finds its subject in these globals, so they are
    // set before the menu opens. The menu stays the caller's to free, which lets a step show the
    // same one again.
    PCACTIONRD_PC = t.pc;
    PCACTIONRD_GB = t.gb;
    PCACTIONRD_CAPTION = caption;
    if (TextFrontEnd* text = text_frontend()) {
        if (info_panel) text->DISPLAYGEARINFO(t.pc, t.gb, Area(ZONE_INFO), false);
        CMESSAGE(caption, Area(ZONE_MENU1), ColourName::INFOHILIGHT);
    }
    const int32_t n = SELECTMENU(menu, pc_redraw(CHARVIEWREDRAW));
    // Cleared so that a later character view does not show this step's caption.
    PCACTIONRD_CAPTION.clear();
    return n;
}

// A step that is bought from again and again: its list ends with "Done", opens where
// the last choice left it, and is freed after the choice.
int32_t run_list_step(const Trainee& t, RPGMENU* menu, bool info_panel, int16_t& top,
                      int16_t& selected) {
    // Added after the caller has filled and perhaps sorted the list, which keeps it last.
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_ASPDone"), -1);
    SETITEMBYPOSITION(menu, selected);
    // Set after the selection, so the remembered scroll position stands whatever the selection
    // call did to it.
    menu->TOPITEM = top;
    const int32_t n = run_menu(t, menu, free_xp_caption(t.pc), info_panel);
    // Both positions must be read before the menu is freed. They go back to the caller, whose next
    // round builds a new menu.
    top = menu->TOPITEM;
    selected = menu->SELECTITEM;
    DISPOSERPGMENU(menu);
    return n;
}

void improve_skills(const Trainee& t) {
    frame_step();
    int16_t top = 1, selected = 1;
    int32_t n;
    do {
        // Read once per round, which is enough because a round makes at most one purchase, at its
        // end.
        const int32_t fxp = free_experience(t.pc);
        RPGMENU* menu = step_menu(true);
        // Walks the character's attributes, so just skills it already has are listed. The range
        // test keeps stray numbers away from the name and description lookups.
        for (NATT* a = t.pc->NA; a; a = a->NEXT) {
            if (a->G != NAG_SKILL || a->S < 1 || a->S > NUMSKILL) continue;
            ADDRPGMENUITEM(menu,
                           skill_name(a->S) + " +" + BSTR(a->V) + "(" +
                               BSTR(SKILLADVCOST(t.pc, static_cast<int16_t>(a->V))) + " XP)",
                           a->S, SKILLDESC(a->S));
        }
        RPMSORTALPHA(menu);
        n = run_list_step(t, menu, false, top, selected);
        // In a do loop, continue jumps to the test at the bottom: -1 leaves, and another value
        // outside the range shows the list again.
        if (n < 1 || n > NUMSKILL) continue;
        const int32_t level = skill_level(t.pc, n);
        const int32_t cost = SKILLADVCOST(t.pc, static_cast<int16_t>(level));
        if (fxp < cost) {
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("DOTRAINING_IMPROVESKILLS_DOESNOTDO"),
                                  name_of(t.pc), skill_name(n)));
        } else {
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("DOTRAINING_IMPROVESKILLS_DONE"), name_of(t.pc),
                                  skill_name(n)));
            SETNATT(t.pc, NAG_SKILL, n, int64_t{level} + 1);
            // Raising the spent amount is the payment: with 300 free and a cost of 200, the next
            // round finds 100 free.
            ADDNATT(t.pc, NAG_EXPERIENCE, NAS_SPENTXP, cost);
        }
    } while (n != -1);
}

// With every slot taken: 1 learns anyway, 2 forgets the lowest skill first, else cancel.
int32_t full_slots_choice(const Trainee& t) {
    RPGMENU* menu = step_menu(true);
    const std::string warning = MSGSTRING("LearnSkill_Warning");
    ADDRPGMENUITEM(menu, MSGSTRING("LearnSkill_AcceptPenalty"), 1, warning);
    ADDRPGMENUITEM(menu, MSGSTRING("LearnSkill_ForgetPrevious"), 2, warning);
    ADDRPGMENUITEM(menu, MSGSTRING("Cancel"), -1, warning);
    const int32_t n = run_menu(t, menu, free_xp_caption(t.pc), false);
    DISPOSERPGMENU(menu);
    return n;
}

void get_new_skill(const Trainee& t) {
    frame_step();
    const int32_t fxp = free_experience(t.pc);
    RPGMENU* menu = step_menu(true);
    // The price of going from level 0 does not depend on which skill is learned, so one call
    // serves the whole list.
    const int32_t cost0 = SKILLADVCOST(t.pc, 0);
    for (int s = 1; s <= NUMSKILL; ++s)
        if (skill_level(t.pc, s) == 0)
            ADDRPGMENUITEM(menu, skill_name(s) + " (" + BSTR(cost0) + " XP)", s, SKILLDESC(s));
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoTraining_GetNewSkill", "Cancel"), -1);
    const std::string caption =
        REPLACEHASH(MSGSTRING("SKILL_SLOTS_LEFT"),
                    BSTR(NUMBEROFSKILLS(t.pc)) + "/" + BSTR(NUMBEROFSKILLSLOTS(t.pc)));
    const int32_t n = run_menu(t, menu, caption, false);
    DISPOSERPGMENU(menu);
    if (n < 1 || n > NUMSKILL) return;
    // Checked before the question about slots, so nobody gives up an old skill for a new one that
    // cannot be paid for.
    if (cost0 > fxp) {
        DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("DOTRAINING_GETNEWSKILL_DOESNOTDO"), name_of(t.pc),
                              skill_name(n)));
        return;
    }
    // With 5 skills in 5 slots the player is asked. The test is "at least" because accepting the
    // penalty can leave more skills than slots.
    if (NUMBEROFSKILLS(t.pc) >= NUMBEROFSKILLSLOTS(t.pc)) {
        const int32_t choice = full_slots_choice(t);
        // Backing out here leaves the character unchanged, since neither the old skills nor the
        // experience have been touched yet.
        if (choice != 1 && choice != 2) return;
        if (choice == 2) forget_lowest_skill(t.pc);
    }
    DIALOGMSG(
        REPLACEHASH(I18N_MSGSTRING("DOTRAINING_GETNEWSKILL_DONE"), name_of(t.pc), skill_name(n)));
    const int32_t cost = SKILLADVCOST(t.pc, 0);
    SETNATT(t.pc, NAG_SKILL, n, 1);
    ADDNATT(t.pc, NAG_EXPERIENCE, NAS_SPENTXP, cost);
}

void improve_statistics(const Trainee& t) {
    frame_step();
    int16_t top = 1, selected = 1;
    int32_t n;
    do {
        // The text builds show no descriptions here: the information panel stands beside.
        RPGMENU* menu = step_menu(!text_build());
        // Tested afresh each round, because a raise increases what the governed skills must reach
        // and may take the statistic off the list.
        for (int s = 1; s <= NUM_CHAR_STATS; ++s)
            if (can_improve_statistic(t.pc, s))
                ADDRPGMENUITEM(menu, stat_name(s) + "   (" + BSTR(statistic_cost(t.pc, s)) + " XP)",
                               s, MSGSTRING("STAT_" + BSTR(s)));
        n = run_list_step(t, menu, true, top, selected);
        if (n < 1 || n > NUM_CHAR_STATS) continue;
        // Taken before the purchase. Once the improvement count below goes up, the same call would
        // return 500 more than the player was shown.
        const int32_t cost = statistic_cost(t.pc, n);
        if (free_experience(t.pc) < cost) {
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("IMPROVESTATS_NOTIMPROVED"), name_of(t.pc)));
        } else {
            DIALOGMSG(
                REPLACEHASH(I18N_MSGSTRING("IMPROVESTATS_IMPROVED"), name_of(t.pc), stat_name(n)));
            t.pc->STAT[n] = static_cast<int16_t>(t.pc->STAT[n] + 1);
            ADDNATT(t.pc, NAG_EXPERIENCE, NAS_SPENTXP, cost);
            // Purchased raises are counted apart from the statistic's value. This count, not the
            // value, sets the next price and the next skill requirement.
            ADDNATT(t.pc, NAG_STATIMPROVEMENTLEVEL, n, 1);
            // Must follow the change to the statistic, so that the character is resized from the
            // new value.
            RESIZECHARACTER(t.pc);
        }
    } while (n != -1);
}

std::string talent_name(int t) {
    return MSGSTRING("TALENT" + BSTR(t));
}

void get_new_talent(const Trainee& t) {
    frame_step();
    RPGMENU* menu = step_menu(true);
    for (int n = 1; n <= NUMTALENT; ++n)
        if (CANLEARNTALENT(t.pc, n))
            ADDRPGMENUITEM(menu, talent_name(n) + "   (" + BSTR(TALENT_COST) + " XP)", n,
                           MSGSTRING("TALENTDESC" + BSTR(n)));
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoTraining_GetNewTalent", "CANCEL"), -1);
    bool learned = false;
    // A refusal shows the same menu again, while a purchase ends the step. The list therefore
    // never has to be rebuilt to drop a talent just learned.
    while (!learned) {
        const int32_t n = run_menu(t, menu, free_xp_caption(t.pc), false);
        if (n < 1 || n > NUMTALENT) break;
        // Exactly 1000 free experience is enough. Price is tested before free talent slots, so a
        // character lacking both hears about the price.
        if (free_experience(t.pc) < TALENT_COST) {
            DIALOGMSG(MSGSTRING("CANTAFFORDTALENT"));
        } else if (NUMFREETALENTS(t.pc) < 1) {
            DIALOGMSG(MSGSTRING("NOFREETALENTS"));
        } else {
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("DoTraining_GetNewTalent", "learned"),
                                  name_of(t.pc), talent_name(n)));
            APPLYTALENT(t.pc, n);
            ADDNATT(t.pc, NAG_EXPERIENCE, NAS_SPENTXP, TALENT_COST);
            learned = true;
        }
    }
    DISPOSERPGMENU(menu);
    // The caption above the menu still shows the amount from before the purchase, so the text
    // builds write it again.
    if (text_build())
        CMESSAGE(I18N_MSGSTRING("DoTraining_GetNewTalent", "FREE XP") + ": " +
                     BSTR(free_experience(t.pc)),
                 Area(ZONE_MENU1), ColourName::INFOHILIGHT);
}

void review_talents(const Trainee& t) {
    frame_step();
    RPGMENU* menu = step_menu(true);
    for (int n = 1; n <= NUMTALENT; ++n)
        if (NATTVALUE(t.pc, NAG_TALENT, n) != 0)
            ADDRPGMENUITEM(menu, talent_name(n), n, MSGSTRING("TALENTDESC" + BSTR(n)));
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoTraining_ReviewTalents", "Exit"), -1);
    // The choice is ignored: picking a talent closes the list just as Exit does.
    run_menu(t, menu, MSGSTRING("TALENTS"), false);
    DISPOSERPGMENU(menu);
}

void review_cyberware(const Trainee& t) {
    frame_step();
    RPGMENU* menu = step_menu(true);
    // Looks at the character's direct components and does not go deeper. The items share the value
    // 0 because the choice has no effect.
    for (GEAR* part = t.pc->SUBCOM; part; part = part->NEXT)
        if (is_live(part) && ASTRINGHASBSTRING(GEARSATTVALUE(part, "TYPE"), "CYBER"))
            ADDRPGMENUITEM(menu, GEARNAME(part), 0,
                           EXTENDEDDESCRIPTION(t.gb, part) + " (" +
                               GEARSATTVALUE(part, "CYBERSLOT") + ")");
    RPMSORTALPHA(menu);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoTraining_ReviewCyberware", "Exit"), -1);
    run_menu(t, menu, MSGSTRING("CYBERWARE"), false);
    DISPOSERPGMENU(menu);
}

bool any_statistic_improvable(GEAR* pc) {
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        if (can_improve_statistic(pc, s)) return true;
    return false;
}

} // namespace

int32_t free_experience(GEAR* PC) {
    // The difference is taken in 64 bits and then clamped to the attribute range. It may be
    // negative: 1200 earned and 1500 spent gives -300, which affords nothing with a positive
    // price.
    const int64_t fxp = int64_t{NATTVALUE(PC, NAG_EXPERIENCE, NAS_TOTALXP)} -
                        NATTVALUE(PC, NAG_EXPERIENCE, NAS_SPENTXP);
    return fxp > V_MAX ? V_MAX : fxp < V_MIN ? V_MIN : static_cast<int32_t>(fxp);
}

int32_t statistic_cost(GEAR* PC, int STAT) {
    // Grows with each raise already bought: the first costs 500, the second 1000, the third 1500.
    return (NATTVALUE(PC, NAG_STATIMPROVEMENTLEVEL, STAT) + 1) * STAT_COST_STEP;
}

bool can_improve_statistic(GEAR* PC, int STAT) {
    if (!is_live(PC) || STAT < 1 || STAT > NUM_CHAR_STATS) return false;
    const int32_t level = NATTVALUE(PC, NAG_STATIMPROVEMENTLEVEL, STAT);
    // Example: with no raises, need is 1 and the threshold 6, so one governed skill at 6 is
    // enough. After three raises, need is 3 and the threshold 7.
    int32_t need = (level + 3) / 2;
    const int32_t threshold = level / 2 + 6;
    for (int s = 1; s <= NUMSKILL; ++s) {
        const int32_t v = skill_level(PC, s);
        // A high skill counts once for each whole threshold it holds. At threshold 7 a skill of 14
        // takes off 2 and one of 13 takes off 1, so skills of 14 and 7 meet a need of 3.
        if (SKILLMAN[s].STAT == STAT && v >= threshold) need -= v / threshold;
    }
    return need <= 0;
}

void forget_lowest_skill(GEAR* PC) {
    if (!is_live(PC)) return;
    int lowest = 0;
    for (int s = 1; s <= NUMSKILL; ++s) {
        const int32_t v = skill_level(PC, s);
        if (v <= 0) continue;
        // A later skill replaces the current pick when it is strictly lower, or on a coin toss
        // when equal.
        if (lowest == 0 || v < skill_level(PC, lowest) ||
            (v == skill_level(PC, lowest) && Random(2) == 1))
            lowest = s;
    }
    if (lowest == 0) return;
    // Level 0 is how an unknown skill is stored, so it can be learned again from the new-skill
    // list. The experience spent on it is not given back.
    SETNATT(PC, NAG_SKILL, lowest, 0);
    // Talents whose prerequisite is this skill are cleared whatever else the character knows.
    for (int t = 1; t <= NUMTALENT; ++t)
        if (TALENT_PREREQ[t][0] == lowest) SETNATT(PC, NAG_TALENT, t, 0);
}

void DOTRAINING(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC)) return;
    // From here PC is the pilot, so purchases and attribute lookups concern the person and not the
    // mecha.
    if (PC->G != GG_CHARACTER) PC = LOCATEPILOT(PC);
    if (!is_live(PC)) return;
    const Trainee t{GB, PC};
    int16_t last_top = 0;
    int32_t last_choice = 0;
    int32_t n;
    do {
        // Built anew each round: the entries for talents and statistics depend on values that the
        // steps change.
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                      Area(text_build() ? ZONE_MENU2 : ZONE_CHARVIEWMENU));
        ADDRPGMENUITEM(menu, MSGSTRING("TRAINING_ImproveSkill"), 1);
        ADDRPGMENUITEM(menu, MSGSTRING("TRAINING_NewSkill"), 2);
        ADDRPGMENUITEM(menu, MSGSTRING("TRAINING_ReviewCyberware"), 6);
        ADDRPGMENUITEM(menu, MSGSTRING("TRAINING_ReviewTalents"), 5);
        // The side is kept on the root: a pilot's is its mecha's.
        if (NUMFREETALENTS(PC) > 0 &&
            NATTVALUE(FINDROOT(PC), NAG_LOCATION, NAS_TEAM) != NAV_LANCEMATETEAM)
            ADDRPGMENUITEM(menu, MSGSTRING("TRAINING_NewTalent"), 4);
        if (any_statistic_improvable(PC))
            ADDRPGMENUITEM(menu, MSGSTRING("TRAINING_ImproveStat"), 3);
        ADDRPGMENUITEM(menu, MSGSTRING("Exit"), -1);
        if (CHEAT_PCVIEW_TRAINING_ADDMENUKEY) ALPHAKEYMENU(menu);
        // Zero means that no choice has been made yet, so the first menu opens at its default
        // place.
        if (CHEAT_PCVIEW_TRAINING_KEEPPOSITION && last_choice != 0) {
            if (last_choice > 0)
                SETITEMBYVALUE(menu, last_choice);
            else
                SETITEMBYPOSITION(menu, -last_choice);
            menu->TOPITEM = last_top;
        }
        PCACTIONRD_PC = PC;
        PCACTIONRD_GB = GB;
        PCACTIONRD_CAPTION.clear();
        if (TextFrontEnd* text = text_frontend()) {
            text->DISPLAYGEARINFO(PC, GB, Area(ZONE_INFO), false);
            CMESSAGE(free_xp_caption(PC), Area(ZONE_MENU1), ColourName::INFOHILIGHT);
        }
        n = SELECTMENU(menu, pc_redraw(CHARVIEWREDRAW));
        // Position and selection are read here because the menu is freed a few lines below.
        last_top = menu->TOPITEM;
        // A position is kept as a negative number, a chosen item as its value.
        last_choice = n > 0 ? n : -menu->SELECTITEM;
        DISPOSERPGMENU(menu);
        switch (n) {
        case 1:
            improve_skills(t);
            break;
        case 2:
            get_new_skill(t);
            break;
        case 3:
            improve_statistics(t);
            break;
        case 4:
            get_new_talent(t);
            break;
        case 5:
            review_talents(t);
            break;
        case 6:
            review_cyberware(t);
            break;
        default:
            break;
        }
    } while (n != -1 && is_live(PC));
}

} // namespace zk
