#include "core/config.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "game/braskbattle.h"
#include "game/braskhq.h"
#include "game/savefiles.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"
#include "tests/game/modes_fixture.h"
#include "world/board.h"
#include "world/teams.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zk {
namespace {

// The kind is filled in before INITGEAR so that the initialisation sees it. The gear has no parent
// yet, and the caller has to link it in somewhere.
GEAR* named(int16_t kind, const std::string& name) {
    GEAR* g = NEWGEAR(nullptr);
    g->G = kind;
    INITGEAR(g);
    SETSATT(g, "name <" + name + ">");
    return g;
}

// Kind, subtype and value are all set before INITGEAR for the same reason as in named(). The
// parent owns the part once it is inserted, so the returned pointer is only for reaching it.
GEAR* part(GEAR* parent, int16_t g, int16_t s, int16_t v) {
    GEAR* p = NEWGEAR(parent);
    p->G = g;
    p->S = s;
    p->V = v;
    INITGEAR(p);
    INSERTSUBCOM(parent, p);
    return p;
}

// A mecha that works: a big body with a small engine in it.
GEAR* mecha(const std::string& name) {
    GEAR* m = named(GG_MECHA, name);
    m->V = 5;
    GEAR* body = part(m, GG_MODULE, GS_BODY, 5);
    part(body, GG_SUPPORT, GS_ENGINE, 1);
    return m;
}

// Relies on mecha() giving a mecha the body as its first part. Pilots are inserted inside the body
// and not beside it, so they don't disturb this.
GEAR* body_of(GEAR* m) {
    return m->SUBCOM;
}

// Uses up the structure of this one gear and leaves the parts inside it alone. Wrecking the engine
// therefore puts a mecha out of action with most of its structure left, while wrecking the body
// takes half or more; the salvage tests depend on that difference.
void wreck(GEAR* p) {
    SETNATT(p, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(p));
}

// Searches depth first through subcomponents only, so a pilot inside the body is found but one in
// an inventory is not. Gives null when there is none.
GEAR* find_pilot(GEAR* list) {
    for (GEAR* g = list; g; g = g->NEXT) {
        if (g->G == GG_CHARACTER) return g;
        if (GEAR* p = find_pilot(g->SUBCOM)) return p;
    }
    return nullptr;
}

class Battle : public test::ModesTest {
  protected:
    BraskServices saved = brask_services();
    GEAR* unit = nullptr;
    CAMPAIGN* camp = nullptr;
    SATT* recipes = nullptr;
    int result = 0;
    // Stays at -1 until the enemy purchase is asked for, so a test can tell that a battle was
    // called off before that point.
    int32_t candidates_for = -1;
    int32_t enemy_worth = -1;
    GEAR* enemies = nullptr;                       // deployed by the enemy purchase
    std::function<void(GAMEBOARD*)> during_battle; // what the battle does to the gears

    void SetUp() override {
        ModesTest::SetUp();
        BraskServices& s = brask_services();
        // Without these two routines, the name in the mecha's pilot attribute, as written by
        // piloted(), is what ties a mecha to its pilot.
        s.FINDPILOTSMECHA = nullptr;
        s.ASSOCIATEPILOTMEK = nullptr;
        s.RANDOMMAP = [](GEAR* scene) {
            GAMEBOARD* gb = NEWMAP();
            gb->SCENE = scene;
            return gb;
        };
        // As the world's own: nothing happens without a pilot.
        s.DEPLOYMEK = [](GAMEBOARD* gb, GEAR* mek, GEAR* pilot, int team) {
            if (!pilot) return;
            // Team and position are marks of the battle, and the team is put on the pilot as well.
            // The win test checks that the team is gone again from gears that return.
            SETNATT(mek, NAG_LOCATION, NAS_TEAM, team);
            SETNATT(mek, NAG_LOCATION, NAS_X, 10);
            SETNATT(mek, NAG_LOCATION, NAS_Y, 10);
            SETNATT(pilot, NAG_LOCATION, NAS_TEAM, team);
            INSERTSUBCOM(body_of(mek), pilot);
            APPENDGEAR(gb->MEKS, mek);
        };
        // The pilot is unlinked from whichever part holds it, through that part's own list. The
        // caller gets a free gear, or null for a mecha without a pilot.
        s.EXTRACTPILOT = [](GEAR* mek) -> GEAR* {
            GEAR* p = find_pilot(mek->SUBCOM);
            if (p) DELINKGEAR(p->PARENT->SUBCOM, p);
            return p;
        };
        s.GENERATEMECHALIST = [this](int32_t value) {
            candidates_for = value;
            SATT* list = nullptr;
            // One entry is enough: the purchase below only checks that it was handed a list at
            // all.
            STORESATT(list, "candidate <1>");
            return list;
        };
        s.SELECTENEMYFORCES = [this](GAMEBOARD* gb, SATT* list, int32_t value) {
            EXPECT_NE(list, nullptr);
            enemy_worth = value;
            // Moves the prepared enemies onto the board one by one. NEXT is cleared before the
            // append, or the rest of the chain would come along with the first. Afterwards the
            // fixture's chain is empty, so TearDown can't free gears that the board has taken.
            while (GEAR* e = enemies) {
                enemies = e->NEXT;
                e->NEXT = nullptr;
                SETNATT(e, NAG_LOCATION, NAS_TEAM, NAV_DEFENEMYTEAM);
                SETNATT(e, NAG_LOCATION, NAS_X, 20);
                SETNATT(e, NAG_LOCATION, NAS_Y, 20);
                APPENDGEAR(gb->MEKS, e);
            }
        };
        // Takes the place of the fight: the hook damages or moves the deployed gears, then the
        // prepared outcome is returned. Battle mode must already be on when combat starts.
        s.COMBATMAIN = [this](CAMPAIGN* c) {
            EXPECT_TRUE(c->GB->BRASKMODE);
            if (during_battle) during_battle(c->GB);
            return result;
        };
        // The digit after NAME is the map generator the choice selects, here 3. The second entry
        // doesn't have that form and must not show up in the map list.
        STORESATT(recipes, "NAME3 <Forest>");
        STORESATT(recipes, "ROCKS <not a type>");
        s.STANDARD_PARAM_LIST = [this] { return recipes; };

        unit = named(GG_UNIT, "Lancers");
        camp = NEWCAMPAIGN();
        camp->SOURCE = unit;
    }
    void TearDown() override {
        // The unit hangs from the campaign as its source and is not freed separately.
        DISPOSECAMPAIGN(camp);
        DISPOSEGEAR(enemies);
        DISPOSESATT(recipes);
        brask_services() = saved;
        ModesTest::TearDown();
    }

    // The pilot joins the unit's subcomponents and the mecha its inventory, with only the
    // attribute connecting them. The menu shows the pair as "Alpha (Ann)", so the names given here
    // are also what a script has to choose.
    GEAR* piloted(const std::string& mek, const std::string& pilot) {
        GEAR* pc = named(GG_CHARACTER, pilot);
        pc->STAT[STAT_BODY] = 10;
        INSERTSUBCOM(unit, pc);
        GEAR* m = mecha(mek);
        SETSATT(m, "pilot <" + pilot + ">");
        INSERTINVCOM(unit, m);
        return m;
    }
    // The enemy's pilot already sits in the body, because the purchase puts the mecha straight on
    // the board without deploying a pilot. Until then it waits in the fixture's chain.
    GEAR* enemy(const std::string& name) {
        GEAR* e = mecha(name);
        INSERTSUBCOM(body_of(e), named(GG_CHARACTER, name + " pilot"));
        APPENDGEAR(enemies, e);
        return e;
    }
    // Looks only at the top level of the unit. A pilot still sitting inside a mecha is not found,
    // so finding one shows that it was taken out after the battle.
    GEAR* member(const std::string& name) {
        for (GEAR* list : {unit->SUBCOM, unit->INVCOM})
            for (GEAR* g = list; g; g = g->NEXT)
                if (GEARNAME(g) == name) return g;
        return nullptr;
    }
    // Gives -1 for somebody who is missing, which can't be confused with a survivor who earned 0.
    int32_t xp(const std::string& name) {
        GEAR* g = member(name);
        return g ? NATTVALUE(g, NAG_EXPERIENCE, NAS_TOTALXP) : -1;
    }
    int32_t credits() { return NATTVALUE(unit, NAG_EXPERIENCE, NAS_CREDITS); }
};

TEST(BattleNumbers, DifficultyValueExperienceAndPay) {
    // For a regular battle the candidates may cost half the unit's worth and the enemy force one
    // and a half times it: 200000 gives 100000 and 300000. A win then pays a fiftieth, 6000, a
    // loss a hundred and fiftieth, 2000, and a draw nothing.
    const BattleNumbers n = battle_numbers(BD_REGULAR, 200000);
    EXPECT_EQ(n.candidates, 100000);
    EXPECT_EQ(n.enemy, 300000);
    EXPECT_EQ(battle_pay(n.enemy, 1), 6000);
    EXPECT_EQ(battle_pay(n.enemy, -1), 2000);
    EXPECT_EQ(battle_pay(n.enemy, 0), 0);
    EXPECT_EQ(battle_experience(BD_REGULAR, 1), 35);
    EXPECT_EQ(battle_experience(BD_REGULAR, -1), 16);
    EXPECT_EQ(battle_experience(BD_REGULAR, 0), 0);
    EXPECT_EQ(battle_experience(BD_SUICIDAL, 1), 70);
    // Worth beyond 32 bits is clamped before it is halved or multiplied.
    const BattleNumbers big = battle_numbers(BD_SUICIDAL, int64_t{1} << 40);
    EXPECT_EQ(big.candidates, V_MAX / 2);
    EXPECT_EQ(big.enemy, V_MAX);
}

TEST_F(Battle, AWinBringsPilotsMechaAndSalvageHome) {
    GEAR* alpha = piloted("Alpha", "Ann");
    GEAR* beta = piloted("Beta", "Bo");
    GEAR* gamma = piloted("Gamma", "Cy");
    // Summed in 64 bits and before the battle, while the mecha are undamaged, so it matches the
    // worth the enemy purchase is based on.
    const int64_t worth = int64_t{GEARVALUE(alpha)} + GEARVALUE(beta) + GEARVALUE(gamma);
    // One enemy for each fate: one left whole, one moved off the map and one wrecked. Only the
    // first may be salvaged.
    enemy("Intact");
    enemy("Pushed");
    enemy("Scrapped");
    result = 1;
    during_battle = [](GAMEBOARD* gb) {
        for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
            const std::string n = GEARNAME(g);
            if (n == "Beta" || n == "Scrapped") wreck(body_of(g));
            if (n == "Gamma") wreck(body_of(g)->SUBCOM); // the engine: most structure left
            if (n == "Pushed") SETNATT(g, NAG_LOCATION, NAS_X, 0);
            // These two checks guard the setup and not the battle code: Gamma must be destroyed
            // and still have more than half its structure, or the test would not tell its fate
            // from Beta's.
            EXPECT_TRUE(n == "Alpha" || n == "Intact" || n == "Pushed" || DESTROYED(g)) << n;
            EXPECT_EQ(PERCENTDAMAGED(g) > 50, n != "Beta" && n != "Scrapped") << n;
        }
    };
    fe.choose_value(BD_REGULAR)
        .choose("Alpha (Ann)")
        .choose("Beta (Bo)")
        .choose("Gamma (Cy)")
        .key(' ');
    ENTERCOMBAT(camp);
    done();
    EXPECT_EQ(camp->GB, nullptr);
    EXPECT_NE(member("Gamma"), nullptr); // wrecked, but more than half of it is left
    // Half of the 35 points for a regular win, rounded down, because Cy's mecha was destroyed. It
    // makes no difference that the wreck itself came home; Bo gets the same 17 although his was
    // lost.
    EXPECT_EQ(xp("Cy"), 17);
    EXPECT_EQ(candidates_for, static_cast<int32_t>(worth / 2));
    EXPECT_EQ(enemy_worth, static_cast<int32_t>(3 * worth / 2));
    EXPECT_EQ(xp("Ann"), 35);
    EXPECT_EQ(xp("Bo"), 17);
    ASSERT_NE(member("Alpha"), nullptr);
    EXPECT_EQ(member("Beta"), nullptr); // a wreck with half its structure or less is lost
    ASSERT_NE(member("Intact"), nullptr);
    EXPECT_EQ(find_pilot(member("Intact")->SUBCOM), nullptr);
    EXPECT_EQ(member("Pushed"), nullptr);
    EXPECT_EQ(member("Scrapped"), nullptr);
    EXPECT_EQ(member("Intact pilot"), nullptr);
    // Own mecha, pilot and salvage alike must have lost the team mark and belong to the unit
    // itself.
    for (GEAR* g : {member("Alpha"), member("Ann"), member("Intact")}) {
        EXPECT_EQ(FINDNATT(g->NA, NAG_LOCATION, NAS_TEAM), nullptr) << GEARNAME(g);
        EXPECT_EQ(g->PARENT, unit);
    }
    // The unit was saved with its pay, before the repairs of the wreck spent some.
    GEAR* back = load_saved_gears(saves + "ZKULancers.txt");
    ASSERT_NE(back, nullptr);
    // A fiftieth of the enemy's worth is the pay for a win. The saved file holds it whole, while
    // the unit in memory has already spent part of it.
    EXPECT_EQ(NATTVALUE(back, NAG_EXPERIENCE, NAS_CREDITS), enemy_worth / 50);
    EXPECT_LT(credits(), enemy_worth / 50);
    EXPECT_EQ(NUMSIBLINGGEARS(back->SUBCOM), 3);
    DISPOSEGEAR(back);
}

// Alpha's damage is the kind that comes home after a win, so its loss here is due to the outcome
// alone. Beta shows the reverse: the mecha returns while its dead pilot does not.
TEST_F(Battle, OnALossEveryWreckIsLostAndDeadPilotsStayBehind) {
    piloted("Alpha", "Ann");
    piloted("Beta", "Bo");
    enemy("Winner");
    result = -1;
    during_battle = [](GAMEBOARD* gb) {
        for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
            if (GEARNAME(g) == "Alpha") {
                wreck(body_of(g)->SUBCOM); // the engine only: most structure left
                EXPECT_TRUE(DESTROYED(g));
                EXPECT_GT(PERCENTDAMAGED(g), 50);
            }
            if (GEARNAME(g) == "Beta") wreck(find_pilot(g->SUBCOM));
        }
    };
    fe.choose_value(BD_REGULAR).choose("Alpha (Ann)").choose("Beta (Bo)").key(' ');
    ENTERCOMBAT(camp);
    done();
    EXPECT_EQ(member("Alpha"), nullptr);
    ASSERT_NE(member("Beta"), nullptr);
    EXPECT_EQ(member("Bo"), nullptr);
    // A regular loss gives 16 points, halved because Ann's mecha was destroyed.
    EXPECT_EQ(xp("Ann"), 8);
    EXPECT_EQ(member("Winner"), nullptr);
    EXPECT_EQ(credits(), enemy_worth / 150);
}

// The other side's mecha is left intact on purpose: without a win it still may not be salvaged.
TEST_F(Battle, ADrawPaysNothingButTheSurvivorsReturn) {
    piloted("Alpha", "Ann");
    enemy("Other");
    result = 0;
    fe.choose_value(BD_EASY).choose("Alpha (Ann)").key(' ');
    ENTERCOMBAT(camp);
    done();
    EXPECT_NE(member("Alpha"), nullptr);
    EXPECT_EQ(xp("Ann"), 0);
    EXPECT_EQ(member("Other"), nullptr);
    EXPECT_EQ(credits(), 0);
}

// The end of a battle as the player reads it: the more prompt over the battle's last
// picture, then at the headquarters every own mecha that did not come home by name, and
// the pay. Alpha is wrecked where nobody saw it (its engine: most structure left), Beta
// comes home intact.
struct BattleEnd {
    const char* what;
    int result;
    bool alpha_lost;
};

TEST_F(Battle, TheEndTellsWhatWasLostAndThePayAfterThePrompt) {
    // The message table is looked up relative to the working directory, so the test steps back to
    // the original one for the loading and then returns to its temporary folder.
    std::filesystem::current_path(old_cwd);
    i18nmsg_init();
    std::filesystem::current_path(dir.path);
    for (const BattleEnd& c :
         {BattleEnd{"a draw loses every wreck", 0, true},
          BattleEnd{"a loss loses every wreck", -1, true},
          BattleEnd{"a win brings a wreck with most of it left home", 1, false}}) {
        piloted("Alpha", "Ann");
        piloted("Beta", "Bo");
        result = c.result;
        during_battle = [](GAMEBOARD* gb) {
            for (GEAR* g = gb->MEKS; g; g = g->NEXT)
                if (GEARNAME(g) == "Alpha") wreck(body_of(g)->SUBCOM);
        };
        // The transcript grows over all the cases, so only the lines from here on belong to this
        // one.
        const size_t from = fe.transcript().size();
        fe.choose_value(BD_EASY).choose("Alpha (Ann)").choose("Beta (Bo)").key(' ');
        ENTERCOMBAT(camp);
        done();
        const std::vector<std::string> lines(fe.transcript().begin() + from, fe.transcript().end());
        // Gives the position of a line, or the number of lines when it is absent. Comparing with
        // the size below therefore tests whether the line was shown.
        const auto at = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) - lines.begin();
        };
        const std::string t = fe.transcript_text();
        const auto more = at("MORE");
        const auto lost = at("MSG Alpha was lost in the battle.");
        const auto earned =
            at("MSG The unit earned $" + BSTR(battle_pay(enemy_worth, c.result)) + ".");
        ASSERT_LT(more, static_cast<long>(lines.size())) << c.what << "\n" << t;
        ASSERT_LT(earned, static_cast<long>(lines.size())) << c.what << "\n" << t;
        EXPECT_GT(earned, more) << c.what << ": the pay follows the prompt\n" << t;
        EXPECT_EQ(member("Alpha") == nullptr, c.alpha_lost) << c.what;
        if (c.alpha_lost) {
            EXPECT_GT(lost, more) << c.what << "\n" << t;
            EXPECT_LT(lost, earned) << c.what << "\n" << t;
        } else {
            EXPECT_EQ(lost, static_cast<long>(lines.size())) << c.what << "\n" << t;
        }
        // Searches the whole transcript, earlier cases included, as Beta comes home in all of
        // them.
        EXPECT_EQ(t.find("Beta was lost"), std::string::npos) << c.what;
        // The next case starts from a unit without these two.
        DISPOSEGEAR(unit->INVCOM);
        DISPOSEGEAR(unit->SUBCOM);
    }
    i18nmsg_fini();
}

TEST_F(Battle, AMechaWhosePilotBoardedAnotherStaysHome) {
    piloted("Alpha", "Ann");
    GEAR* twin = mecha("Twin");
    SETSATT(twin, "pilot <Ann>"); // a binding the player never made, from an edited file
    INSERTINVCOM(unit, twin);
    result = 0;
    fe.choose_value(BD_EASY).choose("Twin (Ann)").choose("Alpha (Ann)").key(' ');
    ENTERCOMBAT(camp);
    done();
    EXPECT_NE(member("Alpha"), nullptr);
    EXPECT_NE(member("Twin"), nullptr);
    EXPECT_NE(member("Ann"), nullptr);
    // Twin and Alpha are built alike, so half the value of one of them shows that a single mecha
    // was counted although two were chosen.
    EXPECT_EQ(candidates_for, GEARVALUE(member("Alpha")) / 2);
}

// Backs out at two points, at the difficulty and at the choice of mecha. The saved form is
// compared because it would reveal any attribute or link left behind on the unit.
TEST_F(Battle, CancellingOrSendingNobodyLeavesTheUnitAsItWas) {
    piloted("Alpha", "Ann");
    INSERTINVCOM(unit, mecha("Unpiloted"));
    const std::string before = test::saved_form(unit);
    fe.cancel(); // the difficulty
    ENTERCOMBAT(camp);
    fe.choose_value(BD_HARD).cancel(); // no mecha chosen
    ENTERCOMBAT(camp);
    done();
    EXPECT_EQ(test::saved_form(unit), before);
    EXPECT_EQ(candidates_for, -1);
    // Only piloted mecha are offered.
    ASSERT_EQ(fe.menus().size(), 3u);
    EXPECT_EQ(fe.menus()[2].texts, (std::vector<std::string>{"Alpha (Ann)"}));
}

TEST_F(Battle, TheMapListComesFromTheRecipesWhenAsked) {
    piloted("Alpha", "Ann");
    CHEAT_BRASKMODE_MAPSELECT = true;
    int16_t generator = -1;
    // Reads the generator number off the scene, where the chosen recipe has to have put it by the
    // time the map is made.
    brask_services().RANDOMMAP = [&](GEAR* scene) {
        generator = scene->STAT[STAT_MAPGENERATOR];
        GAMEBOARD* gb = NEWMAP();
        gb->SCENE = scene;
        return gb;
    };
    fe.choose_value(BD_EASY).choose("Forest").choose("Alpha (Ann)").key(' ');
    ENTERCOMBAT(camp);
    // Cancelling in the map list ends the attempt before a mecha is asked for, so the script has
    // no further step.
    fe.choose_value(BD_EASY).choose("[Cancel]");
    ENTERCOMBAT(camp);
    CHEAT_BRASKMODE_MAPSELECT = false;
    done();
    EXPECT_EQ(generator, 3);
    EXPECT_EQ(fe.menus()[1].texts, (std::vector<std::string>{"[Cancel]", "Default", "Forest"}));
}

TEST_F(Battle, WithoutTheWorldsBattleRoutinesTheBattleIsRefused) {
    piloted("Alpha", "Ann");
    const std::string before = test::saved_form(unit);
    // Taking away this one routine is enough to make battles unavailable. The refusal must come
    // before the first menu, with the unit untouched.
    brask_services().COMBATMAIN = nullptr;
    EXPECT_FALSE(battles_available());
    ENTERCOMBAT(camp);
    done();
    EXPECT_TRUE(fe.menus().empty());
    EXPECT_TRUE(transcript_has("MSG Not available"));
    EXPECT_EQ(test::saved_form(unit), before);
}

} // namespace
} // namespace zk
