// The vocabulary of the gear rules: attribute groups and slots, their values, the
// specific kinds of every gear kind and the meaning of their statistics. Core
// constants (general kinds, materials, display slots) live in core/gears.h.
#pragma once

#include <cstdint>

namespace zk {

// ---- Characters ---------------------------------------------------------------------
constexpr int16_t STAT_REFLEXES = 1;
// Statistic numbers index a gear's STAT array directly, as in pilot->STAT[STAT_CHARM]. Other gear
// kinds reuse the same low numbers, so slot 2 is body for a character but accuracy for a weapon;
// check the kind before reading one.
constexpr int16_t STAT_BODY = 2;
constexpr int16_t STAT_SPEED = 3;
constexpr int16_t STAT_PERCEPTION = 4;
constexpr int16_t STAT_CRAFT = 5;
constexpr int16_t STAT_EGO = 6;
constexpr int16_t STAT_KNOWLEDGE = 7;
constexpr int16_t STAT_CHARM = 8;
// Equals the number of the last statistic, because they count from 1.
constexpr int16_t NUM_CHAR_STATS = 8;
constexpr int16_t NORMALMAXSTATVALUE = 14;
constexpr int16_t NAG_STATIMPROVEMENTLEVEL = 11;

// The slot is the skill number and the value is the rank. A rank of 0 or less counts as untrained.
constexpr int16_t NAG_SKILL = 1;
// Upper bound that SKILLVALUE and DOLESKILLEXPERIENCE check before they index SKILLMAN, so the
// table has to cover every number from 1 to 41.
constexpr int16_t NUMSKILL = 41;
// Negative, so it cannot be mistaken for a skill number, which starts at 1.
constexpr int16_t NAS_FREESKILLPOINTS = -1;
constexpr int16_t NAS_FREESTATPOINTS = -2;

constexpr int16_t NAG_CHARDESCRIPTION = 3;
// Plain facts use slots from 0 upwards and personality traits use negative ones, which lets both
// live in one group without clashing.
constexpr int16_t NAS_GENDER = 0;
constexpr int16_t NAV_MALE = 0;
constexpr int16_t NAV_FEMALE = 1;
constexpr int16_t NAV_NONBINARY = 2;
constexpr int16_t NAV_UNDEFINED = 3;
constexpr int16_t NAS_DAGE = 1;
constexpr int16_t NAS_CHARTYPE = 2;
constexpr int16_t NAV_CTPRIMARY = 0;
constexpr int16_t NAV_CTLANCEMATE = 1;
constexpr int16_t NAS_ROMANCETYPE = 3;
constexpr int16_t NAV_RT_NOONE = 0;
constexpr int16_t NAV_RT_MALE = 1;
constexpr int16_t NAV_RT_FEMALE = 2;
constexpr int16_t NAV_RT_ANYONE = 3;
constexpr int16_t NAS_SENTIENCE = 4;
constexpr int16_t NAV_ISCHARACTER = 0;
constexpr int16_t NAV_ISMONSTER = 1;
// Personality traits: slot -N for trait N, positive toward the first pole.
constexpr int16_t NAS_HEROIC = -1;
constexpr int16_t NAS_LAWFUL = -2;
constexpr int16_t NAS_SOCIABLE = -3;
constexpr int16_t NAS_EASYGOING = -4;
constexpr int16_t NAS_CHEERFUL = -5;
// LANCEMATEPOINTS adds a tenth of this value, dropping the fraction, before it divides the whole
// sum by 4.
constexpr int16_t NAS_RENOWNED = -6;
constexpr int16_t NAS_PRAGMATIC = -7;
// The trait slots run from -1 down to -7, so a loop over traits has to negate its counter.
constexpr int16_t NUM_PERSONALITY_TRAITS = 7;

constexpr int16_t NAG_EXPERIENCE = 4;
constexpr int16_t NAS_TOTALXP = 0;
constexpr int16_t NAS_SPENTXP = 1;
// The purse PITFIX pays from; it writes the balance back once, after both repairs, and never below
// zero.
constexpr int16_t NAS_CREDITS = 2;
constexpr int16_t NAS_FACXP = 3;
constexpr int16_t NAS_FACLEVEL = 4;
// Added to a skill number to get the slot that banks its training: skill 12 uses 112. The range
// 101 to 141 must stay clear of the other experience slots.
constexpr int16_t NAS_SKILL_XP_BASE = 100;

constexpr int16_t NAG_CONDITION = 9;
constexpr int16_t NAS_STAMINADOWN = 0;
constexpr int16_t NAS_MENTALDOWN = 1;
constexpr int16_t NAS_HUNGER = 2;
// Signed: with the rage talent, positive values raise skills 1 to 10 by one for each full 20, and
// values below -20 lower them by 2.
constexpr int16_t NAS_MORALEDAMAGE = 3;
constexpr int16_t NAS_OVERLOAD = 4;
constexpr int16_t NAS_CYBERTRAUMA = 5;

// One slot for each talent; HASTALENT treats any value other than zero as having it.
constexpr int16_t NAG_TALENT = 16;
constexpr int16_t NUMTALENT = 28;
constexpr int16_t NAS_STRENGTHOFFAITH = 1;
constexpr int16_t NAS_BODYBUILDER = 2;
constexpr int16_t NAS_SCIENTIFICMETHOD = 3;
constexpr int16_t NAS_PRESENCE = 4;
constexpr int16_t NAS_KUNGFU = 5;
constexpr int16_t NAS_HAPKIDO = 6;
constexpr int16_t NAS_ANATOMIST = 7;
constexpr int16_t NAS_HARDASNAILS = 8;
constexpr int16_t NAS_STUNTDRIVING = 9;
constexpr int16_t NAS_SAVANT = 10;
constexpr int16_t NAS_BISHOUNEN = 11;
constexpr int16_t NAS_DIPLOMATIC = 12;
constexpr int16_t NAS_BORNTOFLY = 13;
constexpr int16_t NAS_SUREFOOTED = 14;
constexpr int16_t NAS_ROADHOG = 15;
constexpr int16_t NAS_SCAVENGER = 16;
constexpr int16_t NAS_IDEALIST = 17;
constexpr int16_t NAS_BUSINESSSENSE = 18;
constexpr int16_t NAS_ANIMALTRAINER = 19;
// Makes HASSKILL true for every skill and removes the penalty of 2 for an untrained one.
constexpr int16_t NAS_JACKOFALL = 20;
constexpr int16_t NAS_COMBATMEDIC = 21;
constexpr int16_t NAS_RAGE = 22;
constexpr int16_t NAS_NINJITSU = 23;
constexpr int16_t NAS_HULLDOWN = 24;
constexpr int16_t NAS_GATECRASHER = 25;
constexpr int16_t NAS_EXTROPIAN = 26;
constexpr int16_t NAS_CYBERPSYCHO = 27;
constexpr int16_t NAS_SNIPER = 28;

// Skill numbers (NAG_SKILL slots) named by the rules.
constexpr int16_t NAS_AWARENESS = 11;
// REACTIONTIME turns this skill into a delay, so a higher value means a shorter time.
constexpr int16_t NAS_INITIATIVE = 12;
constexpr int16_t NAS_VITALITY = 13;
// REPAIRSKILLNEEDED returns this skill as a bare 15, and REPAIRSKILLINDEX lists it the same way,
// so renumbering it means changing those too.
constexpr int16_t NAS_MECHAREPAIR = 15;
constexpr int16_t NAS_ELECTRONICWARFARE = 17;
constexpr int16_t NAS_SPOTWEAKNESS = 18;
constexpr int16_t NAS_STEALTH = 25;
constexpr int16_t NAS_WEIGHTLIFTING = 33;
constexpr int16_t NAS_PERFORMANCE = 35;
constexpr int16_t NAS_RESISTANCE = 36;
constexpr int16_t NAS_INVESTIGATION = 37;
// LANCEMATEPOINTS reads the bare rank here, without the statistic that SKILLVALUE would mix in.
constexpr int16_t NAS_LEADERSHIP = 39;
constexpr int16_t NAS_PICKPOCKETS = 41;

constexpr int16_t MORALE_HPREGEN = 5;
constexpr int16_t MORALE_REPSMALL = 10;
constexpr int16_t MORALE_REPBIG = 30;
constexpr int16_t FOOD_MORALE_FACTOR = 15;
constexpr int16_t HUNGER_PENALTY_STARTS = 70;

// ---- Mecha (S = form) -------------------------------------------------------------------
constexpr int16_t GS_BATTROID = 0;
constexpr int16_t GS_ZOANOID = 1;
constexpr int16_t GS_GROUNDHUGGER = 2;
constexpr int16_t GS_ARACHNOID = 3;
constexpr int16_t GS_AEROFIGHTER = 4;
constexpr int16_t GS_ORNITHOID = 5;
constexpr int16_t GS_GERWALK = 6;
constexpr int16_t GS_HOVERFIGHTER = 7;
constexpr int16_t GS_GROUNDCAR = 8;
// Forms count from 0, so this is one past the last form and a valid form is below it.
constexpr int16_t NUMFORM = 9;

// ---- Modules -----------------------------------------------------------------------------
constexpr int16_t GS_BODY = 1;
constexpr int16_t GS_HEAD = 2;
constexpr int16_t GS_ARM = 3;
constexpr int16_t GS_LEG = 4;
constexpr int16_t GS_WING = 5;
constexpr int16_t GS_TAIL = 6;
constexpr int16_t GS_TURRET = 7;
constexpr int16_t GS_STORAGE = 8;
constexpr int16_t GS_CONVERSION = 9;
// Modules count from 1, so here the limit is itself a valid number, unlike NUMFORM.
constexpr int16_t NUMMODULE = 9;
constexpr int16_t STAT_ARMOR = 1;
constexpr int16_t STAT_RESIZABLE = 2;
constexpr int16_t STAT_INFOTIER = 3;
constexpr int16_t MHP_NOHP = 0;
constexpr int16_t MHP_EQUALSIZE = 1;
constexpr int16_t MHP_SIZEPLUSONE = 2;
constexpr int16_t MHP_SIZETIMESTWO = 3;
constexpr int16_t MHP_HALFSIZE = 4;
constexpr int16_t STORAGE_ARMOR_BONUS = 2;

// ---- Movement systems, support systems, holders --------------------------------------------
constexpr int16_t GS_WHEELS = 1;
constexpr int16_t GS_TRACKS = 2;
constexpr int16_t GS_HOVERJETS = 3;
constexpr int16_t GS_FLIGHTJETS = 4;
constexpr int16_t GS_OVERCHARGERS = 6;
// The highest number rather than a count of names: 5 has no name here, so a loop from 1 to 6
// passes through it.
constexpr int16_t NUMMOVESYS = 6;

constexpr int16_t GS_GYRO = 1;
constexpr int16_t GS_ENGINE = 2;
constexpr int16_t GS_CONVEQP = 3;
constexpr int16_t NUMSUPPORTTYPE = 3;
constexpr int16_t STAT_ENGINESUBTYPE = 2;
constexpr int16_t EST_HIGHOUTPUT = 1;

constexpr int16_t GS_HAND = 0;
constexpr int16_t GS_MOUNT = 1;

// ---- Weapons, ammunition, add-ons --------------------------------------------------------
constexpr int16_t GS_MELEE = 0;
constexpr int16_t GS_EMELEE = 1;
constexpr int16_t GS_BALLISTIC = 2;
constexpr int16_t GS_BEAMGUN = 3;
constexpr int16_t GS_MISSILE = 4;
constexpr int16_t GS_GRENADE = 5;
constexpr int16_t STAT_RANGE = 1;
constexpr int16_t STAT_ACCURACY = 2;
constexpr int16_t STAT_RECHARGE = 3;
constexpr int16_t STAT_BURSTVALUE = 4;
constexpr int16_t STAT_GRENADESKILL = 5;
constexpr int16_t STAT_AMMOPRESENT = 7;
// The highest statistic slot named for weapons, equal to the last character statistic; a STAT
// array has to reach index 8 for both.
constexpr int16_t STAT_MAGAZINE = 8;

// Slot numbers repeat between groups: slot 0 is spent ammunition here but structural damage in
// NAG_DAMAGE. A slot means something only together with its group.
constexpr int16_t NAG_WEAPONMODIFIER = -3;
constexpr int16_t NAS_AMMOSPENT = 0;
constexpr int16_t NAS_RECHARGE = 1;
constexpr int16_t NAS_SAFETYSWITCH = 2;

constexpr int16_t ARC_F90 = 0;
constexpr int16_t ARC_F180 = 1;
constexpr int16_t ARC_360 = 2;

constexpr int16_t GS_GENERAL_AO = 0;
constexpr int16_t GS_GUN_AO = 1;
constexpr int16_t GS_HEAVY_AO = 2;
constexpr int16_t GS_MELEE_AO = 3;

// Equals the last attribute number; raise it together with any attribute added at the end.
constexpr int16_t NUM_ATTACK_ATTRIBUTES = 22;
constexpr int16_t AA_SWARMATTACK = 1;
constexpr int16_t AA_BLASTATTACK = 2;
constexpr int16_t AA_LINEATTACK = 3;
constexpr int16_t AA_SCATTER = 4;
constexpr int16_t AA_EXTENDED = 5;
constexpr int16_t AA_HYPER = 6;
constexpr int16_t AA_ARMORPIERCING = 7;
constexpr int16_t AA_MYSTERY = 8;
constexpr int16_t AA_THROWN = 9;
constexpr int16_t AA_RETURNING = 10;
constexpr int16_t AA_ARMORIGNORE = 11;
constexpr int16_t AA_INTERCEPT = 12;
constexpr int16_t AA_OVERLOAD = 13;
constexpr int16_t AA_BRUTAL = 14;
constexpr int16_t AA_FLAIL = 15;
constexpr int16_t AA_ANTIAIR = 16;
constexpr int16_t AA_SMOKE = 17;
constexpr int16_t AA_GAS = 18;
constexpr int16_t AA_DRONE = 19;
constexpr int16_t AA_NOMETAL = 20;
constexpr int16_t AA_STRAIN = 21;
constexpr int16_t AA_COMPLEX = 22;
constexpr int16_t MAX_BLAST_RATING = 16;

// ---- Status effects ----------------------------------------------------------------------
constexpr int16_t NAG_STATUSEFFECT = 14;
// Only some of the numbers from 1 to 25 are named below, so a gap is no proof that a number is
// free.
constexpr int16_t NUM_STATUS_FX = 25;
constexpr int16_t NAS_STONED = 4;
constexpr int16_t NAS_HAYWIRE = 5;
constexpr int16_t NAS_DEPRESSION = 8;
constexpr int16_t NAS_REJECTION = 9;
constexpr int16_t NAS_ANEMIA = 11;
constexpr int16_t NAS_ANGER = 12;
constexpr int16_t NAS_RUST = 18;

// ---- Sensors, electronics, intrinsic abilities ---------------------------------------------
constexpr int16_t GS_MAINSENSOR = 1;
constexpr int16_t GS_TARCOM = 2;
constexpr int16_t GS_ECM = 3;
constexpr int16_t NUMSENSORTYPE = 3;
constexpr int16_t GS_PCS = 1;
constexpr int16_t NUMELECTRONICSTYPE = 1;

constexpr int16_t NAG_INTRINSIC = 18;
// Sizes INTRINSIC_VALUE, which has 8 entries with entry 0 unused. A new ability needs its value
// added there as well.
constexpr int16_t NUMINTRINSIC = 7;
constexpr int16_t NAS_MEMO = 1;
constexpr int16_t NAS_EMAIL = 2;
// These slots are not the PCC_ capability levels: news is 3 and phone 4 here, but PCC_NEWS is 5
// and PCC_PHONE is 3. Do not pass one where the other is expected.
constexpr int16_t NAS_NEWS = 3;
constexpr int16_t NAS_PHONE = 4;
constexpr int16_t NAS_ENVIROSEALED = 5;
constexpr int16_t NAS_INTEGRAL = 6;
constexpr int16_t NAS_PERSONADEX = 7;

// ---- Props and metaterrain -----------------------------------------------------------------
constexpr int16_t GS_METADOOR = 1;
constexpr int16_t GS_METACLOUD = 2;
constexpr int16_t GS_METACITY = 3;
constexpr int16_t GS_METATOWN = 4;
constexpr int16_t GS_METAVILLAGE = 5;
constexpr int16_t GS_METASTAIRSUP = 6;
constexpr int16_t GS_METASTAIRSDOWN = 7;
constexpr int16_t GS_METACAVE = 8;
constexpr int16_t GS_METATEMPLE = 9;
constexpr int16_t GS_METAELEVATOR = 10;
constexpr int16_t GS_METATRAPDOOR = 11;
constexpr int16_t GS_METARUBBLE = 12;
constexpr int16_t GS_METASIGN = 13;
constexpr int16_t GS_METAFIRE = 14;
// Sizes the metaterrain sprite and script tables at 15 entries, indexed by these kinds, so a new
// basic kind needs an entry in both.
constexpr int16_t NUMBASICMETATERRAIN = 14;
constexpr int16_t STAT_ALTITUDE = 1;
constexpr int16_t STAT_OBSCUREMENT = 2;
constexpr int16_t STAT_PASS = 3;
constexpr int16_t STAT_DESTINATION = 4;
constexpr int16_t STAT_METAVISIBILITY = 5;
constexpr int16_t STAT_LOCK = 6;
constexpr int16_t STAT_CLOUDDURATION = 7;

// ---- Usables, food, modifiers, shields -------------------------------------------------------
constexpr int16_t GS_INSTRUMENT = 1;
// Sizes USABLETYPENAME at two entries, so index 1 is the last valid one.
constexpr int16_t NUMUSABLETYPE = 1;
constexpr int16_t STAT_USEBONUS = 1;
constexpr int16_t STAT_USERANGE = 2;

constexpr int16_t STAT_MORALEBOOST = 1;
constexpr int16_t STAT_FOODEFFECTVALUE = 2;
constexpr int16_t STAT_FOODQUANTITY = 3;

constexpr int16_t GS_STATMODIFIER = 1;
constexpr int16_t GS_SKILLMODIFIER = 2;
constexpr int16_t STAT_SKILLTOMODIFY = 1;
constexpr int16_t STAT_SKILLMODBONUS = 2;

constexpr int16_t GS_PHYSICALSHIELD = 0;
constexpr int16_t GS_ENERGYSHIELD = 1;
// Shield types start at 0, so this is a count and the valid types are 0 and 1.
constexpr int16_t NUMSHIELDTYPE = 2;
constexpr int16_t STAT_SHIELDBONUS = 1;

// ---- Mass walk modes ---------------------------------------------------------------------
constexpr int GMMODE_ADDALL = 0;
constexpr int GMMODE_INTRINSIC = 1;
constexpr int GMMODE_EQUIPMENT = 2;

// ---- Damage state and movement (kept on the damaged gear and on the master) -----------------
constexpr int16_t NAG_DAMAGE = 12;
// Damage taken so far, not health left: 0 means fully repaired, and a badly failed PITFIX can
// raise it.
constexpr int16_t NAS_STRUCDAMAGE = 0;
// Kept apart from structural damage, so PITFIX rolls for it separately and prices it at a third of
// the points: 10 points cost 3.
constexpr int16_t NAS_ARMORDAMAGE = 1;
constexpr int16_t NAS_OUTOFACTION = 2;
constexpr int16_t NAS_RESURRECTIONS = 3;

constexpr int16_t MM_WALK = 1;
constexpr int16_t MM_ROLL = 2;
constexpr int16_t MM_SKIM = 3;
constexpr int16_t MM_FLY = 4;
constexpr int16_t NUMMOVEMODE = 4;

constexpr int16_t NAG_ACTION = -2;
constexpr int16_t NAS_MOVEMODE = 0;
constexpr int16_t NAS_MOVEACTION = 1;
constexpr int16_t NAS_MOVEETA = 2;
constexpr int16_t NAS_MOVESTART = 3;
constexpr int16_t NAS_CALLTIME = 4;
constexpr int16_t NAS_TIMELIMIT = 5;
constexpr int16_t NAS_JUMPRECHARGE = 6;
constexpr int16_t NAS_SPEEDOMETER = 7;
constexpr int16_t NAV_STOP = 0;
constexpr int16_t NAV_NORMSPEED = 1;
constexpr int16_t NAV_FULLSPEED = 2;
constexpr int16_t NAV_TURNLEFT = 3;
constexpr int16_t NAV_TURNRIGHT = 4;
constexpr int16_t NAV_REVERSE = 5;
constexpr int16_t NAV_HOVER = 6;
// Stops at NAV_REVERSE; NAV_HOVER is 6, so a loop up to this limit does not reach it.
constexpr int16_t NUMMOVEACTION = 5;

} // namespace zk
