#include "game/charview.h"

#include "core/ascii.h"
#include "core/config.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/charcreate.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "world/moveexec.h"

#include <string>

namespace zk {

namespace {

bool text_build() {
    return text_frontend() != nullptr;
}

std::string named(const std::string& label, const std::string& name) {
    return REPLACEHASH(MSGSTRING(label), name);
}

std::string control_name(uint8_t method) {
    return CONTROLTYPENAME[method > 1 ? 1 : method];
}

std::string burst_name(uint8_t bv) {
    return bv >= 1 && bv <= 4 ? BVTYPENAME[bv] : std::string();
}

// The line a text answer leaves behind: the text builds have no redraw routine and
// repaint the combat screen instead.
void after_text_entry(GAMEBOARD* gb) {
    if (text_build() && gb) GFCOMBATDISPLAY(gb);
}

} // namespace

void SETPLAYOPTIONS(GAMEBOARD* GB, GEAR* PC) {
    const auto msg = [](const char* key) { return I18N_MSGSTRING("SetPlayOptions", key); };
    int32_t last = 1;
    int32_t n;
    do {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                      Area(text_build() ? ZONE_MENU2 : ZONE_CENTERMENU));
        ADDRPGMENUITEM(menu, msg("Mecha Control") + control_name(CONTROLMETHOD), 1);
        ADDRPGMENUITEM(menu, msg("Chara Control") + control_name(CHARACTERMETHOD), 5);
        ADDRPGMENUITEM(menu, msg("Explore Control") + control_name(WORLDMAPMETHOD), 6);
        ADDRPGMENUITEM(menu, msg("Ballistic Wpn BV") + burst_name(DEFBALLISTICBV), 2);
        ADDRPGMENUITEM(menu, msg("Energy Wpn BV") + burst_name(DEFBEAMGUNBV), 3);
        ADDRPGMENUITEM(menu, msg("Missile BV") + burst_name(DEFMISSILEBV), 4);
        if (text_build()) {
            // The cell screens have no transparency, mini-map or names over heads.
            ADDRPGMENUITEM(
                menu, msg(ACCESSIBILITY_ON ? "Disable Accessibility+" : "Enable Accessibility+"),
                10);
        } else {
            ADDRPGMENUITEM(
                menu, msg(USE_ALPHA_BLENDING ? "Enable Transparency" : "Disable Transparency"), 7);
            ADDRPGMENUITEM(menu, msg(DISPLAY_MINI_MAP ? "Enable Mini-Map" : "Disable Mini-Map"), 8);
            ADDRPGMENUITEM(
                menu, msg(NAMES_ABOVE_HEADS ? "Enable Name Display" : "Disable Name Display"), 9);
        }
        ADDRPGMENUITEM(menu, msg("Exit"), -1);
        SETITEMBYVALUE(menu, last);
        if (text_build()) CMESSAGE(msg("prefrences"), Area(ZONE_MENU1), ColourName::NEUTRALGREY);
        n = SELECTMENU(menu, pc_redraw(CENTERMENUREDRAW));
        DISPOSERPGMENU(menu);
        if (n != -1) last = n;
        // A new input style applies from the gear's next call, one second on.
        const auto switch_method = [&](uint8_t& method) {
            method = method == 0 ? 1 : 0;
            WAITAMINUTE(GB, PC, 1);
        };
        switch (n) {
        case 1:
            switch_method(CONTROLMETHOD);
            break;
        case 5:
            switch_method(CHARACTERMETHOD);
            break;
        case 6:
            switch_method(WORLDMAPMETHOD);
            break;
        case 2:
            DEFBALLISTICBV = DEFBALLISTICBV == 1 ? 4 : 1;
            break;
        case 3:
            DEFBEAMGUNBV = DEFBEAMGUNBV == 1 ? 4 : 1;
            break;
        case 4:
            DEFMISSILEBV = DEFMISSILEBV >= 4 ? 1 : DEFMISSILEBV + 1;
            break;
        case 7:
            USE_ALPHA_BLENDING = !USE_ALPHA_BLENDING;
            break;
        case 8:
            DISPLAY_MINI_MAP = !DISPLAY_MINI_MAP;
            break;
        case 9:
            NAMES_ABOVE_HEADS = !NAMES_ABOVE_HEADS;
            break;
        case 10:
            ACCESSIBILITY_ON = !ACCESSIBILITY_ON;
            break;
        default:
            break;
        }
    } while (n != -1);
}

void FHQ_RENAME(GAMEBOARD* GB, GEAR* NPC) {
    if (!is_live(NPC)) return;
    const std::string old = GEARSATTVALUE(NPC, "name_rename");
    std::string prompt = named("FHQ_Rename_Prompt", GEARNAME(NPC));
    std::string initial = GEARNAME(NPC);
    for (;;) {
        bool cancelled = false;
        const std::string answer = clean_name(
            GETSTRINGFROMUSER(prompt, pc_redraw(PCACTIONREDRAW_WO_FLIP), initial, &cancelled));
        after_text_entry(GB);
        if (cancelled) return;
        if (answer.empty() || equal_nocase(answer, GEARSATTVALUE(NPC, "name"))) {
            if (!old.empty()) REMOVE_CHECK_DUPLICATENAMES(old);
            SETSATT(NPC, "name_rename <>");
            return;
        }
        if (equal_nocase(answer, old)) return;
        if (CHECK_DUPLICATENAMES(answer)) {
            prompt = named("FHQ_Rename_Prompt_Retry", GEARNAME(NPC));
            initial = answer;
            continue;
        }
        if (!old.empty()) REMOVE_CHECK_DUPLICATENAMES(old);
        SET_CHECK_DUPLICATENAMES(answer);
        SETSATT(NPC, "name_rename <" + answer + ">");
        return;
    }
}

void FHQ_REDESIG(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK)) return;
    bool cancelled = false;
    const std::string answer = clean_name(
        GETSTRINGFROMUSER(named("FHQ_Redesig_Prompt", GEARDESIG(MEK)),
                          pc_redraw(PCACTIONREDRAW_WO_FLIP), GEARDESIG(MEK), &cancelled));
    after_text_entry(GB);
    if (!cancelled) SETSATT(MEK, "desig_redesig <" + answer + ">");
}

void BROWSEPERSONALHISTORY(GAMEBOARD* GB, GEAR* PC) {
    if (!GB) return;
    GEAR* adventure = FINDROOT(GB->SCENE);
    if (!adventure) return;
    SATT* lines = nullptr;
    for (SATT* s = adventure->SA; s; s = s->NEXT)
        if (s->INFO.size() >= 7 && equal_nocase(s->INFO.substr(0, 7), "HISTORY"))
            STORESATT(lines, RETRIEVEASTRING(s->INFO));
    if (!lines) return;
    PCACTIONRD_GB = GB;
    MORETEXT(lines, 1, pc_redraw(PCACTIONREDRAW_WO_FLIP));
    DISPOSESATT(lines);
    if (TextFrontEnd* text = text_frontend())
        if (is_live(PC)) text->DISPLAYGEARINFO(PC, GB, Area(ZONE_INFO), false);
}

} // namespace zk
