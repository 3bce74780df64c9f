/*
 * Turns an attack into damage on a tree of gears. DAMAGEGEAR clears the DAMAGE_ report and the
 * three lists, then sends each rolled hit to real_damage, which lets armour reduce it and either
 * leaves it on the part or passes it to working components. Structural damage lands through
 * apply_damage and TAKEDAMAGE, which also find out whether something stopped working and start
 * ejections, ammunition explosions and triggers. Concussion follows the hits, and damage beyond
 * what parts could hold gathers in DAMAGE_OVERKILL and strikes the mecha's body last. A caller
 * must read the report and lists before the next DAMAGEGEAR call wipes them.
 */
#include "rules/damageapply.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/hooktables.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zk {

// DAMAGEGEAR empties these at its start, but TAKEDAMAGE also appends to two of them when called on
// its own, so names can gather between attacks.
SATT* DESTROYED_PARTS_LIST = nullptr;
SATT* EXPLODING_PARTS_LIST = nullptr;
SATT* SOUNDEFFECT_LIST = nullptr;

namespace {

DamageWorldHooks g_hooks;
const bool g_hooks_registered = register_hooks<DamageWorldHooks>(
    "DamageWorldHooks", []() -> const DamageWorldHooks& { return g_hooks; },
    {ZK_HOOK(DamageWorldHooks, set_trigger), ZK_HOOK(DamageWorldHooks, sound_label)});

constexpr int16_t NAG_EPISODEDATA_ = -4; // the board's per-gear data (UID in slot 0)
constexpr int16_t NAG_LOCATION_ = -1;    // the board position group (team in slot 4)
constexpr int16_t NAS_TEAM_ = 4;
constexpr int SKILL_DODGE = 10;
constexpr int16_t NAG_PERSONAL_ = 5; // characters' personal data (the ID in slot 0)

// Without a board or an installed hook the trigger is dropped silently, so damage can be applied
// with neither.
void trigger(GAMEBOARD* GB, const std::string& name) {
    if (GB && g_hooks.set_trigger) g_hooks.set_trigger(GB, name);
}

std::string sound_label(const char* type, const GEAR* part) {
    return g_hooks.sound_label ? g_hooks.sound_label(type, part) : std::string();
}

bool live(const GEAR* g) {
    return is_live(g);
}

// Sums are made in 64 bits and brought into V_MIN to V_MAX here, so large hits saturate rather
// than wrap.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, V_MIN, V_MAX));
}

bool in_storage(GEAR* part) {
    GEAR* m = FINDMODULE(part);
    return m && m->S == GS_STORAGE;
}

// The gears of a list as they are now; a walk over it checks that each is still where
// it was, since damage may move pilots out of the tree.
std::vector<GEAR*> snapshot(GEAR* chain) {
    std::vector<GEAR*> out;
    for (GEAR* g = chain; g; g = g->NEXT)
        out.push_back(g);
    return out;
}

void apply_damage(GAMEBOARD* GB, GEAR* PART, int32_t DMG);
int32_t real_damage(GAMEBOARD* GB, GEAR* PART, int32_t DMG, int MOS, int SCALE,
                    const std::string& ATAT);

// DMG and MOS are references: each layer of armour takes its share and hands the rest to the next.
// External armour in the part's inventory is met before the part's own, but a master gear's
// inventory is not searched, since what it holds there is not looked on as worn over it.
void staged_penetration(GEAR* PART, int32_t& DMG, int& MOS, int SCALE, const std::string& ATAT) {
    if (!live(PART)) return;
    if (!ISMASTERGEAR(PART))
        for (GEAR* a : snapshot(PART->INVCOM))
            if (live(a) && a->G == GG_EXARMOR && a->PARENT == PART)
                staged_penetration(a, DMG, MOS, SCALE, ATAT);
    GEAR* master = FINDMASTER(PART);
    if (!master) return;
    int64_t A = 0;
    if (GEARMAXARMOR(PART) > 0) {
        const bool rust = HASSTATUS(master, NAS_RUST);
        // Stopping power is read before this hit wears the armour, so the hit meets the armour as
        // the previous one left it. Rust halves it.
        A = GEARCURRENTARMOR(PART);
        if (rust) A /= 2;
        // The most armour one hit can wear off is 2 times 5 for each step of SCALE: 2 at scale 0,
        // 10 at scale 1, 50 at scale 2. The loop ends once the cap passes V_MAX, which keeps the
        // product from overflowing.
        int64_t cap = 2;
        for (int s = 0; s < SCALE && cap <= V_MAX; ++s)
            cap *= 5;
        if (PART->G == GG_METATERRAIN && DMG < A) cap = 0;
        int64_t L = rust ? DMG / 2 : Random(std::min<int64_t>(DMG / 2 + 1, V_MAX));
        L = std::min(L, cap);
        if (HASATTACKATTRIBUTE(ATAT, AA_BRUTAL)) L = std::max<int64_t>(2 * L, 3);
        // This limit comes after the AA_BRUTAL doubling, so recorded wear cannot exceed the armour
        // that is left.
        L = std::min<int64_t>(L, GEARCURRENTARMOR(PART));
        if (L > 0) ADDNATT(PART, NAG_DAMAGE, NAS_ARMORDAMAGE, L);
    }
    // Each point of MOS removes a quarter of the armour, and four remove it all. With DMG 20,
    // armour 8 and MOS 1, the armour stops 6 and 14 goes on. Four points are then used up, so MOS
    // 5 leaves 1 for the next layer, while a lower MOS drops to zero or below and helps no
    // further. A layer without armour uses none.
    if (MOS > 0 && A > 0) {
        A = MOS <= 3 ? (4 - MOS) * A / 4 : 0;
        MOS -= 4;
    }
    DMG = static_cast<int32_t>(std::max<int64_t>(0, DMG - A));
}

// Picks evenly among the live modules, destroyed ones included, by counting them and then walking
// to the chosen one. Null when the character has none.
GEAR* random_module(GEAR* character) {
    int n = 0;
    for (GEAR* c = character->SUBCOM; c; c = c->NEXT)
        if (live(c) && c->G == GG_MODULE) ++n;
    if (n == 0) return nullptr;
    int pick = Random(n);
    for (GEAR* c = character->SUBCOM; c; c = c->NEXT)
        if (live(c) && c->G == GG_MODULE && pick-- == 0) return c;
    return nullptr;
}

GEAR* random_working_component(GEAR* PART) {
    const int k = NUMACTIVEGEARS(PART->SUBCOM);
    // FINDACTIVEGEAR is given a number from 1 to k, hence the added 1.
    return k > 0 ? FINDACTIVEGEAR(PART->SUBCOM, Random(k) + 1) : nullptr;
}

// Returns the damage that got past the armour, which can be more than the part had left to lose,
// because apply_damage trims the excess itself.
int32_t real_damage(GAMEBOARD* GB, GEAR* PART, int32_t DMG, int MOS, int SCALE,
                    const std::string& ATAT) {
    if (!live(PART)) return 0;
    if (DAMAGE_ITERATIONS < V_MAX) ++DAMAGE_ITERATIONS;
    if (!HASATTACKATTRIBUTE(ATAT, AA_ARMORIGNORE)) {
        // The counter is reset by DAMAGEGEAR and not per hit, so the armour of the enclosing parts
        // is met only in the first call of an attack. Components reached by recursion therefore do
        // not charge their parents' armour again.
        if (DAMAGE_ITERATIONS == 1 && ISSUBCOM(PART))
            for (GEAR* a = PART->PARENT; a; a = a->PARENT)
                staged_penetration(a, DMG, MOS, SCALE, ATAT);
        if (PART->G == GG_CHARACTER)
            if (GEAR* m = random_module(PART)) staged_penetration(m, DMG, MOS, SCALE, ATAT);
        staged_penetration(PART, DMG, MOS, SCALE, ATAT);
    }
    if (DMG <= 0) return 0;
    // MOS left after the armour adds a fifth of the damage per point: 10 with MOS 2 becomes 14. It
    // is then zeroed so that a component further down does not add it again; a part without damage
    // points leaves it for the component that gets the hit.
    if (MOS > 0 && GEARMAXDAMAGE(PART) > 0) {
        DMG = clamp32((int64_t{MOS} + 5) * DMG / 5);
        MOS = 0;
    }
    // A part with negative maximum damage always passes the whole hit on; others do so one time in
    // a hundred. Otherwise one hit in three is split, and the rest stay on the part.
    if (NUMACTIVEGEARS(PART->SUBCOM) > 0) {
        if (GEARMAXDAMAGE(PART) < 0 || Random(100) == 23)
            return real_damage(GB, random_working_component(PART), DMG, MOS, SCALE, ATAT);
        if (Random(3) == 1) {
            apply_damage(GB, PART, DMG / 2);
            // The component is chosen after the first half has landed, since that half may change
            // what still works. Of 7 points, 3 stay and 4 go down; if no component works any more,
            // the part takes the 4 as well.
            if (GEAR* c = random_working_component(PART))
                return clamp32(int64_t{DMG / 2} +
                               real_damage(GB, c, (DMG + 1) / 2, MOS, SCALE, ATAT));
            apply_damage(GB, PART, (DMG + 1) / 2);
            return DMG;
        }
    }
    apply_damage(GB, PART, DMG);
    return DMG;
}

// Called with the contents of a module or cockpit that has just been destroyed, and goes down
// through other gears until it meets characters. The list is copied first because ejected pilots
// are unlinked during the walk.
void ejection_check(GAMEBOARD* GB, GEAR* list) {
    if (!list) return;
    // Read before the loop, while the list still hangs under the mecha.
    const int32_t team = NATTVALUE(FINDROOT(list), NAG_LOCATION_, NAS_TEAM_);
    GEAR* parent = list->PARENT;
    for (GEAR* P : snapshot(list)) {
        if (!live(P) || P->PARENT != parent || !NOTDESTROYED(P)) continue;
        if (P->G != GG_CHARACTER) {
            ejection_check(GB, P->SUBCOM);
            continue;
        }
        DAMAGE_EJECTROLL = true;
        GEAR* module = FINDMODULE(P);
        // The roll R is held against E. In a head, 4 or more escapes unhurt, 3 escapes with
        // ejection damage, and 2 or less fails. Elsewhere the bounds are 10 or more, 6 to 9, and 5
        // or less.
        const int E = module && module->S == GS_HEAD ? 2 : 5;
        GEAR* root = FINDROOT(P);
        const int R =
            ROLLSTEP((P->STAT[STAT_SPEED] + 1) / 2 + NATTVALUE(P, NAG_SKILL, SKILL_DODGE));
        if (R < 2 * E) TAKEDAMAGE(GB, P, ROLLSTEP(EJECTDAMAGE), false);
        // A pilot killed by the ejection itself stays in the seat: the attack report
        // says it did not eject, and no body should lie beside the mecha.
        if (R > E && !PARTHASINTRINSIC(P, NAS_INTEGRAL) && NOTDESTROYED(P)) {
            // Whether the mecha works has to be noted while the pilot is still aboard, so that the
            // change caused by leaving can be seen below.
            const bool root_worked = GEAROPERATIONAL(root);
            GEAR* holder = P->PARENT;
            DELINKGEAR(ISSUBCOM(P) ? holder->SUBCOM : holder->INVCOM, P);
            // The pilot becomes the next sibling of the mecha, at the same level of the tree.
            P->NEXT = root->NEXT;
            root->NEXT = P;
            P->PARENT = root->PARENT;
            DAMAGE_EJECTOK = true;
            // A mecha its pilot abandoned is out of the fight, as after a chosen ejection.
            if (root_worked && !GEAROPERATIONAL(root))
                if (const int32_t uid = NATTVALUE(root, NAG_EPISODEDATA_, 0))
                    trigger(GB, "TD" + std::to_string(uid));
        } else {
            // A failed roll, an integral pilot or one already killed by the ejection takes damage
            // equal to its full maximum.
            TAKEDAMAGE(GB, P, GEARMAXDAMAGE(P), false);
        }
        if (DESTROYED(P)) DAMAGE_PILOTDIED = true;
        trigger(GB, "NU" + std::to_string(team));
    }
}

// The blast is not dealt to the ammunition or its neighbours: it is added to DAMAGE_OVERKILL,
// which DAMAGEGEAR later turns on the body. With V 3, 20 shots present and 5 spent, the damage
// class is 18. Ammunition in storage sets the flag but adds no damage.
void ammo_explosion(GEAR* PART) {
    if (!ISSUBCOM(PART)) return;
    const int64_t shots =
        int64_t{PART->STAT[STAT_AMMOPRESENT]} - NATTVALUE(PART, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
    if (shots <= 0) return;
    DAMAGE_AMMOEXPLOSION = true;
    if (in_storage(PART)) return;
    const int64_t dc = std::min<int64_t>(PART->V + shots, 32767);
    DAMAGE_OVERKILL =
        clamp32(int64_t{DAMAGE_OVERKILL} + ROLLDAMAGE(static_cast<int16_t>(dc), PART->SCALE));
    STORESATT(EXPLODING_PARTS_LIST, GEARNAME(PART));
    STORESATT(SOUNDEFFECT_LIST, sound_label("AmmoExplosion", PART));
}

// Takes at most what the part has left: 12 points on a part with 5 left give 5 damage and 7
// overkill, though excess in storage is lost. The follow-ups run only on the hit that destroys the
// part, so a wreck does not eject or explode twice.
void apply_damage(GAMEBOARD* GB, GEAR* PART, int32_t DMG) {
    if (!live(PART) || GEARMAXDAMAGE(PART) <= 0) return;
    const bool worked = NOTDESTROYED(PART);
    const int32_t left = GEARCURRENTDAMAGE(PART);
    if (DMG > left) {
        if (!in_storage(PART)) DAMAGE_OVERKILL = clamp32(int64_t{DAMAGE_OVERKILL} + DMG - left);
        DMG = left;
    }
    TAKEDAMAGE(GB, PART, DMG, false);
    if (!worked || NOTDESTROYED(PART)) return;
    if (PART->G == GG_MODULE || PART->G == GG_COCKPIT)
        ejection_check(GB, PART->SUBCOM);
    else if (PART->G == GG_AMMO)
        ammo_explosion(PART);
}

// Works from the damage class, not the rolled damage. A weapon two scales above the target triples
// it, and one a scale below divides it by 4. The size divisor is held at 1 or more to avoid
// dividing by zero.
int32_t concussion_amount(GEAR* PART, GEAR* WEAPON, int DMG, int SCALE) {
    int64_t C = DMG;
    if (WEAPON && WEAPON->G == GG_WEAPON && (WEAPON->S == GS_MISSILE || WEAPON->S == GS_MELEE))
        C += MISSILECONCUSSION;
    if (WEAPON && WEAPON->G == GG_MODULE) C += MODULECONCUSSION;
    if (PART->SCALE < SCALE)
        C *= SCALE - PART->SCALE + 1;
    else if (PART->SCALE > SCALE)
        C /= PART->SCALE - SCALE + 3;
    return clamp32(C / std::max<int>(MASTERSIZE(PART), 1));
}

// Walks the whole tree and bypasses armour by calling apply_damage directly. Pilots inside
// something and inventory items each roll to be shaken; other components are only passed through.
// AUTO marks a gear reached as inventory.
int32_t apply_concussion(GAMEBOARD* GB, GEAR* PART, int32_t C, bool AUTO) {
    int64_t T = 0;
    const bool pilot = PART->G == GG_CHARACTER && PART->PARENT;
    const bool shaken =
        pilot ? Random(100) < DAMAGEPILOTCHANCE : (AUTO && Random(100) < DAMAGEINVENTORYCHANCE);
    if (shaken) {
        const int32_t D = Random(std::min<int32_t>(C, V_MAX - 1) + 1);
        if (D > 0 && NOTDESTROYED(PART)) {
            apply_damage(GB, PART, D);
            T += D;
        }
    }
    for (GEAR* c : snapshot(PART->SUBCOM))
        if (live(c) && c->PARENT == PART && ISSUBCOM(c)) T += apply_concussion(GB, c, C, false);
    for (GEAR* i : snapshot(PART->INVCOM))
        if (live(i) && i->PARENT == PART && ISINVCOM(i)) T += apply_concussion(GB, i, C, true);
    return clamp32(T);
}

} // namespace

void install_damage_world_hooks(DamageWorldHooks hooks) {
    g_hooks = std::move(hooks);
}

// Returns true only if the part worked beforehand and is still not destroyed. FORCE makes it count
// as having worked, so the destruction steps can run even for zero damage.
bool TAKEDAMAGE(GAMEBOARD* GB, GEAR* PART, int32_t DMG, bool FORCE) {
    if (!live(PART) || DMG < 0) return false;
    const bool OK = FORCE || GEAROPERATIONAL(PART);
    ADDNATT(PART, NAG_DAMAGE, NAS_STRUCDAMAGE, DMG);
    if (OK && !GEAROPERATIONAL(PART)) {
        GEAR* root = PART;
        // Losing a part can stop the gears that hold it, so the walk goes up to the root and fires
        // triggers for those not working now.
        for (GEAR* g = PART; g; g = g->PARENT) {
            root = g;
            if (!live(g) || GEAROPERATIONAL(g)) continue;
            if (const int32_t uid = NATTVALUE(g, NAG_EPISODEDATA_, 0))
                trigger(GB, "TD" + std::to_string(uid));
            if (const int32_t cid = NATTVALUE(g, NAG_PERSONAL_, 0))
                trigger(GB, "UTD" + std::to_string(cid));
        }
        if (ISMASTERGEAR(root))
            trigger(GB, "NU" + std::to_string(NATTVALUE(root, NAG_LOCATION_, NAS_TEAM_)));
        if (PART->PARENT && !ISMASTERGEAR(PART)) {
            STORESATT(DESTROYED_PARTS_LIST, GEARNAME(PART));
            STORESATT(SOUNDEFFECT_LIST, sound_label("Destroyed", PART));
        }
    } else if (OK && PART->G == GG_CHARACTER && NOTDESTROYED(PART)) {
        DOLESKILLEXPERIENCE(PART, NAS_VITALITY, clamp32(2 * int64_t{DMG}));
        ADDMORALEDMG(PART, DMG);
    }
    return OK && NOTDESTROYED(PART);
}

// Whether a hit can still wear the armour of the part or of the armour it wears, as the
// staged penetration does.
bool armour_left(GEAR* part) {
    if (!live(part)) return false;
    if (GEARMAXARMOR(part) > 0 && GEARCURRENTARMOR(part) > 0) return true;
    if (!ISMASTERGEAR(part))
        for (GEAR* a = part->INVCOM; a; a = a->NEXT)
            if (a->G == GG_EXARMOR && a->PARENT == part && armour_left(a)) return true;
    return false;
}

// Whether a further hit on the part could change anything where a hit reaches: its
// damage points, its armour, a character's limbs' armour, and every working component
// the hit may pass to.
bool hit_can_change(GEAR* part) {
    if (!live(part)) return false;
    if (GEARMAXDAMAGE(part) > 0 && GEARCURRENTDAMAGE(part) > 0) return true;
    if (armour_left(part)) return true;
    for (GEAR* c = part->SUBCOM; c; c = c->NEXT) {
        // A destroyed limb counts too, because random_module may still choose it to meet the hit.
        if (part->G == GG_CHARACTER && c->G == GG_MODULE && armour_left(c)) return true;
        if (NOTDESTROYED(c) && hit_can_change(c)) return true;
    }
    return false;
}

// More overkill than this changes nothing on the part: its points and armour, twice
// over for every level a hit may be halved on its way down.
int64_t absorbs_at_most(GEAR* part) {
    // A component with 6 points and 2 armour gives 14. Inside a part with 10 points and 4 armour
    // that makes 4 + 2 * (10 + 14) = 52.
    if (!live(part)) return 0;
    int64_t below = std::max<int16_t>(GEARMAXDAMAGE(part), 0);
    for (GEAR* c = part->SUBCOM; c && below < V_MAX; c = c->NEXT)
        below += absorbs_at_most(c);
    return std::min<int64_t>(int64_t{std::max<int16_t>(GEARMAXARMOR(part), 0)} + 2 * below, V_MAX);
}

// Whether the hits left of an attack would only roll against a wreck: nothing they reach
// can change, and the overkill already covers what the mecha's body could take. (The
// hits of a huge effect string went on rolling for seconds.)
bool nothing_left_to_hit(GEAR* PART) {
    if (hit_can_change(PART)) return false;
    GEAR* root = FINDROOT(PART);
    // Hits on a wrecked part still matter while their overkill can hurt the body, which receives
    // it at the end of DAMAGEGEAR.
    if (root && root->G == GG_MECHA)
        for (GEAR* c = root->SUBCOM; c; c = c->NEXT)
            if (live(c) && c->G == GG_MODULE && c->S == GS_BODY && hit_can_change(c) &&
                DAMAGE_OVERKILL < absorbs_at_most(c))
                return false;
    return true;
}

int32_t DAMAGEGEAR(GAMEBOARD* GB, GEAR* PART, GEAR* WEAPON, int DMG, int MOS, int N,
                   const std::string& ATAT) {
    DAMAGE_EJECTROLL = DAMAGE_EJECTOK = DAMAGE_PILOTDIED = DAMAGE_AMMOEXPLOSION = false;
    DAMAGE_DAMAGEDONE = DAMAGE_OVERKILL = DAMAGE_ITERATIONS = 0;
    DISPOSESATT(DESTROYED_PARTS_LIST);
    DISPOSESATT(EXPLODING_PARTS_LIST);
    DISPOSESATT(SOUNDEFFECT_LIST);
    if (!live(PART)) return 0;
    if (!live(WEAPON)) WEAPON = nullptr;
    if (N < 1) N = 1;
    const int SCALE = WEAPON ? WEAPON->SCALE : PART->SCALE;
    // An area effect becomes many hits of class 1: 3 hits of class 10 turn into 30, each meeting
    // the armour separately. Concussion below then also starts from 1.
    if (WEAPON && HASAREAEFFECT(ATAT) && PART->G != GG_METATERRAIN && PART->G != GG_PROP) {
        N = static_cast<int>(std::clamp<int64_t>(int64_t{N} * DMG, 1, 32767));
        DMG = 1;
    }
    const auto roll = [&] {
        return ROLLDAMAGE(static_cast<int16_t>(std::clamp(DMG, -32768, 32767)),
                          static_cast<int16_t>(SCALE));
    };
    int64_t TOTAL = 0;
    for (int i = 0; i < N; ++i) {
        TOTAL += real_damage(GB, PART, roll(), MOS, SCALE, ATAT);
        if (i + 1 < N && nothing_left_to_hit(PART)) break;
    }
    // A hyper attack adds N more rounds in which every direct subcomponent takes a freshly rolled
    // hit of its own.
    if (WEAPON && HASATTACKATTRIBUTE(ATAT, AA_HYPER) && GEARMAXDAMAGE(PART) >= 0)
        for (int i = 0; i < N && !nothing_left_to_hit(PART); ++i)
            for (GEAR* c : snapshot(PART->SUBCOM))
                if (live(c) && c->PARENT == PART && ISSUBCOM(c))
                    TOTAL += real_damage(GB, c, roll(), MOS, SCALE, ATAT);
    const int32_t C = concussion_amount(PART, WEAPON, DMG, SCALE);
    if (C > 0) TOTAL += apply_concussion(GB, PART, C, false);
    GEAR* root = FINDROOT(PART);
    // This comes last so that overkill from the hits, the concussion and any ammunition explosion
    // is included. It lands as a single hit, and overkill it creates itself is reported but not
    // applied again.
    if (DAMAGE_OVERKILL > 0 && root && root->G == GG_MECHA && root->SUBCOM) {
        GEAR* body = nullptr;
        for (GEAR* c = root->SUBCOM; c && !body; c = c->NEXT)
            if (c->S == GS_BODY) body = c;
        if (body) TOTAL += real_damage(GB, body, DAMAGE_OVERKILL, MOS, SCALE, "");
    }
    DAMAGE_DAMAGEDONE = clamp32(TOTAL);
    return DAMAGE_DAMAGEDONE;
}

// MAXHP_BEFORE must be taken before the drain. The result is true whenever the maximum fell, even
// if both settings are off and MSG stays empty.
bool CHECK_DRAINMAXHP(GAMEBOARD* GB, GEAR* MEK, int32_t MAXHP_BEFORE, std::string& MSG) {
    MSG.clear();
    if (MAXHP_BEFORE == 0 || !live(MEK)) return false;
    const int32_t loss = MAXHP_BEFORE - GEARMAXDAMAGE(MEK);
    if (loss <= 0) return false;
    const std::string name = GEARNAME(MEK);
    if (CHEAT_PRINT_DRAIN_MAXHP)
        MSG +=
            REPLACEHASH(I18N_MSGSTRING("Check_DrainMaxHP", "Drained"), name, std::to_string(loss));
    if (CHEAT_AVOID_ZOMBIE && DESTROYED(MEK)) {
        // With no drain message printed, this supplies the opening that the death or destruction
        // text follows.
        if (MSG.empty())
            MSG += REPLACEHASH(I18N_MSGSTRING("Check_DrainMaxHP", "Drained_and"), name);
        const char* key = MEK->G == GG_CHARACTER ? "Died" : "Destroyed";
        MSG += REPLACEHASH(I18N_MSGSTRING("Check_DrainMaxHP", key), name);
        // No damage is added; FORCE is what makes the triggers and lists react, since the gear
        // fell through its lower maximum and not through a hit.
        TAKEDAMAGE(GB, MEK, 0, true);
    }
    return true;
}

void action_init() {
    for (auto [label, list] : {std::pair{"Destroyed_Parts_List: SAttPtr", &DESTROYED_PARTS_LIST},
                               std::pair{"Exploding_Parts_List: SAttPtr", &EXPLODING_PARTS_LIST},
                               std::pair{"SoundEffect_List: SAttPtr", &SOUNDEFFECT_LIST}}) {
        DETACH_SMARTPOINTER(list); // watched once however often the module starts
        ATTACH_SMARTPOINTER(label, list);
    }
}

// Releases what the last attack left, as the lists are otherwise emptied only when another begins.
void action_fini() {
    DISPOSESATT(DESTROYED_PARTS_LIST);
    DISPOSESATT(EXPLODING_PARTS_LIST);
    DISPOSESATT(SOUNDEFFECT_LIST);
}

} // namespace zk
