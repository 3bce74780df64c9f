// Small gear trees for the rules tests: gears made the way the game makes them.
#pragma once

#include "core/gears.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"

namespace zk::testing {

// A new gear of the kind, appended to the list with its kind's defaults.
inline GEAR* add(GEAR*& list, GEAR* parent, int g, int s, int v) {
    GEAR* p = ADDGEAR(list, parent);
    p->G = static_cast<int16_t>(g);
    p->S = static_cast<int16_t>(s);
    p->V = static_cast<int16_t>(v);
    INITGEAR(p);
    return p;
}
inline GEAR* sub(GEAR* parent, int g, int s, int v) {
    return add(parent->SUBCOM, parent, g, s, v);
}
inline GEAR* inv(GEAR* parent, int g, int s, int v) {
    return add(parent->INVCOM, parent, g, s, v);
}

// Takes away all of a part's damage points.
inline void wreck(GEAR* part) {
    SETNATT(part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 32000);
}

// Owns a tree for the length of a test.
struct Tree {
    GEAR* list = nullptr;
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() { DISPOSEGEAR(list); }
};

// A standard mecha: body with engine and gyroscope, head with sensor, cockpit with a
// pilot, two arms with hands, and the given number of legs.
struct Mecha {
    GEAR* mek;
    GEAR* body;
    GEAR* engine;
    GEAR* gyro;
    GEAR* head;
    GEAR* sensor;
    GEAR* cockpit;
    GEAR* pilot;
    GEAR* legs[4] = {};
};

inline Mecha build_mecha(Tree& t, int form = GS_BATTROID, int size = 5, int legs = 2) {
    Mecha m{};
    m.mek = add(t.list, nullptr, GG_MECHA, form, size);
    SETSATT(m.mek->SA, "NAME <Testbed>");
    m.body = sub(m.mek, GG_MODULE, GS_BODY, size);
    m.engine = sub(m.body, GG_SUPPORT, GS_ENGINE, size);
    m.gyro = sub(m.body, GG_SUPPORT, GS_GYRO, 1);
    m.cockpit = sub(m.body, GG_COCKPIT, 0, 0);
    m.pilot = sub(m.cockpit, GG_CHARACTER, 0, 0);
    for (int i = 1; i <= 8; ++i)
        m.pilot->STAT[i] = 10;
    m.head = sub(m.mek, GG_MODULE, GS_HEAD, size);
    m.sensor = sub(m.head, GG_SENSOR, GS_MAINSENSOR, 2);
    for (int i = 0; i < 2; ++i)
        sub(sub(m.mek, GG_MODULE, GS_ARM, size), GG_HOLDER, GS_HAND, 1);
    for (int i = 0; i < legs && i < 4; ++i)
        m.legs[i] = sub(m.mek, GG_MODULE, GS_LEG, size);
    return m;
}

// A character with the given statistics and the six body modules.
inline GEAR* build_character(Tree& t, int stat = 10) {
    GEAR* pc = add(t.list, nullptr, GG_CHARACTER, 0, 0);
    for (int i = 1; i <= 8; ++i)
        pc->STAT[i] = static_cast<int16_t>(stat);
    const int size = (stat + 2) / 3;
    for (int s : {GS_HEAD, GS_BODY, GS_ARM, GS_ARM, GS_LEG, GS_LEG})
        sub(pc, GG_MODULE, s, size);
    return pc;
}

// Makes every part of a tree weightless, for the speed rules that begin at a mass floor.
inline void weightless(GEAR* list) {
    for (GEAR* g = list; g; g = g->NEXT) {
        SETNATT(g->NA, NAG_GEAROPS, NAS_MASSADJUST, -30000);
        weightless(g->SUBCOM);
        weightless(g->INVCOM);
    }
}

} // namespace zk::testing
