// Every rule answers neutrally for nil and disposed gears, and no kind, however wild
// its fields, makes a rule crash, overflow or read outside a table.
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/otherkinds.h"
#include "rules/search.h"
#include "rules/weapons.h"

#include "gear_builder.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using test::sub;
using test::Tree;

TEST(Robustness, NilAndDisposedGearsGiveNeutralAnswers) {
    Tree disposed(GG_WEAPON, GS_BALLISTIC, 5);
    SETSATT(disposed, "NAME <Ghost>");
    // Only G is overwritten. S, V and the name remain, so a rule that did not look at G would find
    // a working weapon's data and give itself away.
    disposed->G = GG_DISPOSEGEAR;
    for (GEAR* g : {static_cast<GEAR*>(nullptr), disposed.root}) {
        EXPECT_EQ(GEARNAME(g), "");
        EXPECT_EQ(FULLGEARNAME(g), "");
        EXPECT_EQ(GENERICNAME(g), "");
        EXPECT_EQ(GEARMAXDAMAGE(g), 0);
        EXPECT_EQ(GEARMAXARMOR(g), 0);
        EXPECT_EQ(GEARMASS(g), 0);
        EXPECT_EQ(GEARVALUE(g), 0);
        EXPECT_EQ(COMPONENTCOMPLEXITY(g), 0);
        EXPECT_EQ(MASSSTRING(g), "");
        EXPECT_EQ(FINDMODULE(g), nullptr);
        EXPECT_EQ(SEEKGEAR(g, GG_WEAPON, GS_BALLISTIC), nullptr);
        EXPECT_EQ(CSTAT(g, STAT_BODY), 0);
        EXPECT_FALSE(INGOODMODULE(g));
        EXPECT_EQ(WEAPONVALUE(g), 0);
        EXPECT_EQ(ENCUMBERANCELEVEL(g), 0);
        // These two return nothing to compare. The test is that they come back at all from nil and
        // from a disposed gear.
        INITGEAR(g);
        CHECKWEAPONRANGE(g);
    }
    EXPECT_EQ(GEARNAME(disposed, true), "Ghost") << "debug names still show what it was";
}

TEST(Robustness, WildFieldsOfEveryKind) {
    // The limits of int16_t are here to upset sums and products, and the small values to sit near
    // the edges of tables.
    const int16_t wild[] = {-32768, -1, 0, 1, 7, 32767};
    for (int G = -12; G <= 24; ++G) {
        for (int16_t S : wild) {
            for (int16_t V : wild) {
                for (int16_t scale : {int16_t{-3}, int16_t{0}, int16_t{2}, int16_t{32767}}) {
                    // The wild gear hangs under an ordinary mecha, so the mass and value rules
                    // reach it by recursion from the root. The loops build 37 * 6 * 6 * 4 = 5328
                    // such trees.
                    Tree root(GG_MECHA, GS_BATTROID, 5, 2);
                    GEAR* g = sub(root, G, S, V, scale);
                    // The sum is made in int and cannot overflow. A remainder keeps the sign of
                    // its dividend, so for S = -32768 and i = 1 it is -1, and index 0 is used.
                    for (int i = 1; i <= NUMGEARSTATS; ++i)
                        g->STAT[i] = wild[(i + S) % 6 < 0 ? 0 : (i + S) % 6];
                    SETNATT(g, NAG_GEAROPS, NAS_MASSADJUST, V);
                    SETNATT(g, NAG_GEAROPS, NAS_MATERIAL, S);
                    SETSATT(g, "TYPE <BLAST 32767 HYPER HYPER HYPER HYPER HYPER HYPER HYPER>");
                    sub(g, GG_WEAPON, S, V, scale);
                    (void)GEARNAME(g);
                    (void)GEARMAXDAMAGE(g);
                    (void)GEARMAXARMOR(g);
                    (void)GEARMASS(root);
                    (void)GEARVALUE(root);
                    (void)MASSSTRING(g);
                    (void)WEAPONARC(g);
                    (void)CSTAT(g, STAT_SPEED);
                    (void)AMMOVALUE(g);
                    (void)BASEAMMOVALUE(g);
                    (void)ATTACKATTRIBUTEVALUE(g);
                    // Not every kind need have a range check. It runs after the queries so that
                    // they see the wild fields, and INITGEAR, which writes the kind's defaults,
                    // comes last.
                    if (auto check = gear_kind_rules(G).range_check) check(g);
                    INITGEAR(g);
                }
            }
        }
    }
}

} // namespace
} // namespace zk
