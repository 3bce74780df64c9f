// The shops that non-player characters keep: the shop's main menu, prices with the
// Shopping skill, the day's wares built reproducibly from the shopkeeper's seed and the
// game day, buying (with ammunition clips), selling single items, whole inventories and
// parked mecha, and the mecha counter. The repairs, reloads, cyberware and delivery the
// same menu offers are in shopservices.h.
#pragma once

#include "core/gears.h"
#include "frontend/menus.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int MAXSHOPITEMS = 21;
constexpr int NUM_STANDARD_SCHEMES = 5;
extern const char* const STANDARD_LOT_COLORS[NUM_STANDARD_SCHEMES + 1]; // [1..5]
constexpr int NAS_SHOPPING = 21;

// ---- Shop state read by the redraws (the graphical builds draw from it) ----
extern GEAR* SERV_CUSTOMER; // whose portrait and name stand on the customer side
extern GAMEBOARD* SERV_GB;  // the board drawn behind the shop
extern GEAR* SERV_PC;       // whose credits are shown
extern GEAR* SERV_NPC;      // the shopkeeper
extern GEAR* SERV_INFO;     // the gear (or first gear of a list or tree) described
extern RPGMENU* SERV_MENU;  // the menu whose highlighted value selects the described gear

// Sets the state for a screen: customer and credits PC, shopkeeper NPC.
void set_shop_state(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
// The shopkeeper's reply: kept for the redraw, written at once in the text builds.
void shop_reply(const std::string& text);
// The routine named in the debug flavour's tree-number checks; empty in the others,
// where the checks say nothing.
std::string debug_source(const char* routine);
// A screen message with a random digit 1..N appended to its label ("BUYREPLY3").
std::string random_line(const std::string& label, int n);

// ---- Redraws (graphical builds; nothing elsewhere) ----
void JUSTGBREDRAW();
void BASICSERVICEREDRAW();
void BROWSELISTREDRAW();
void BROWSETREEREDRAW();
void FOCUSONONEREDRAW();
// The redraw to pass to a shop menu: the routine in the graphical builds, none else.
Redraw shop_redraw(void (*routine)());
// Text builds: shows the described gear and the credits before a menu.
void show_described(GEAR* described);

// ---- Prices ----
int32_t SCALEPRICE(GEAR* PC, GEAR* NPC, int64_t PRICE);
int32_t PURCHASEPRICE(GEAR* PC, GEAR* NPC, GEAR* ITEM);
// What the shopkeeper pays for the part.
int32_t SELLINGPRICE(GEAR* PC, GEAR* NPC, GEAR* PART);
void SHOPPINGXP(GEAR* PC, GEAR* ITEM);
// The credits of a character (its pilot for a mecha).
int32_t CREDITS_OF(GEAR* PC);
void ADD_CREDITS(GEAR* PC, int64_t delta);

// ---- The shop ----
// The day's wares (a sibling list the caller owns); nil without a live shopkeeper.
GEAR* CREATEWARESLIST(GAMEBOARD* GB, GEAR* NPC, const std::string& STUFF);
std::string RANDOM_MECHA_COLORS();
void OPENSHOP(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, const std::string& STUFF);
void BROWSEWARES(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* WARES);
void PURCHASEGEAR(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* PART);
void BUYAMMOCLIPS(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* WEAPON);
// True when sold; the part is then removed from LLIST and freed (PART becomes nil).
bool SELLGEAR(GEAR*& LLIST, GEAR*& PART, GEAR* PC, GEAR* NPC, bool ALWAYSYES);
void SELLSTUFF(GAMEBOARD* GB, GEAR* PCINV, GEAR* PCCHAR, GEAR* NPC);
RPGMENU* CREATEMECHAMENU(GAMEBOARD* GB);
void BROWSEMECHA(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
void THISMECHAWASSELECTED(GAMEBOARD* GB, int32_t MEKNUM, GEAR* PC, GEAR* NPC);

// Module start-up ("services") and shut-down.
void services_init();
void services_fini();

} // namespace zk
