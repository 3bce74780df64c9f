// The character gear kind: statistics, skills, talents, description words, random
// names with the registry of names in use, and the costs of advancement.
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct SKILLDESC {
    const char* NAME;
    int16_t STAT;
    int16_t MEKSYS;
    int16_t USAGE;
};

constexpr int16_t MS_MANEUVER = 1;
constexpr int16_t MS_TARGETING = 2;
constexpr int16_t MS_SENSOR = 3;
constexpr int16_t USAGE_REPAIR = 1;
constexpr int16_t USAGE_CLUE = 2;
constexpr int16_t USAGE_PERFORMANCE = 3;
constexpr int16_t USAGE_ROBOTICS = 4;
constexpr int16_t USAGE_DOMINATEANIMAL = 5;
constexpr int16_t USAGE_PICKPOCKETS = 6;
constexpr int16_t NUMNPCPILOTSPECIALTIES = 5;
constexpr int32_t SAC_MAX = 2147483647;
constexpr int32_t SAC_MIN = -2147483647 - 1;

// Tables indexed from 1 as the rules number them; entry 0 is a neutral filler.
extern const char* const STATNAME[NUM_CHAR_STATS + 1];
extern const SKILLDESC SKILLMAN[NUMSKILL + 1];
extern const int16_t TALENT_PREREQ[NUMTALENT + 1][2];
extern const int32_t CHART[16];
extern const int16_t PS[NUMNPCPILOTSPECIALTIES + 1];

// Checked lookups: an index from a gear outside the table gives the neutral result.
std::string GENDERNAME(int gender);               // "" outside 0..3
std::string PTRAITNAME(int trait, bool positive); // "" outside 1..7
std::string STAT_NAME(int stat);                  // "" outside 1..8
const SKILLDESC* skill_desc(int skill);           // nullptr outside 1..41

// The one line of age, gender and job that both front ends show of a character
// (JOBAGEGENDERDESC); empty for a nil or removed gear.
std::string job_age_gender_text(const GEAR* npc);

// One line of a character's injury list, as both front ends show it: exhaustion,
// hunger, morale, status effects (screen messages, in that order), then every damaged
// or disabled part depth first, each followed by its own injured components.
struct InjuryLine {
    enum Grade { Bad, Fair, Mild, Part };
    std::string text;
    Grade grade = Bad;
    int32_t max_damage = 0, damage = 0; // of a part, for its status colour
};
std::vector<InjuryLine> injury_lines(GEAR* pc);

// Kind hooks and derived values; 0 or nothing for a nil, removed or other gear.
void INITCHAR(GEAR* PART);
int16_t CHARBASEDAMAGE(const GEAR* PC, int16_t CBOD);
int16_t CHARSTAMINA(const GEAR* PC);
int16_t CHARMENTAL(const GEAR* PC);
int16_t CHARCURRENTSTAMINA(const GEAR* PC);
int16_t CHARCURRENTMENTAL(const GEAR* PC);
bool ISLEGALCHARSUB(const GEAR* SPC, const GEAR* PART);

int16_t NUMBEROFSKILLS(const GEAR* PC);
int16_t NUMBEROFSKILLSLOTS(const GEAR* PC);
int16_t TOOMANYSKILLSPENALTY(const GEAR* PC, int16_t N);
int32_t SKILLADVCOST(const GEAR* PC, int16_t CURRENTLEVEL);
bool CANLEARNTALENT(const GEAR* PC, int T);
int16_t NUMFREETALENTS(const GEAR* PC);
void APPLYTALENT(GEAR* PC, int T);
void APPLYIDEALISM(GEAR* PC);

std::string PERSONALITYTRAITDESC(int TRAIT, int16_t LEVEL, bool I18N);
std::string NPCTRAITDESC(const GEAR* NPC);

void ROLLSTATS(GEAR* PC, int16_t PTS);
GEAR* RANDOMPILOT(int16_t STATPOINTS, int16_t SKILLRANK);
GEAR* RANDOMSOLDIER(int16_t STATPOINTS, int16_t SKILLRANK);
std::string RANDOMNAME();

// The registry of names in use (upper-cased).
bool CHECK_DUPLICATENAMES(const std::string& NAME);
void SET_CHECK_DUPLICATENAMES(const std::string& NAME);
void REMOVE_CHECK_DUPLICATENAMES(const std::string& NAME);
void PURGE_CHECK_DUPLICATENAMES();
extern SATT* CHECK_DUPLICATENAMES_LIST;
// Every generated pilot of every battle enters the used-names registry, so it keeps only
// the most recent names: the oldest goes first, and a long session does not grow it for
// ever.
constexpr size_t MAX_REGISTERED_NAMES = 4096;

// Module start-up ("zkchars") and finalization.
void zkchars_init();
void zkchars_fini();

} // namespace zk
