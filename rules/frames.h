// The frame kinds that make up a mecha's body: the mecha itself, its modules,
// movement systems, support systems, cockpits and holders (hands and mounts).
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

struct MODULEDESC {
    const char* name;
    int16_t MHP;
};
struct MOVESYSDESC {
    const char* name;
    int16_t DMG;
    int16_t COST;
};

extern const char* const FORMNAME[NUMFORM];
extern const int16_t FORMMVBONUS[NUMFORM];
extern const int16_t FORMTRBONUS[NUMFORM];
extern const bool FORMXMODULE[NUMFORM][NUMMODULE + 1]; // column 0 unused
extern const MODULEDESC CMODULE[NUMMODULE + 1];        // entry 0 unused
extern const MOVESYSDESC MOVESYSMAN[NUMMOVESYS + 1];   // entry 0 unused
extern const char* const SUPNAME[NUMSUPPORTTYPE + 1];  // entry 0 unused

// Checked lookups of the form and module tables: an index outside the table gives
// the neutral answer (empty name, bonus 0, not usable).
std::string form_name(int form);
int16_t form_mv_bonus(int form);
int16_t form_tr_bonus(int form);
bool form_uses_module(int form, int module_kind);
std::string module_kind_name(int module_kind);

// Mecha.
void INITMECHA(GEAR* MECHA);
std::string MECHANAME(const GEAR* PART);
std::string MECHATRAITDESC(const GEAR* MECHA);
void CHECKMECHARANGE(GEAR* MECHA);
bool ISLEGALMECHASUBCOM(const GEAR* MECHA, const GEAR* PART);

// Modules.
int16_t LOOKUPMODULECODE(const std::string& NAME);
void INITMODULE(GEAR* MODULE);
std::string MODULENAME(const GEAR* PART);
int16_t MODULEBASEDAMAGE(const GEAR* PART);
int16_t MODULEBASEMASS(const GEAR* PART);
int16_t MODULECOMPLEXITY(const GEAR* PART);
void CHECKMODULERANGE(GEAR* PART);
bool ISLEGALMODULESUB(const GEAR* MODULE, const GEAR* PART);
bool ISLEGALMODULEINV(const GEAR* MODULE, const GEAR* ITEM);

// Movement systems.
std::string MOVESYSNAME(const GEAR* PART);
int16_t MOVESYSBASEDAMAGE(const GEAR* PART);
int16_t MOVESYSBASEMASS(const GEAR* PART);
int32_t MOVESYSVALUE(const GEAR* PART);
void CHECKMOVERRANGE(GEAR* PART);

// Support systems.
std::string SUPPORTNAME(const GEAR* PART);
int16_t SUPPORTBASEDAMAGE(const GEAR* PART);
int16_t SUPPORTBASEMASS(const GEAR* PART);
int32_t SUPPORTVALUE(const GEAR* PART);
void CHECKSUPPORTRANGE(GEAR* PART);

// Cockpits.
int16_t COCKPITBASEMASS(const GEAR* PART);
void CHECKCPITRANGE(GEAR* PART);
bool ISLEGALCPITSUB(const GEAR* COCKPIT, const GEAR* PART);

// Holders.
std::string HOLDERNAME(const GEAR* PART);
void CHECKHOLDERRANGE(GEAR* PART);
bool ISLEGALHOLDERINV(const GEAR* HOLDER, const GEAR* ITEM);

} // namespace zk
