/*
 * Turns a list of parts into a new robot gear, or into nothing when a statistic ends up too low to
 * rescue. USEROBOTICS sets the order: the parts are valued, the value buys statistics, and the
 * statistics decide between failure, a plain robot and a sentient one; body, skills, weapons and
 * extras follow. Builder carries the robot and the team's skill value through the helpers, while
 * the pilot's own skill is a budget that mounted weapons use up before extras are drawn. Mounted
 * weapons move from the ingredient list into the robot, and the rest of the list is freed at the
 * end.
 */
#include "world/robotics.h"

#include "core/errmsg.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/moveexec.h"
#include "world/storyhooks.h"
#include "world/teams.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zk {

namespace {

// Character data of the story layer that a sentient robot starts with.
constexpr int16_t PERSONAL_GROUP = 5;
constexpr int16_t CID_SLOT = 0;
constexpr int16_t REACTION_GROUP = 6;
constexpr int32_t SENTIENT_REACTION = 50;
// The colours of a robot on a screen with no colour sets of its own.
inline constexpr const char* TEXT_BUILD_COLORS = "80 80 85 170 155 230 6 42 120";
inline constexpr const char* DRONE_SPRITE = "monster_drone.png";
constexpr int16_t SKILL_ATHLETICS = 26;
constexpr int16_t SKILL_CONCENTRATION = 30;
constexpr int NAME_TRIES = 10000;
constexpr int SUFFIX_TRIES = 9999;

std::string letter() {
    // The index runs from 0 to NUMLETTER - 1, so NUMLETTER has to match the length of LETTERS.
    return std::string(1, LETTERS[Random(NUMLETTER)]);
}

std::string digit() {
    return BSTR(Random(10));
}

std::string JUSTNUM() {
    // The sum lies between 10 and 996, with middle values likelier because two rolls are added.
    return BSTR(Random(499) + Random(489) + 10);
}

// One or two letters with a digit before or after them, then at most one further character, so the
// result has 2 to 4 characters. Each later roll in the chain is made only when the earlier ones
// failed.
std::string ALPHANUM() {
    std::string s = letter();
    if (Random(2) == 1) s += letter();
    if (Random(2) == 1)
        s += digit();
    else
        s = digit() + s;
    if (Random(10) == 1)
        s += digit();
    else if (Random(9) == 1)
        s = digit() + s;
    else if (Random(8) == 1)
        s += letter();
    else if (Random(8) == 1)
        s = letter() + s;
    return s;
}

std::string RANDOMROBOTNAME() {
    std::string name;
    bool dup = true;
    for (int tries = 1; tries <= NAME_TRIES && dup; ++tries) {
        name = ALPHANUM();
        do {
            name += '-' + (Random(2) == 1 ? ALPHANUM() : JUSTNUM());
        } while (name.size() <= 10 && Random(2) != 1);
        dup = CHECK_DUPLICATENAMES(name);
    }
    if (dup) {
        // When all the random tries gave taken names, the numbers 2 to 10000 are hung on the last
        // candidate in turn. If those are taken too, the error is also shown to the player and the
        // duplicate name is still used.
        const std::string base = name;
        for (int tries = 2; tries <= SUFFIX_TRIES + 1 && dup; ++tries) {
            name = base + BSTR(tries);
            dup = CHECK_DUPLICATENAMES(name);
        }
        if (dup) {
            const std::string msg =
                "ERROR: RandomName( " + base + " ) could not generate a unique name.";
            ERRORMESSAGE_FORK(msg);
            DIALOGMSG(msg);
        } else {
            ERRORMESSAGE_FORK("ERROR: RandomName( " + base + " , " + name +
                              " ) generated a duplicate name.");
        }
    }
    SET_CHECK_DUPLICATENAMES(name);
    return name;
}

// Here v is the number of ranks already bought in this build, not the robot's statistic: the first
// ten cost 1 each, the eleventh (v = 10) costs 2 and the thirteenth costs 4.
int STATIMPROVEMENTCOST(int v) {
    return v < 10 ? 1 : v - 8;
}

// Spends the points on random statistics (Reflexes to Knowledge) kept below MAXSTAT;
// the points left.
int32_t ROBOTSTATS(GEAR* robot, int32_t pts, int maxstat) {
    int stemp[NUM_CHAR_STATS + 1] = {};
    int tries = 0;
    // A purchase needs just one point left, whatever its price, so pts can end below zero. Only
    // rolls that hit a full statistic count as tries; 100 of them in total end the loop, which is
    // what stops it when no statistic can rise further.
    while (pts > 0 && tries < 100) {
        const int s = Random(7) + 1;
        if (robot->STAT[s] + stemp[s] < maxstat) {
            pts -= STATIMPROVEMENTCOST(stemp[s]);
            ++stemp[s];
        } else {
            ++tries;
        }
    }
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        robot->STAT[s] = static_cast<int16_t>(std::clamp(robot->STAT[s] + stemp[s], -32768, 32767));
    return pts;
}

struct Builder {
    GEAR* robot;
    int skrk;

    GEAR* part(GEAR* in, int g, int s, int v) {
        GEAR* p = ADDGEAR(in->SUBCOM, in);
        p->G = static_cast<int16_t>(g);
        p->S = static_cast<int16_t>(s);
        p->V = static_cast<int16_t>(v);
        // The kind and size are set before this call so that INITGEAR works on the final values,
        // not on those of a blank gear.
        INITGEAR(p);
        return p;
    }
    void mount(GEAR* limb) {
        GEAR* m = part(limb, GG_HOLDER, GS_MOUNT, 1);
        SETSATT(m, "NAME <" + GEARNAME(limb) + " " + GEARNAME(m) + ">");
    }
    void INSTALLLIMB(int n, int size) {
        // Some legs are asked for at MASTERSIZE - 1, which can be 0, so the size is raised to at
        // least 1. The same number then serves as the armour value.
        size = std::max(size, 1);
        GEAR* m = part(robot, GG_MODULE, n, size);
        m->STAT[STAT_ARMOR] = static_cast<int16_t>(size);
        switch (n) {
        case GS_ARM:
            if (ROLLSTEP(skrk) > 5) part(m, GG_HOLDER, GS_HAND, 1);
            break;
        case GS_WING:
            part(m, GG_MOVESYS, GS_FLIGHTJETS, 2 * m->V);
            if (ROLLSTEP(skrk) > 16) mount(m);
            break;
        case GS_STORAGE:
            part(m, GG_MOVESYS, GS_TRACKS, m->V);
            break;
        case GS_BODY:
            break;
        default:
            if (ROLLSTEP(skrk) >= 12) mount(m);
            break;
        }
    }
    void limbs(int n, int kind, int size) {
        for (int i = 0; i < n; ++i)
            INSTALLLIMB(kind, size);
    }
};

int32_t build_points(GEAR* ingredients) {
    int64_t bp = 0;
    for (GEAR* g = ingredients; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        // Repair fuel counts with its whole V, other parts with a tenth of their value: fuel of V
        // 50 and a part worth 300 give 50 + 30 = 80 points. An empty list gives 0.
        bp += g->G == GG_REPAIRFUEL ? int64_t{g->V} : int64_t{GEARVALUE(g)} / 10;
        bp = std::clamp<int64_t>(bp, V_MIN, V_MAX);
    }
    return static_cast<int32_t>(bp);
}

// The robot's character body: a sentient one gets a person's, any other a frame.
void build_body(Builder& b, bool sentient) {
    GEAR* robot = b.robot;
    if (sentient) {
        EXPANDCHARACTER(robot);
        for (int s = 1; s <= 5; ++s)
            SETNATT(robot, NAG_SKILL, s, b.skrk / 2);
        return;
    }
    b.INSTALLLIMB(GS_BODY, MASTERSIZE(robot));
    if (ROLLSTEP(b.skrk) > 20) {
        b.limbs(2, GS_WING, MASTERSIZE(robot));
    } else if (ROLLSTEP(b.skrk) > 10) {
        // Three legs come up in 1 of 5 builds, two legs in 4 of 15 and four legs in the remaining
        // 8 of 15, because the second roll is made only when the first fails. Two legs are one
        // size larger than three or four.
        if (Random(5) == 1)
            b.limbs(3, GS_LEG, MASTERSIZE(robot) - 1);
        else if (Random(3) == 1)
            b.limbs(2, GS_LEG, MASTERSIZE(robot));
        else
            b.limbs(4, GS_LEG, MASTERSIZE(robot) - 1);
    } else {
        b.limbs(2, GS_STORAGE, MASTERSIZE(robot));
    }
    SETSATT(robot, std::string("SDL_SPRITE <") + DRONE_SPRITE + ">");
}

// Weapons the builder's skill can mount go into the robot; sensors, electronics and
// armour among the parts improve it.
void use_ingredients(Builder& b, GEAR*& ingredients, int16_t& baseskill) {
    int sensor = 0, electronic = 0, armor = 0;
    for (GEAR* g = ingredients; g;) {
        GEAR* next = g->NEXT;
        if (is_live(g)) {
            // Each live weapon draws a random part of the robot as its place, so the body has to
            // be built before this runs. A weapon whose V is not below the roll step stays in the
            // list and costs no skill; a mounted one uses up one point of baseskill.
            GEAR* into =
                g->G == GG_WEAPON && baseskill > 0 ? SELECTRANDOMGEAR(b.robot->SUBCOM) : nullptr;
            if (into && g->V < ROLLSTEP(b.skrk)) {
                DELINKGEAR(ingredients, g);
                INSERTSUBCOM(into, g);
                --baseskill;
            } else if (g->G == GG_SENSOR) {
                // Only the best part of each kind counts, not the sum: sensors of V 4 and 7 raise
                // perception by 7 / 2 = 3.
                sensor = std::max<int>(sensor, g->V);
            } else if (g->G == GG_ELECTRONICS) {
                electronic = std::max<int>(electronic, g->V);
            } else if (g->G == GG_EXARMOR) {
                armor = std::max<int>(armor, g->V);
            }
        }
        g = next;
    }
    b.robot->STAT[STAT_PERCEPTION] =
        static_cast<int16_t>(b.robot->STAT[STAT_PERCEPTION] + sensor / 2);
    b.robot->STAT[STAT_KNOWLEDGE] =
        static_cast<int16_t>(b.robot->STAT[STAT_KNOWLEDGE] + electronic / 2);
    ADDNATT(b.robot, NAG_SKILL, NAS_VITALITY, armor);
}

void add_extras(Builder& b, int baseskill) {
    // Each round gives one thing: a limb in 1 of 3 cases, otherwise a skill bonus in 1 of 5,
    // otherwise one point in a random statistic. These points, like those from sensors and
    // electronics, come after the skill limit was applied and may exceed it.
    for (int i = 0; i < baseskill; ++i) {
        if (Random(3) == 1) {
            int kind = GS_TURRET;
            if (Random(2) == 1)
                kind = GS_ARM;
            else if (Random(5) == 2)
                kind = GS_HEAD;
            else if (Random(5) == 2)
                kind = GS_TAIL;
            b.INSTALLLIMB(kind, MASTERSIZE(b.robot));
        } else if (Random(5) == 1) {
            ADDNATT(b.robot, NAG_SKILL, ROBOT_SKILL[Random(NUM_ROBOT_SKILL) + 1],
                    Random(baseskill) + 1);
        } else {
            const int s = Random(7) + 1;
            b.robot->STAT[s] = static_cast<int16_t>(b.robot->STAT[s] + 1);
        }
    }
}

GEAR* new_robot() {
    GEAR* robot = NEWGEAR(nullptr);
    robot->G = GG_CHARACTER;
    INITGEAR(robot);
    SETNATT(robot, NAG_GEAROPS, NAS_MATERIAL, NAV_METAL);
    SETSATT(robot, "TYPE <ROBOT>");
    SETSATT(robot, "JOB <ROBOT>");
    SETSATT(robot, "NAME <" + RANDOMROBOTNAME() + ">");
    SETNATT(robot, NAG_CHARDESCRIPTION, NAS_DAGE, -19);
    SETSATT(robot, "ROGUECHAR <R>");
    SETNATT(robot, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_UNDEFINED);
    SETNATT(robot, NAG_CHARDESCRIPTION, NAS_SENTIENCE, NAV_ISMONSTER);
    // Random colours come from the graphical screen's colour sets; other screens (and a
    // battle run with no screen) give every robot the same steel colours.
    if (GfxFrontEnd* gfx = gfx_frontend())
        SETSATT(robot, "SDL_COLORS <" + gfx->RANDOMCOLORSTRING(1) + " " +
                           gfx->RANDOMCOLORSTRING(4) + " " + gfx->RANDOMCOLORSTRING(6) + ">");
    else
        SETSATT(robot, std::string("SDL_COLORS <") + TEXT_BUILD_COLORS + ">");
    return robot;
}

} // namespace

GEAR* USEROBOTICS(GAMEBOARD* GB, GEAR* PC, GEAR* INGREDIENTS) {
    if (!is_live(PC)) return nullptr;
    // The strain and the drain check are the pilot's, whatever gear asked.
    GEAR* pilot = LOCATEPILOT(PC);
    if (!is_live(pilot)) return nullptr;
    // Taken before any strain is added, since CHECK_DRAINMAXHP needs the earlier maximum to
    // compare with at the end.
    const int32_t maxhp_before = GEAROPERATIONAL(pilot) ? GEARMAXDAMAGE(pilot) : 0;
    if (CURRENTMENTAL(pilot) < 1) {
        DISPOSEGEAR(INGREDIENTS);
        return nullptr;
    }
    // Two different skills are at work from here: skrk is the value for the whole player team,
    // baseskill below is the pilot's own.
    Builder b{new_robot(), TEAMSKILL(GB, NAV_DEFPLAYERTEAM, NAS_ROBOTICS)};
    GEAR* robot = b.robot;
    int16_t baseskill = static_cast<int16_t>(
        std::clamp<int32_t>(NATTVALUE(pilot, NAG_SKILL, NAS_ROBOTICS), -32768, 32767));
    ADDMENTALDOWN(pilot, 10);
    DOLESKILLEXPERIENCE(pilot, NAS_ROBOTICS, NUMSIBLINGGEARS(INGREDIENTS));
    DOLEEXPERIENCE(pilot, 5);

    // Valued before use_ingredients takes weapons out of the list, so a weapon counts here even if
    // it is later built in. 200 points of parts add 10 to the points for statistics.
    const int32_t bp = build_points(INGREDIENTS);
    ROBOTSTATS(robot, int32_t{ROLLSTEP(b.skrk)} + bp / 20, b.skrk - 2);

    bool viable = true, good = true;
    for (int t = 1; t <= 7; ++t) {
        int16_t& stat = robot->STAT[t];
        // The pilot's own skill caps the seven statistics: skill 4 allows 9, which rules out a
        // good robot, while skill 5 allows 11.
        const int limit = 2 * baseskill + 1;
        if (stat > limit) stat = static_cast<int16_t>(limit);
        if (stat < 1) {
            // A statistic below 1 is bought back for twice its distance from zero: -2 costs 4
            // mental points and 0 costs nothing, and either becomes 1 to 3. A failure does not end
            // the loop, so later statistics can still cost the pilot points.
            if (CURRENTMENTAL(pilot) >= std::abs(2 * stat)) {
                ADDMENTALDOWN(pilot, std::abs(stat) * 2);
                stat = static_cast<int16_t>(Random(3) + 1);
            } else {
                viable = false;
            }
        }
        if (stat < 10) good = false;
    }

    if (good) {
        // A good robot becomes sentient only from a roll step of 21, which gives charm 11; below
        // that it falls back to charm 1 and a plain frame.
        robot->STAT[STAT_CHARM] = static_cast<int16_t>(ROLLSTEP(b.skrk) - 10);
        if (robot->STAT[STAT_CHARM] > 10) {
            // Without the story layer the robot is aware but has no identifier.
            const auto& new_cid = story_hooks().NEWCID;
            const int32_t cid = new_cid ? new_cid(GB, GB ? FINDROOT(GB->SCENE) : nullptr) : 0;
            SETNATT(robot, PERSONAL_GROUP, CID_SLOT, cid);
            SETNATT(robot, NAG_CHARDESCRIPTION, NAS_GENDER, Random(3));
            SETNATT(robot, NAG_CHARDESCRIPTION, NAS_SENTIENCE, NAV_ISCHARACTER);
            if (cid != 0) ADDNATT(pilot, REACTION_GROUP, cid, SENTIENT_REACTION);
            DOLESKILLEXPERIENCE(pilot, NAS_ROBOTICS, 50);
            DOLEEXPERIENCE(pilot, 100);
        } else {
            robot->STAT[STAT_CHARM] = 1;
            good = false;
        }
    } else {
        robot->STAT[STAT_CHARM] = 1;
    }

    if (!viable) {
        // An unviable robot has a statistic below 1 and so was never good: no character identifier
        // has been spent on it. DISPOSEGEAR has to leave robot null here, because that pointer is
        // the return value.
        DISPOSEGEAR(robot);
    } else {
        build_body(b, good);
        for (int s = 6; s <= 10; ++s)
            SETNATT(robot, NAG_SKILL, s, b.skrk / 3 + 1);
        SETNATT(robot, NAG_SKILL, NAS_WEIGHTLIFTING, 10);
        SETNATT(robot, NAG_SKILL, SKILL_ATHLETICS, 5);
        SETNATT(robot, NAG_SKILL, SKILL_CONCENTRATION, 5);
        // Runs after build_body, which supplies the places for weapons, and lowers baseskill for
        // add_extras: with skill 9 and three weapons mounted, 6 / 2 = 3 extras follow.
        use_ingredients(b, INGREDIENTS, baseskill);
        add_extras(b, baseskill / 2);
        DOLESKILLEXPERIENCE(pilot, NAS_ROBOTICS, 10);
        DOLEEXPERIENCE(pilot, 50);
    }

    std::string msg;
    if (CHECK_DRAINMAXHP(GB, pilot, maxhp_before, msg)) DIALOGMSG(msg);
    WAITAMINUTE(GB, pilot, REACTIONTIME(pilot) * 10);
    DISPOSEGEAR(INGREDIENTS);
    return robot;
}

} // namespace zk
