// The prototype lists loaded at start-up (archetypes, wandering monsters, standard
// equipment, standard items) and the loaders that give copies of designs.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <string>

namespace zk {

extern GEAR* ARCHETYPES_LIST;
extern GEAR* WMONLIST;
extern GEAR* STANDARD_EQUIPMENT_LIST;
extern GEAR* STC_ITEM_LIST;

constexpr const char* ENEMY_SYMBOL = "UCF";
constexpr const char* MYSTERY_SYMBOL = "RUFANI";
constexpr const char* BADTHING_SYMBOL = "RUFISXL";
constexpr int NUM_ENEMY_TYPES = 2;
constexpr int NUM_MYSTERY_TYPES = 5;
constexpr int NUM_BADTHING_TYPES = 6;

// DNAME is a folder with its trailing "/" or a ";"-separated list of folders.
// File names and patterns are bare names: one holding "/", "\" or "..", or an
// absolute one, is refused with a logged line and gives nil.
GEAR* LOADFILE(const std::string& FNAME, const std::string& DNAME);
GEAR* LOADGEARPATTERN(const std::string& FNAME, const std::string& DNAME);
GEAR* LOADGEARPATTERNRNDX(const std::string& FNAME, const std::string& DNAME);
GEAR* LOADSINGLEMECHA(const std::string& FNAME, const std::string& DNAME);
GEAR* LOADSINGLEMECHARNDX(const std::string& FNAME, const std::string& DNAME);
GEAR* AGGREGATEPATTERN(const std::string& FNAME, const std::string& DNAME);
GEAR* LOADNAMEDGEAR(const std::string& FNAME, const std::string& GNAME);
GEAR* LOADXRANPLOT(const std::string& FNAME, const std::string& DNAME, int ENEMY, int MYSTERY,
                   int BADTHING);

GEAR* LOADNEWNPC_WITHOUTERRORCHECK(const std::string& NPCNAME);
GEAR* LOADNEWNPC(const std::string& NPCNAME);
GEAR* LOADNEWMONSTER_WITHOUTERRORCHECK(const std::string& MONSTERNAME);
GEAR* LOADNEWMONSTER(const std::string& MONSTERNAME);
GEAR* LOADNEWSTC_WITHOUTERRORCHECK(const std::string& DESIG);
GEAR* LOADNEWSTC(const std::string& DESIG);

// Reads the design file at a path of the data tree (no search); nil when it cannot be
// opened or holds no gears, and nil when it is cut short or holds a line that cannot be
// read, which is reported with the file and line through the alerting routine.
GEAR* read_design_file(const std::string& path);

void INDIVIDUALIZENPC(GEAR* NPC);
void SELECTCOMBATEQUIPMENT(GEAR* NPC, GEAR* EQUIPLIST, int32_t EPV);

void LOADARCHETYPES();

// Module start and end of the reader and the lists (module name "zkparser").
void zkparser_init();
void zkparser_fini();

} // namespace zk
