// The gear core of the rules: one rule table row per general kind, reached by kind
// number, and on top of it the master lookups, damage and armour scaling, names and
// the disallow tags. Every question about a kind goes through here.
#pragma once

#include "core/designfile.h" // ISMASTERGEAR and FINDMASTER, shared with the design reader
#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

// What the rules know of one general kind. A null entry means the kind has no such
// rule: no name of its own, no damage points, nothing legal, no initialiser.
struct GearKindRules {
    const char* module;                                // the kind's rule module
    std::string (*generic_name)(const GEAR*);          // name when the gear has none
    int16_t (*unscaled_damage)(const GEAR*);           // -1: none of its own
    int64_t (*base_mass)(const GEAR*);                 // before adjustments
    int64_t (*base_value)(const GEAR*);                // before adjustments
    void (*range_check)(GEAR*);                        // clamps fields to legal ranges
    bool (*legal_subcom)(const GEAR*, const GEAR*);    // may (part, item) be a component
    bool (*legal_inventory)(const GEAR*, const GEAR*); // the kind's own inventory rule
    bool master_inventory;                             // inventory follows the master rule
    void (*init)(GEAR*);                               // defaults of a new gear
};

// The row of general kind G; the neutral "no rule" row for any other number.
const GearKindRules& gear_kind_rules(int G);

constexpr const char* TAG_DISALLOWSELLING = "DisallowSelling";
constexpr const char* TAG_DISALLOWDROPPING = "DisallowDropping";
constexpr const char* TAG_DISALLOWTRANSFERING = "DisallowTransfering";

bool DISALLOWSELLING(const GEAR* PART);
bool DISALLOWDROPPING(const GEAR* PART);
bool DISALLOWTRANSFERING(const GEAR* PART);

void INITGEAR(GEAR* PART);
GEAR* FINDMODULE(GEAR* PART);
int16_t MASTERSIZE(GEAR* PART);
int16_t MODIFIERSSKILLBONUS(const GEAR* PART, int SKILL);
int16_t CHARASKILLRANK(const GEAR* PC, int SKILL);
bool INGOODMODULE(GEAR* PART);

int16_t SCALEDP(int16_t DP, int16_t SCALE, int MATERIAL);
int16_t UNSCALEDMAXDAMAGE(const GEAR* PART);
int16_t GEARMAXDAMAGE(const GEAR* PART);
int16_t GEARMAXARMOR(GEAR* PART);

std::string GENERICNAME(const GEAR* PART);
std::string GEARNAME(const GEAR* PART, bool DEBUGMODE = false);
std::string GEARDESIG(const GEAR* PART, bool DEBUGMODE = false);
std::string FULLGEARNAME(const GEAR* PART, bool DEBUGMODE = false);
std::string FORMATDESCSTRING(const GEAR* PART);
// The one-byte map glyph of a gear for the text screens: the first byte of its name
// when that is a whole character, else the first byte of its raw NAME; 0 for none.
char INITIALGEARNAME(const GEAR* PART);

} // namespace zk
