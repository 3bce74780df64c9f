// The character creator: a new player character built step by step (mode, gender,
// age, family history, statistics, job, skills, romance, personality, portrait,
// name). The steps are public so that each can be driven on its own.
#pragma once

#include "core/gears.h"
// Before SKILLDESC (N) below, which hides the skill table's record type of that name.
#include "rules/characters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

constexpr int MODE_EASY = 0;
constexpr int MODE_REGULAR = 1;
constexpr int16_t RC_STAT_POINTS = 100;
constexpr int16_t RC_SKILL_POINTS = 50;
constexpr int32_t RC_STARTING_CASH = 35000;
constexpr int16_t BASESTATPTS = 80;
constexpr int16_t MAXSTARTINGSKILL = 5;
constexpr int32_t PARENTAL_XP = 210;
constexpr int32_t ABSENT_PARENT_XP = 140;
constexpr int NUMBEGINNERSKILLS = 13;
constexpr int16_t POINTSFORLEVEL[MAXSTARTINGSKILL + 1] = {0, 1, 2, 4, 7, 11};
constexpr int16_t BEGINNERSKILLS[NUMBEGINNERSKILLS] = {11, 12, 13, 14, 15, 18, 20,
                                                       21, 23, 25, 26, 30, 33};
inline constexpr const char* RC_DEFAULT_PORTRAIT = "SDL_PORTRAIT <por_x_silhouette.png>";
// Added points of one statistic beyond which each point costs double.
constexpr int16_t RC_STAT_CHEAP_LIMIT = 14;

// The character being built (watched: cleared when the gear is freed) and the texts
// of the creation screen.
extern GEAR* RCPC;
extern std::string RCPROMPTMESSAGE;
extern std::string RCDESCMESSAGE;
extern std::string RCCAPTION;
extern std::string RCHINTMESSAGE;
extern int RC_NUMPICKEDSKILLS;

// A new character, or nil when the player cancels the mode, the gender or the name.
GEAR* CHARACTERCREATOR();

// A name typed by the player without the brackets and line breaks that would end its
// attribute early, without surrounding blanks, and short enough to name a save file
// (clean_save_name).
std::string clean_name(const std::string& raw);
// The translated names of a skill (1..41) and a statistic (1..8); empty outside.
std::string skill_name(int skill);
std::string stat_name(int stat);
// "[" + governing statistic + "] " + the skill's help text; empty outside 1..41.
std::string SKILLDESC(int N);

// Redraws of the creation screen (graphical builds).
void RANDCHARREDRAW();
void SKILLSREDRAW();

// ---- The steps -------------------------------------------------------------------------
// One line of the jobs file: its name, the numbers it lists, and those of them that
// are skill numbers (1..41).
struct RcJob {
    std::string name;
    std::vector<int> numbers;
    std::vector<int> skills;
};
RcJob parse_job_line(const std::string& line);
// 100000 - 20000 per skill for a job of fewer than five skills, else 0.
int32_t job_cash_bonus(const RcJob& job);
// "name: Skill+1, Skill+1, +$bonus".
std::string job_description(const RcJob& job);

// The parents' biography and experience; the jobs list is the jobs file.
void GENERATEFAMILYHISTORY(GEAR* pc, int mode, SATT* jobs);
// Spends the points on the statistics through their menu.
void ALLOCATESTATPOINTS(GEAR* pc, int16_t points);
// Lets the player pick a job (a random one on cancel) and applies it; cash grows by
// the job's bonus.
void SELECTJOB(GEAR* pc, SATT* jobs, int32_t& cash);
void apply_job(GEAR* pc, const RcJob& job, int32_t& cash);
void ALLOCATESKILLPOINTS(GEAR* pc, int16_t points);
void RANDOMSKILLPOINTS(GEAR* pc, int16_t points);
void SELECTROMANCE(GEAR* pc);
void SELECTTRAITS(GEAR* pc);
void SELECTPORTRAIT(GEAR* pc);

// Module start-up ("randchar"): registers the watched reference.
void randchar_init();

} // namespace zk
