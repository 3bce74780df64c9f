// The Brask headquarters: the unit's roster of characters and hangar of mecha, its
// purse, buying and selling, hiring saved characters, pilot assignment, repairs and
// the way into battle.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"

#include <cstdint>
#include <functional>

namespace zk {

struct CAMPAIGN;
struct GAMEBOARD;
struct RPGMENU;

// Operations of the world and of other screens that the headquarters and its battles
// use. Each is installed by the module that provides it; while one is absent, the
// action that needs it is refused with a message and nothing changes.
struct BraskServices {
    // The first mecha of the list bound to the pilot, nil when none.
    std::function<GEAR*(GEAR* list, GEAR* pilot)> FINDPILOTSMECHA;
    // Binds the pilot to the mecha, releasing any other mecha of the list bound to it.
    std::function<void(GEAR* list, GEAR* pilot, GEAR* mecha)> ASSOCIATEPILOTMEK;
    // Takes the first character out of the mecha; nil when none.
    std::function<GEAR*(GEAR* mecha)> EXTRACTPILOT;
    // A new board for the scene (the caller owns both).
    std::function<GAMEBOARD*(GEAR* scene)> RANDOMMAP;
    // Boards the pilot into the mecha and puts both on the board for the team.
    std::function<void(GAMEBOARD* gb, GEAR* mecha, GEAR* pilot, int team)> DEPLOYMEK;
    // The candidate designs worth at most the value (the caller frees the list).
    std::function<SATT*(int32_t value)> GENERATEMECHALIST;
    // Buys designs of the list worth the value and deploys them as team 2.
    std::function<void(GAMEBOARD* gb, SATT* list, int32_t value)> SELECTENEMYFORCES;
    // Plays the battle on the campaign's board: 1 won, -1 lost, 0 otherwise.
    std::function<int(CAMPAIGN* camp)> COMBATMAIN;
    // The random-map recipe list (its "NAME" lines name the map types).
    std::function<SATT*()> STANDARD_PARAM_LIST;

    // Screens of other modes. list is the unit's gears joined into one list.
    std::function<void(GEAR*& list, GEAR* pc, GEAR* master)> REALBACKPACK;
    std::function<void(GEAR* mecha)> RENAME_MECHA;
    std::function<void(GEAR*& list, GEAR* pc, GEAR* mecha)> MECHAPARTEDITOR;
    std::function<void(GEAR* mecha, const Redraw& redraw)> SELECTCOLORS;
    std::function<void(GEAR* pc)> DOTRAINING;
    // Moves the highlighted gear within its list; true when the order changed.
    std::function<bool(Zone zone, GEAR* part)> SWAPMENU;
};

BraskServices& brask_services();

// ---- Headquarters ----------------------------------------------------------------------
// Runs the headquarters of the campaign's unit until "Exit", which saves the unit.
// The campaign stays the caller's.
void HQMAIN(CAMPAIGN* CAMP);

// The unit's character bound to the mecha, nil when none; a binding to a character
// that left the unit is cleared.
GEAR* FINDMECHASPILOT(GEAR* UNIT, GEAR* MEK);

RPGMENU* CREATEHQPILOTMENU(GEAR* UNIT);
RPGMENU* CREATEHQMECHAMENU(GEAR* UNIT);
void UPDATEHQDISPLAY(GEAR* UNIT);
void REDRAWHQDISPLAY(GEAR* UNIT);
void HQDISPLAYREDRAW();
void FHQREDRAW();

// Prices of a gear of that value after the unit's Shopping skill (at least 1).
int32_t purchase_price(int64_t value, int shopping);
int32_t sale_price(int64_t value, int percent_intact, bool destroyed, int shopping);
void PURCHASEGEAR(GEAR* UNIT, GEAR* ITEM);
void SELLGEAR(GEAR* UNIT, GEAR* ITEM);

int16_t RECURSEFIX(GEAR* UNIT, GEAR* PART);
void FIXENTIREUNIT(GEAR* UNIT);
void FIXSINGLEGEAR(GEAR* UNIT, GEAR* MEK);

void ADDPILOTTOUNIT(GEAR* UNIT);
GEAR* SELECTONEGEAR(GEAR* LIST);
void BUYMECHSFORUNIT(GEAR* UNIT);
void EXAMINEUNITMECHA(GEAR* UNIT);
void EXAMINEUNITPILOTS(GEAR* UNIT);
// Puts every gear of the list back into the unit: characters as components, the
// rest as inventory; the list ends empty.
void DETACHMEKCHAR(GEAR* UNIT, GEAR*& LIST);

// Module start-up ("braskhq"): clears the redraw state.
void braskhq_init();

} // namespace zk
