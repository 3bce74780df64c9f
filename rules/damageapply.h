// Damage applied to a gear tree: hits rolled and spread over the parts, armour passed
// on the way, damage beyond a part carried into the body, concussion, ejection and
// death of pilots, exploding ammunition, the triggers scripts wait for, and a report
// of it all for the attack code to announce.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct GAMEBOARD;

constexpr int EJECTDAMAGE = 10;
constexpr int MISSILECONCUSSION = 3;
constexpr int MELEECONCUSSION = 3;
constexpr int MODULECONCUSSION = 7;
constexpr int DAMAGEPILOTCHANCE = 75;
constexpr int DAMAGEINVENTORYCHANCE = 25;

// What the last DAMAGEGEAR destroyed, blew up and wants to sound, in the order it
// happened (the scalars of the report are declared with the damage state).
extern SATT* DESTROYED_PARTS_LIST;
extern SATT* EXPLODING_PARTS_LIST;
extern SATT* SOUNDEFFECT_LIST;

// What damage needs of the world layer above: the trigger queue and the sound labels.
// The world installs these at start-up; until then nothing is queued and every sound
// label is empty.
struct DamageWorldHooks {
    std::function<void(GAMEBOARD*, const std::string&)> set_trigger;
    std::function<std::string(const std::string&, const GEAR*)> sound_label;
};
void install_damage_world_hooks(DamageWorldHooks hooks);

// GB is only used to queue triggers and may be nil.
int32_t DAMAGEGEAR(GAMEBOARD* GB, GEAR* PART, GEAR* WEAPON, int DMG, int MOS, int N,
                   const std::string& ATAT);
bool CHECK_DRAINMAXHP(GAMEBOARD* GB, GEAR* MEK, int32_t MAXHP_BEFORE, std::string& MSG);
bool TAKEDAMAGE(GAMEBOARD* GB, GEAR* PART, int32_t DMG, bool FORCE);

void action_init();
void action_fini();

} // namespace zk
