/*
 * Derives a character's working values from its statistics and numeric attributes, turns its
 * condition and traits into text, and rolls random pilots and soldiers. The generators create a
 * bare gear, mark it as a character, spend statistic points, set skills and then draw a name from
 * the registry of used names. That registry is shared state in four pieces, an ordered list, an
 * index, a tail pointer and a count, which have to change together. Derived values are worked out
 * anew on each call from the attributes stored on the gear.
 */
#include "rules/characters.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"

#include <algorithm>
#include <unordered_set>

namespace zk {

using ruleutil::clamp16;
using ruleutil::upcase;

const char* const STATNAME[NUM_CHAR_STATS + 1] = {
    "", "Reflexes", "Body", "Speed", "Perception", "Craft", "Ego", "Knowledge", "Charm"};

// The position of a row is the skill's number, which is also the key of its rank under NAG_SKILL.
// Code uses such numbers directly, for example 26 for Athletics in CHARSTAMINA and 30 for
// Concentration in CHARMENTAL, so a row inserted in the middle would shift what they refer to.
const SKILLDESC SKILLMAN[NUMSKILL + 1] = {
    {"", 0, 0, 0},
    {"Mecha Gunnery", STAT_REFLEXES, MS_TARGETING, 0},
    {"Mecha Artillery", STAT_PERCEPTION, MS_TARGETING, 0},
    {"Mecha Weapons", STAT_REFLEXES, MS_MANEUVER, 0},
    {"Mecha Fighting", STAT_SPEED, MS_MANEUVER, 0},
    {"Mecha Piloting", STAT_REFLEXES, MS_MANEUVER, 0},
    {"Small Arms", STAT_REFLEXES, 0, 0},
    {"Heavy Weapons", STAT_PERCEPTION, 0, 0},
    {"Armed Combat", STAT_REFLEXES, 0, 0},
    {"Martial Arts", STAT_BODY, 0, 0},
    {"Dodge", STAT_SPEED, 0, 0},
    {"Awareness", STAT_PERCEPTION, MS_SENSOR, 0},
    {"Initiative", STAT_SPEED, 0, 0},
    {"Vitality", STAT_BODY, 0, 0},
    {"Survival", STAT_CRAFT, 0, USAGE_CLUE},
    {"Mecha Repair", STAT_CRAFT, 0, USAGE_REPAIR},
    {"Medicine", STAT_KNOWLEDGE, 0, USAGE_REPAIR},
    {"Electronic Warfare", STAT_CRAFT, 0, 0},
    {"Spot Weakness", STAT_CRAFT, MS_SENSOR, 0},
    {"Conversation", STAT_CHARM, 0, 0},
    {"First Aid", STAT_CRAFT, 0, USAGE_REPAIR},
    {"Shopping", STAT_CHARM, 0, 0},
    {"Bio Technology", STAT_KNOWLEDGE, 0, USAGE_REPAIR},
    {"General Repair", STAT_CRAFT, 0, USAGE_REPAIR},
    {"Cybertech", STAT_EGO, 0, 0},
    {"Stealth", STAT_SPEED, MS_MANEUVER, 0},
    {"Athletics", STAT_BODY, 0, 0},
    {"Flirtation", STAT_CHARM, 0, 0},
    {"Intimidation", STAT_EGO, 0, 0},
    {"Science", STAT_KNOWLEDGE, 0, USAGE_CLUE},
    {"Concentration", STAT_EGO, 0, 0},
    {"Mecha Engineering", STAT_KNOWLEDGE, 0, 0},
    {"Code Breaking", STAT_CRAFT, 0, USAGE_CLUE},
    {"Weight Lifting", STAT_BODY, 0, 0},
    {"Mysticism", STAT_EGO, 0, USAGE_CLUE},
    {"Performance", STAT_CHARM, 0, USAGE_PERFORMANCE},
    {"Resistance", STAT_EGO, 0, 0},
    {"Investigation", STAT_PERCEPTION, 0, USAGE_CLUE},
    {"Robotics", STAT_KNOWLEDGE, 0, USAGE_ROBOTICS},
    {"Leadership", STAT_CHARM, 0, 0},
    {"Dominate Animal", STAT_EGO, 0, USAGE_DOMINATEANIMAL},
    {"Pick Pockets", STAT_CRAFT, 0, USAGE_PICKPOCKETS},
};

// Each row pairs a requirement with the value it needs. Above 0 the first number is a skill, from
// -1 to -8 a statistic, and below that a personality trait after adding 8. So {-13, -25} asks for
// trait 5 at -25 or lower, and {0, 0} asks for nothing.
const int16_t TALENT_PREREQ[NUMTALENT + 1][2] = {
    {0, 0},  {34, 5},    {33, 5}, {29, 5},  {35, 5},  {9, 5},  {9, 5},     {16, 5},
    {36, 5}, {-3, 15},   {0, 0},  {-8, 15}, {-6, 15}, {5, 5},  {5, 5},     {5, 5},
    {15, 5}, {0, 0},     {21, 5}, {40, 5},  {-5, 15}, {20, 5}, {-13, -25}, {25, 5},
    {17, 5}, {-12, -25}, {24, 5}, {-2, 15}, {18, 5}};

// Indexed by the level to be reached, not the present one; SKILLADVCOST extends the last entry
// beyond level 15.
const int32_t CHART[16] = {0,    100,  100,  200,  300,  400,   500,   800,
                           1300, 2100, 3400, 5500, 8900, 14400, 23300, 37700};

// Skill numbers for a pilot's extra skill. They lie outside 1 to 5, which a pilot has already.
const int16_t PS[NUMNPCPILOTSPECIALTIES + 1] = {0, 10, 12, 17, 18, 25};

// Oldest name first; this order decides which name goes when the registry is full.
SATT* CHECK_DUPLICATENAMES_LIST = nullptr;

namespace {

const char* const GENDER_WORDS[4] = {"Male", "Female", "Nonbinary", "Undefined"};
const char* const TRAIT_POLES[NUM_PERSONALITY_TRAITS + 1][2] = {{"", ""},
                                                                {"Heroic", "Villainous"},
                                                                {"Lawful", "Chaotic"},
                                                                {"Sociable", "Shy"},
                                                                {"Easygoing", "Passionate"},
                                                                {"Cheerful", "Melancholy"},
                                                                {"Renowned", "Wangtta"},
                                                                {"Pragmatic", "Spiritual"}};

const char VOWELLIST[] = "AEIOUY";
const char CONSONANTLIST[] = "BCDFGHJKLMNPQRSTVWXYZ";
constexpr int NUMVOWELS = 6;
constexpr int NUMCONSONANTS = 21;
constexpr int NUMSYLLABLES = 120;
const char* const SYLLABLELIST[NUMSYLLABLES] = {
    "Jo",  "Sep",  "Hew",  "It",   "Seo",  "Eun", "Suk",  "Ki",  "Kang", "Cho", "Ai",  "Bo",
    "Ca",  "Des",  "El",   "Fas",  "Gun",  "Ho",  "Ia",   "Jes", "Kep",  "Lor", "Mo",  "Nor",
    "Ox",  "Pir",  "Qu",   "Ra",   "Sun",  "Ter", "Ub",   "Ba",  "Tyb",  "War", "Bac", "Yan",
    "Zee", "Es",   "Vis",  "Jang", "Vic",  "Tor", "Et",   "Te",  "Ni",   "Mo",  "Bil", "Con",
    "Ly",  "Dam",  "Cha",  "Ro",   "The",  "Bes", "Ne",   "Ko",  "Kun",  "Ran", "Ma",  "No",
    "Ten", "Do",   "To",   "Me",   "Ja",   "Son", "Love", "Joy", "Ken",  "Iki", "Han", "Lu",
    "Ke",  "Sky",  "Wal",  "Jen",  "Fer",  "Le",  "Ia",   "Chu", "Tek",  "Ubu", "Roi", "Har",
    "Old", "Pin",  "Ter",  "Red",  "Ex",   "Al",  "Alt",  "Rod", "Mia",  "How", "Phi", "Aft",
    "Aus", "Tin",  "Her",  "Ge",   "Hawk", "Eye", "Ger",  "Ru",  "Od",   "Jin", "Un",  "Hyo",
    "Leo", "Star", "Buck", "Ers",  "Rog",  "Eva", "Ova",  "Oni", "Ami",  "Ga",  "Cyn", "Mai"};

// Names already registered, for constant-time lookups beside the ordered list.
std::unordered_set<std::string>& name_index() {
    static std::unordered_set<std::string> index;
    return index;
}
// The last entry of the list, so that appending does not walk it.
SATT* registry_tail = nullptr;
size_t registry_size = 0;

// Needs a non-empty list. The index is cleared of the name first, because the entry about to be
// disposed holds the key.
void drop_oldest_name() {
    SATT* oldest = CHECK_DUPLICATENAMES_LIST;
    name_index().erase(oldest->INFO);
    CHECK_DUPLICATENAMES_LIST = oldest->NEXT;
    if (registry_tail == oldest) registry_tail = nullptr;
    // The purge disposes the whole chain by passing its head to the same call, so this entry is
    // cut off first to leave the other names alone.
    oldest->NEXT = nullptr;
    DISPOSESATT(oldest);
    --registry_size;
}

bool is_character(const GEAR* g) {
    return is_live(g) && g->G == GG_CHARACTER;
}

int32_t skill_rank(const GEAR* pc, int skill) {
    return NATTVALUE(pc, NAG_SKILL, skill);
}

std::string lower_case(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string capitalised(std::string s) {
    s = lower_case(s);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

char vowel() {
    return VOWELLIST[Random(NUMVOWELS)];
}
char consonant() {
    return CONSONANTLIST[Random(NUMCONSONANTS)];
}

// Each two-letter pattern has a chance of one in three, each three-letter pattern one in six.
// Braced lists are evaluated left to right, which fixes the order of the random draws.
std::string built_syllable() {
    std::string s;
    if (Random(3) == 0) {
        s = {consonant(), vowel()};
    } else if (Random(2) == 0) {
        s = {vowel(), consonant()};
    } else if (Random(2) == 0) {
        s = {consonant(), vowel(), consonant()};
    } else {
        s = {vowel(), consonant(), vowel()};
    }
    return capitalised(s);
}

std::string syllable() {
    if (Random(16) == 3) return std::string(1, vowel());
    if (Random(20) == 2) return built_syllable();
    return SYLLABLELIST[Random(NUMSYLLABLES)];
}

std::string candidate_name() {
    std::string name = syllable();
    if (Random(100) != 5) name += lower_case(syllable());
    // Short names are likelier to grow: with 2 letters, five of the eight rolls (3 to 7) add a
    // syllable, with 7 or more none does. When this roll fails, a 1 in 30 chance remains.
    if (Random(8) > static_cast<int>(name.size()))
        name += lower_case(syllable());
    else if (Random(30) == 1)
        name += lower_case(syllable());
    if (name.size() < 9 && Random(16) == 7) {
        name += ' ' + syllable();
        if (Random(3) != 1) name += lower_case(syllable());
    }
    if (Random(1000) == 123) name += std::string(" - ") + consonant();
    return name;
}

bool prerequisite_met(const GEAR* pc, int t) {
    const int a = TALENT_PREREQ[t][0];
    const int b = TALENT_PREREQ[t][1];
    if (a == 0 || b == 0) return true;
    if (a > 0) return skill_rank(pc, a) >= b;
    if (a >= -NUM_CHAR_STATS) return pc->STAT[-a] >= b;
    // Traits are stored under negative keys, so -13 + 8 reads trait 5 at key -5. The sign of the
    // required value sets the direction: at least 25 for 25, at most -25 for -25.
    const int32_t trait = NATTVALUE(pc, NAG_CHARDESCRIPTION, a + NUM_CHAR_STATS);
    return b > 0 ? trait >= b : trait <= b;
}

GEAR* random_character(int16_t statpoints, int16_t skillrank, int first_skill) {
    GEAR* pc = NEWGEAR(nullptr);
    if (!pc) return nullptr;
    INITCHAR(pc);
    // ROLLSTATS returns at once for a gear that is not a character, so the kind must be set before
    // points are spent.
    pc->G = GG_CHARACTER;
    ROLLSTATS(pc, statpoints);
    for (int s = first_skill; s < first_skill + 5; ++s)
        SETNATT(pc, NAG_SKILL, s, skillrank);
    return pc;
}

} // namespace

std::string GENDERNAME(int gender) {
    return gender >= 0 && gender <= 3 ? GENDER_WORDS[gender] : "";
}

std::string job_age_gender_text(const GEAR* npc) {
    if (!is_live(npc)) return "";
    const int32_t gender = NATTVALUE(npc, NAG_CHARDESCRIPTION, NAS_GENDER);
    const std::string word = gender == NAV_UNDEFINED ? "" : GENDERNAME(gender);
    const std::string job = GEARSATTVALUE(npc, "JOB");
    // Age is stored as a difference from 20, so 5 shows as 25.
    const std::string fill[3] = {BSTR(int64_t(NATTVALUE(npc, NAG_CHARDESCRIPTION, NAS_DAGE)) + 20),
                                 word.empty() ? "" : I18N_NAME("GenderName", word),
                                 job.empty() ? "" : I18N_NAME("Jobs", job)};
    // Every marker is filled, an empty word included, and the blank it leaves is dropped.
    const std::string form = I18N_MSGSTRING("JobAgeGenderDesc");
    // One pass replaces the markers, so inserted text is not searched for further markers. A space
    // of the form is dropped at the start or after another space: with a form like "#1 #2 #3", age
    // 25, no gender and job Pilot give "25 Pilot".
    std::string out;
    for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] == '#' && i + 1 < form.size() && form[i + 1] >= '1' && form[i + 1] <= '3') {
            out += fill[form[++i] - '1'];
        } else if (form[i] != ' ' || (!out.empty() && out.back() != ' ')) {
            out += form[i];
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<InjuryLine> injury_lines(GEAR* pc) {
    std::vector<InjuryLine> out;
    if (!is_live(pc)) return out;
    auto line = [&](const std::string& label, InjuryLine::Grade grade) {
        out.push_back({MSGSTRING(label), grade});
    };
    const bool sp = CHARCURRENTSTAMINA(pc) == 0, mp = CHARCURRENTMENTAL(pc) == 0;
    if (sp && mp)
        line("INFO_FullExhausted", InjuryLine::Bad);
    else if (sp || mp)
        line("INFO_PartExhausted", InjuryLine::Fair);
    // Counted from the point where penalties start: 1 to 16 above it is mild, 17 to 24 fair, 25 or
    // more bad.
    const int32_t hunger = NATTVALUE(pc, NAG_CONDITION, NAS_HUNGER) - HUNGER_PENALTY_STARTS;
    if (hunger > 24)
        line("INFO_ExtremeHunger", InjuryLine::Bad);
    else if (hunger > 16)
        line("INFO_Hunger", InjuryLine::Fair);
    else if (hunger > 0)
        line("INFO_MildHunger", InjuryLine::Mild);
    const int32_t morale = NATTVALUE(pc, NAG_CONDITION, NAS_MORALEDAMAGE);
    if (morale > 65)
        line("INFO_ExtremeMorale", InjuryLine::Bad);
    else if (morale > 40)
        line("INFO_Morale", InjuryLine::Fair);
    else if (morale > 20)
        line("INFO_MildMorale", InjuryLine::Mild);
    for (int t = 1; t <= NUM_STATUS_FX; ++t)
        if (NATTVALUE(pc, NAG_STATUSEFFECT, t) != 0) line("INFO_Status" + BSTR(t), InjuryLine::Bad);
    // The lambda takes itself as an argument because it cannot call itself by name. A removed part
    // is skipped with its components, and inventories are not visited.
    auto walk = [&](auto& self, GEAR* part) -> void {
        for (; part; part = part->NEXT) {
            if (!is_live(part)) continue;
            const int32_t md = GEARMAXDAMAGE(part), cd = GEARCURRENTDAMAGE(part);
            // PARTACTIVE also looks at the parents, so an undamaged part of a destroyed limb is
            // listed as disabled.
            const bool active = PARTACTIVE(part);
            if (!active || cd < md)
                out.push_back(
                    {GEARNAME(part) + MSGSTRING(active ? "INFO_IsHurt" : "INFO_IsDisabled"),
                     InjuryLine::Part, md, cd});
            self(self, part->SUBCOM);
        }
    };
    walk(walk, pc->SUBCOM);
    return out;
}

std::string PTRAITNAME(int trait, bool positive) {
    if (trait < 1 || trait > NUM_PERSONALITY_TRAITS) return "";
    return TRAIT_POLES[trait][positive ? 0 : 1];
}

std::string STAT_NAME(int stat) {
    return stat >= 1 && stat <= NUM_CHAR_STATS ? STATNAME[stat] : "";
}

const SKILLDESC* skill_desc(int skill) {
    return skill >= 1 && skill <= NUMSKILL ? &SKILLMAN[skill] : nullptr;
}

void INITCHAR(GEAR* PART) {
    if (!is_live(PART)) return;
    PART->SCALE = 0;
    SETNATT(PART, NAG_GEAROPS, NAS_MATERIAL, NAV_MEAT);
}

// Body comes from the caller, not from PC: CBOD 10 with Vitality 3 gives 15 / 2 = 7, plus 3, so
// 10.
int16_t CHARBASEDAMAGE(const GEAR* PC, int16_t CBOD) {
    if (!is_character(PC)) return 0;
    return clamp16((CBOD + 5) / 2 + int64_t{skill_rank(PC, NAS_VITALITY)});
}

// Body 10, Ego 12 and Athletics 2 give 27 / 2 = 13, plus 3 * 2, so 19.
int16_t CHARSTAMINA(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    return clamp16((PC->STAT[STAT_BODY] + PC->STAT[STAT_EGO] + 5) / 2 +
                   3 * int64_t{skill_rank(PC, 26)});
}

int16_t CHARMENTAL(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    return clamp16((PC->STAT[STAT_KNOWLEDGE] + PC->STAT[STAT_EGO] + 5) / 2 +
                   3 * int64_t{skill_rank(PC, 30)});
}

// What is stored is the total spent, not what is left, so a higher statistic or skill shows up
// here at once. The result stops at 0 even if more was spent than the maximum.
int16_t CHARCURRENTSTAMINA(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    return clamp16(std::max<int64_t>(
        0, CHARSTAMINA(PC) - int64_t{NATTVALUE(PC, NAG_CONDITION, NAS_STAMINADOWN)}));
}

int16_t CHARCURRENTMENTAL(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    return clamp16(std::max<int64_t>(0, CHARMENTAL(PC) -
                                            int64_t{NATTVALUE(PC, NAG_CONDITION, NAS_MENTALDOWN)}));
}

bool ISLEGALCHARSUB(const GEAR* SPC, const GEAR* PART) {
    if (!is_live(SPC) || !is_live(PART)) return false;
    if (PART->G == GG_MODULE) return true;
    return PART->G == GG_MODIFIER && ASTRINGHASBSTRING(GEARSATTVALUE(PART, "TYPE"), "CHARA");
}

int16_t NUMBEROFSKILLS(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    int16_t n = 0;
    for (int s = 1; s <= NUMSKILL; ++s)
        if (skill_rank(PC, s) > 0) ++n;
    return n;
}

// Multiplying before dividing loses only one fraction: Knowledge 12 gives 72 / 5 = 14, plus 5, so
// 19 slots, or 24 with NAS_SAVANT.
int16_t NUMBEROFSKILLSLOTS(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    int64_t n = PC->STAT[STAT_KNOWLEDGE] * 6 / 5 + 5;
    if (NATTVALUE(PC, NAG_TALENT, NAS_SAVANT) != 0) n += 5;
    return clamp16(n);
}

// The result is a percentage for SKILLADVCOST. It is 0 while N fits the slots, 5 for one skill too
// many, 15 for two, and 10 more for each further one.
int16_t TOOMANYSKILLSPENALTY(const GEAR* PC, int16_t N) {
    if (!is_character(PC)) return 0;
    return clamp16(std::max<int64_t>(0, (int64_t{N} - NUMBEROFSKILLSLOTS(PC)) * 10 - 5));
}

int32_t SKILLADVCOST(const GEAR* PC, int16_t CURRENTLEVEL) {
    const int64_t L = std::max<int64_t>(1, int64_t{CURRENTLEVEL} + 1);
    // Beyond the table the price grows with the square of the distance: level 16 costs 37700 * 2 =
    // 75400, level 17 costs 37700 * 5 = 188500. The 64-bit type holds large prices until the final
    // clamp.
    int64_t cost = L <= 15 ? CHART[L] : CHART[15] * ((L - 15) * (L - 15) + 1);
    if (is_character(PC)) {
        // Based on the skills already known; with two too many, a price of 100 becomes 115.
        const int64_t p = TOOMANYSKILLSPENALTY(PC, NUMBEROFSKILLS(PC));
        if (p > 0) cost = cost * (100 + p) / 100;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(cost, SAC_MIN, SAC_MAX));
}

// Whether the character still has a talent to spend is not tested here; NUMFREETALENTS answers
// that.
bool CANLEARNTALENT(const GEAR* PC, int T) {
    if (!is_live(PC) || T < 1 || T > NUMTALENT) return false;
    if (NATTVALUE(PC, NAG_TALENT, T) != 0) return false;
    return prerequisite_met(PC, T);
}

// The experience limits are strict: 10000 points still give one talent, 10001 give two. Talents
// held are then subtracted, so the result is negative when there are more of them than experience
// grants.
int16_t NUMFREETALENTS(const GEAR* PC) {
    if (!is_character(PC)) return 0;
    const int32_t xp = NATTVALUE(PC, NAG_EXPERIENCE, NAS_TOTALXP);
    int n = xp > 100000 ? 5 : xp > 60000 ? 4 : xp > 30000 ? 3 : xp > 10000 ? 2 : 1;
    for (const NATT* a = PC->NA; a; a = a->NEXT)
        if (a->G == NAG_TALENT) --n;
    return clamp16(n);
}

// Checks neither the prerequisite nor an earlier learning. The bonus is written into the statistic
// on each call, so a talent must be applied only once.
void APPLYTALENT(GEAR* PC, int T) {
    if (!is_character(PC) || T < 1 || T > NUMTALENT) return;
    SETNATT(PC, NAG_TALENT, T, 1);
    switch (T) {
    case NAS_STRENGTHOFFAITH:
        PC->STAT[STAT_EGO] += 2;
        break;
    case NAS_BODYBUILDER:
        PC->STAT[STAT_BODY] += 2;
        break;
    case NAS_SCIENTIFICMETHOD:
        PC->STAT[STAT_KNOWLEDGE] += 2;
        break;
    case NAS_PRESENCE:
        PC->STAT[STAT_CHARM] += 2;
        break;
    case NAS_IDEALIST:
        APPLYIDEALISM(PC);
        break;
    default:
        break;
    }
}

void APPLYIDEALISM(GEAR* PC) {
    if (!is_character(PC)) return;
    int order[NUM_CHAR_STATS + 1];
    for (int i = 1; i <= NUM_CHAR_STATS; ++i)
        order[i] = i;
    // Swapping keeps each statistic number in the array exactly once, so the first three entries
    // are three different statistics.
    for (int i = 1; i <= NUM_CHAR_STATS; ++i)
        std::swap(order[i], order[Random(NUM_CHAR_STATS) + 1]);
    for (int i = 1; i <= 3; ++i)
        PC->STAT[order[i]] += 1;
}

// The sign of LEVEL picks the pole, its size the wording: 1 to 24 Slightly, 25 to 49 the plain
// form, 50 to 74 Very, 75 and up Extremely. Trait 1 at -60 becomes Villainous in the Very form.
std::string PERSONALITYTRAITDESC(int TRAIT, int16_t LEVEL, bool I18N) {
    if (LEVEL == 0 || TRAIT < 1 || TRAIT > NUM_PERSONALITY_TRAITS) return "";
    const std::string pole = I18N_NAME("PTraitName", PTRAITNAME(TRAIT, LEVEL > 0), I18N);
    const int level = std::abs(int{LEVEL});
    const char* key = level < 25    ? "Slightly"
                      : level > 74  ? "Extremely"
                      : level >= 50 ? "Very"
                                    : "";
    return REPLACEHASH(I18N_MSGSTRING("PersonalityTraitDesc", key, I18N), pole);
}

// Joins untranslated keywords with spaces. The age words follow the stored difference from 20, so
// old begins at 40. Statistics come last and are the first to be lost when the text is cut at 255
// characters.
std::string NPCTRAITDESC(const GEAR* NPC) {
    if (!is_character(NPC)) return "";
    std::string d = "GENDER:" + GENDERNAME(NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_GENDER));
    const int32_t age = NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_DAGE);
    if (age < 0) d += " young";
    if (age >= 20) d += " old";
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
        const int32_t v = NATTVALUE(NPC, NAG_CHARDESCRIPTION, -t);
        if (v >= 10) d += ' ' + PTRAITNAME(t, true);
        if (v <= -10) d += ' ' + PTRAITNAME(t, false);
    }
    d += ' ' + GEARSATTVALUE(NPC, "JOB");
    if (!GEARSATTVALUE(NPC, "MECHA").empty()) d += " HASMECHA";
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        if (NPC->STAT[s] > 13) d += std::string(" ") + STATNAME[s];
    return d.substr(0, 255);
}

// Adds to what the statistics already hold, without resetting them. With eight points or more,
// each statistic gets one before the rest are spread at random.
void ROLLSTATS(GEAR* PC, int16_t PTS) {
    if (!is_character(PC)) return;
    int add[NUM_CHAR_STATS + 1] = {};
    int pts = PTS;
    if (pts >= NUM_CHAR_STATS) {
        for (int s = 1; s <= NUM_CHAR_STATS; ++s)
            add[s] = 1;
        pts -= NUM_CHAR_STATS;
    }
    while (pts > 0) {
        const int t = Random(NUM_CHAR_STATS) + 1;
        // Below the normal maximum a raise costs one point. From there on, half of the tries raise
        // the statistic for two points and the other half roll again, so pts may end at -1, which
        // also ends the loop.
        if (PC->STAT[t] + add[t] < NORMALMAXSTATVALUE) {
            ++add[t];
            --pts;
        } else if (Random(2) == 1) {
            ++add[t];
            pts -= 2;
        }
    }
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        PC->STAT[s] = clamp16(PC->STAT[s] + add[s]);
}

GEAR* RANDOMPILOT(int16_t STATPOINTS, int16_t SKILLRANK) {
    GEAR* pc = random_character(STATPOINTS, SKILLRANK, 1);
    if (!pc) return nullptr;
    SETNATT(pc, NAG_SKILL, PS[Random(NUMNPCPILOTSPECIALTIES) + 1], SKILLRANK);
    SETSATT(pc, "Name <" + RANDOMNAME() + ">");
    return pc;
}

GEAR* RANDOMSOLDIER(int16_t STATPOINTS, int16_t SKILLRANK) {
    GEAR* pc = random_character(STATPOINTS, SKILLRANK, 6);
    if (!pc) return nullptr;
    SETSATT(pc, "Name <" + RANDOMNAME() + ">");
    return pc;
}

// Tries up to 10001 random names, then numbers the last one from 2 to 10000. If those are taken
// too, it reports the failure and returns the duplicate, so callers cannot rely on a unique name.
std::string RANDOMNAME() {
    std::string name;
    for (int attempt = 1; attempt <= 10001; ++attempt) {
        name = candidate_name();
        if (!CHECK_DUPLICATENAMES(name)) break;
    }
    if (CHECK_DUPLICATENAMES(name)) {
        const std::string base = name;
        bool found = false;
        for (int n = 2; n <= 10000 && !found; ++n) {
            if (!CHECK_DUPLICATENAMES(base + BSTR(n))) {
                name = base + BSTR(n);
                found = true;
            }
        }
        if (found) {
            if (is_debug_build())
                ERRORMESSAGE_FORK("ERROR: RandomName( " + base + " , " + name +
                                  " ) generated a duplicate name.");
        } else {
            const std::string msg =
                "ERROR: RandomName( " + base + " ) could not generate a unique name.";
            DIALOGMSG(msg);
            if (is_debug_build()) ERRORMESSAGE_FORK(msg);
        }
    }
    SET_CHECK_DUPLICATENAMES(name);
    return name;
}

bool CHECK_DUPLICATENAMES(const std::string& NAME) {
    return name_index().count(upcase(NAME)) > 0;
}

// A name already present keeps its old place, so registering it again does not make it younger.
void SET_CHECK_DUPLICATENAMES(const std::string& NAME) {
    const std::string up = upcase(NAME);
    if (!name_index().insert(up).second) return;
    if (!CHECK_DUPLICATENAMES_LIST) {
        registry_tail = STORESATT(CHECK_DUPLICATENAMES_LIST, up);
    } else {
        if (!registry_tail) registry_tail = LASTSATT(CHECK_DUPLICATENAMES_LIST);
        registry_tail = STORESATT(registry_tail, up);
    }
    // The new name is appended before the oldest goes, so name 4097 pushes out the first, which
    // may then be generated again.
    if (++registry_size > MAX_REGISTERED_NAMES) drop_oldest_name();
}

void REMOVE_CHECK_DUPLICATENAMES(const std::string& NAME) {
    const std::string up = upcase(NAME);
    if (name_index().erase(up) == 0) return;
    SATT* previous = nullptr;
    // link points at the pointer leading to the current entry, so the head and an inner entry are
    // unlinked by the same assignment. previous serves only to move the tail back; it is null when
    // the sole entry goes.
    for (SATT** link = &CHECK_DUPLICATENAMES_LIST; *link; previous = *link, link = &(*link)->NEXT) {
        if ((*link)->INFO != up) continue;
        SATT* node = *link;
        if (node == registry_tail) registry_tail = previous;
        *link = node->NEXT;
        node->NEXT = nullptr;
        DISPOSESATT(node);
        --registry_size;
        return;
    }
}

// Tail, count and index are reset with the list: an old tail would point at a disposed entry, and
// an old index would report names that are gone.
void PURGE_CHECK_DUPLICATENAMES() {
    DISPOSESATT(CHECK_DUPLICATENAMES_LIST);
    registry_tail = nullptr;
    registry_size = 0;
    name_index().clear();
}

void zkchars_init() {
    ATTACH_SMARTPOINTER("Check_DuplicateNames_List: SAttPtr", &CHECK_DUPLICATENAMES_LIST);
}

void zkchars_fini() {
    PURGE_CHECK_DUPLICATENAMES();
}

} // namespace zk
