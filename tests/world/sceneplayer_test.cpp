// The scene player: deployment of the player's forces, the autosave marks, restore
// mode, collecting and filing gears away, and the frozen map of a named scene.
#include "tests/world/combat_fixtures.h"

#include "frontend/frontend.h"
#include "frontend/scripted.h"
#include "rules/damage.h"
#include "rules/pilots.h"
#include "world/playservices.h"
#include "world/sceneplayer.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

int team(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

struct ScenePlay : ::testing::Test, CombatBoard {
    CAMPAIGN* camp = NEWCAMPAIGN();
    ScriptedFrontEnd fe;
    GEAR* scene = nullptr;
    GEAR* forces = nullptr;
    std::vector<std::string> handled;
    int saves = 0;

    ScenePlay() {
        install_frontend(&fe);
        play_services() = {};
        // The adventure holds one named town scene.
        camp->SOURCE = NEWGEAR(nullptr);
        camp->SOURCE->G = GG_ADVENTURE;
        scene = ADDGEAR(camp->SOURCE->SUBCOM, camp->SOURCE);
        scene->G = GG_SCENE;
        scene->S = 1;
        scene->V = 0;
        SETSATT(scene, "NAME <Testtown>");
        SETSATT(scene, "TYPE <TOWN>");
        PlayServices& s = play_services();
        s.HANDLETRIGGERS = [this](GAMEBOARD* b) {
            for (SATT* t = b->TRIG; t; t = t->NEXT)
                handled.push_back(t->INFO);
            DISPOSESATT(b->TRIG);
        };
        s.GG_LOCATEPC = [](GAMEBOARD* b) -> GEAR* {
            for (GEAR* m = b->MEKS; m; m = m->NEXT)
                if (is_live(m) && m->G == GG_CHARACTER && team(m) == NAV_DEFPLAYERTEAM) return m;
            return nullptr;
        };
        s.PCSAVECAMPAIGN = [this](CAMPAIGN*, GEAR* pc, bool printmsg) {
            ++saves;
            EXPECT_FALSE(printmsg);
            EXPECT_EQ(GEARSATTVALUE(pc, SATT_AUTOSAVE_LABEL), "TRUE");
        };
        // The player ends the scene on the first turn with exit 5.
        s.GETPLAYERINPUT = [](GEAR*, CAMPAIGN* c) {
            c->GB->QUITTHEGAME = true;
            c->GB->RETURNCODE = 5;
        };
    }
    ~ScenePlay() override {
        DISPOSEGEAR(forces);
        DISPOSECAMPAIGN(camp);
        play_services() = {};
        install_frontend(nullptr);
    }
    GEAR* pc() {
        Tree t;
        GEAR* g = build_character(t);
        t.list = nullptr;
        SETSATT(g, "NAME <Testhero>");
        APPENDGEAR(forces, g);
        return g;
    }
};

TEST_F(ScenePlay, PlaysATownSceneAndFilesEverythingAway) {
    GEAR* hero = pc();
    GEAR* mate = pc();
    SETNATT(mate, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    SETNATT(mate, NAG_DAMAGE, NAS_OUTOFACTION, 1); // rejoins in a town
    GEAR* local = add(scene->INVCOM, scene, GG_CHARACTER, 0, 0);
    for (int i = 1; i <= 8; ++i)
        local->STAT[i] = 10;
    SETNATT(local, NAG_LOCATION, NAS_TEAM, 0);
    camp->COMTIME = 1000;

    EXPECT_EQ(SCENEPLAYER(camp, scene, forces, false), 5);
    EXPECT_EQ(camp->GB, nullptr);
    EXPECT_EQ(camp->COMTIME, 1001) << "one tick was played";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(GEARSATTVALUE(hero, SATT_AUTOSAVE_LABEL), "FALSE");
    EXPECT_EQ(handled.front(), "Start");
    EXPECT_EQ(handled.back(), "END");
    // Both come home without their board state; the local stays in its scene.
    ASSERT_EQ(NUMSIBLINGGEARS(forces), 2);
    for (GEAR* g = forces; g; g = g->NEXT) {
        EXPECT_EQ(NATTVALUE(g, NAG_LOCATION, NAS_X), 0);
        EXPECT_EQ(NATTVALUE(g, NAG_DAMAGE, NAS_OUTOFACTION), 0);
    }
    EXPECT_EQ(NATTVALUE(mate, NAG_CHARDESCRIPTION, NAS_CHARTYPE), NAV_CTLANCEMATE);
    EXPECT_EQ(scene->INVCOM, local);
    EXPECT_TRUE(
        ONTHEMAP(NATTVALUE(local, NAG_LOCATION, NAS_X), NATTVALUE(local, NAG_LOCATION, NAS_Y)))
        << "it keeps its place for the next visit";
    EXPECT_NE(FINDFROZENLOCATION("Testtown", camp->MAPS), nullptr);
}

// A campaign restored from the autosave replays the start; any other restore gets
// "Restore_Start", and neither saves again.
TEST_F(ScenePlay, RestoreModeFollowsTheAutoSaveMark) {
    struct Case {
        const char* mark;
        const char* first;
    };
    const Case cases[] = {{"TRUE", "Start"}, {"FALSE", "Restore_Start"}};
    for (const Case& c : cases) {
        GEAR* hero = pc();
        SETSATT(hero, std::string("AutoSave <") + c.mark + ">");
        handled.clear();
        SCENEPLAYER(camp, scene, forces, true);
        ASSERT_FALSE(handled.empty());
        EXPECT_EQ(handled.front(), c.first) << c.mark;
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(GEARSATTVALUE(hero, SATT_AUTOSAVE_LABEL), "FALSE");
        DISPOSEGEAR(forces);
    }
}

// A dynamic scene the navigator keeps in the adventure's inventory belongs to the
// adventure: the board gives it back instead of freeing it.
TEST_F(ScenePlay, ADynamicSceneInTheAdventuresInventoryOutlivesItsBoard) {
    pc();
    GEAR* ambush = NEWGEAR(nullptr);
    ambush->G = GG_SCENE;
    SETSATT(ambush, "NAME <Ambush>");
    INSERTINVCOM(camp->SOURCE, ambush);
    EXPECT_EQ(SCENEPLAYER(camp, ambush, forces, false), 5);
    ASSERT_EQ(camp->SOURCE->INVCOM, ambush);
    EXPECT_EQ(GEARNAME(ambush), "Ambush");
    EXPECT_NE(FINDFROZENLOCATION("Ambush", camp->MAPS), nullptr);
}

// A scene without a player character still plays; the turnless board is ended by the
// scripts.
TEST_F(ScenePlay, SceneWithoutPlayerCharacterStillPlays) {
    play_services().HANDLETRIGGERS = [](GAMEBOARD* b) {
        DISPOSESATT(b->TRIG);
        if (b->COMTIME >= 3) {
            b->QUITTHEGAME = true;
            b->RETURNCODE = 9;
        }
    };
    EXPECT_EQ(SCENEPLAYER(camp, scene, forces, false), 9);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(forces, nullptr);
}

// Where each gear goes when the board is emptied.
TEST_F(ScenePlay, PutAwayGearFilesByKindAndTeam) {
    gb->SCENE = scene;
    struct Case {
        const char* what;
        int g, s, team;
        bool destroyed;
        const char* type;
        enum { Freed, Forces, Scene } where;
    };
    const Case cases[] = {
        {"fire", GG_METATERRAIN, GS_METAFIRE, 0, false, "", Case::Freed},
        {"wreck", GG_CHARACTER, 0, 2, true, "", Case::Freed},
        {"artifact wreck", GG_CHARACTER, 0, 2, true, "ARTIFACT", Case::Scene},
        {"hero", GG_CHARACTER, 0, NAV_DEFPLAYERTEAM, false, "", Case::Forces},
        {"mate", GG_CHARACTER, 0, NAV_LANCEMATETEAM, false, "", Case::Forces},
        {"local", GG_CHARACTER, 0, 0, false, "", Case::Scene},
    };
    for (const Case& c : cases) {
        Tree t;
        GEAR* g = c.g == GG_CHARACTER ? build_character(t) : add(t.list, nullptr, c.g, c.s, 0);
        t.list = nullptr;
        SETNATT(g, NAG_LOCATION, NAS_TEAM, c.team);
        SETSATT(g, std::string("TYPE <") + c.type + ">");
        if (c.destroyed) SETNATT(g, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
        ASSERT_EQ(DESTROYED(g), c.destroyed) << c.what;
        GEAR* kept = g;
        PUTAWAYGEAR(gb, g, forces);
        EXPECT_EQ(g == nullptr, c.where == Case::Freed) << c.what;
        if (c.where == Case::Forces) {
            EXPECT_EQ(forces, kept) << c.what;
        } else if (c.where == Case::Scene) {
            EXPECT_EQ(kept->PARENT, scene) << c.what;
        }
    }
    gb->SCENE = nullptr; // the campaign owns it
    // Without a scene only the player's side survives.
    GEAR* stray = add(forces, nullptr, GG_CHARACTER, 0, 0);
    DELINKGEAR(forces, stray);
    PUTAWAYGEAR(gb, stray, forces);
    EXPECT_EQ(stray, nullptr);
    GEAR* none = nullptr;
    PUTAWAYGEAR(gb, none, forces);
}

TEST_F(ScenePlay, OutOfActionLancemateRejoinsOnlyInTowns) {
    Tree t;
    GEAR* lm = build_character(t);
    SETNATT(lm, NAG_DAMAGE, NAS_OUTOFACTION, 1);
    gb->SCENE = scene;
    EXPECT_TRUE(SHOULDDEPLOYLANCEMATE(gb, lm, scene));
    SETSATT(scene, "TYPE <DUNGEON>");
    EXPECT_FALSE(SHOULDDEPLOYLANCEMATE(gb, lm, scene));
    SETNATT(lm, NAG_DAMAGE, NAS_OUTOFACTION, 0);
    EXPECT_TRUE(SHOULDDEPLOYLANCEMATE(gb, lm, scene));
    SETSATT(scene, "TYPE <SOLO>");
    EXPECT_FALSE(SHOULDDEPLOYLANCEMATE(gb, lm, scene));
    gb->SCENE = nullptr;
}

// A fallen hero is patched up, counted and told of it.
TEST_F(ScenePlay, FallenHeroIsRescued) {
    GEAR* hero = character(10, 10, NAV_DEFPLAYERTEAM);
    SETSATT(hero, "NAME <Testhero>");
    SETNATT(hero, NAG_DAMAGE, NAS_STRUCDAMAGE, GEARMAXDAMAGE(hero) + 5);
    SETNATT(hero, NAG_STATUSEFFECT, NAS_STONED, 3);
    ASSERT_TRUE(DESTROYED(hero));
    fe.set_message("DJ_PCRESCUED", "# was rescued.");
    PREPAREPCFORDELINK(gb);
    EXPECT_TRUE(GEARACTIVE(hero));
    EXPECT_EQ(NATTVALUE(hero, NAG_DAMAGE, NAS_RESURRECTIONS), 1);
    EXPECT_EQ(NATTVALUE(hero, NAG_DAMAGE, NAS_OUTOFACTION), 1);
    EXPECT_EQ(NATTVALUE(hero, NAG_STATUSEFFECT, NAS_STONED), 0);
    EXPECT_NE(fe.transcript_text().find("Testhero"), std::string::npos) << fe.transcript_text();
}

// A mecha keeps its bond to a pilot who comes out of it alive, whatever name the pilot
// is shown under; a fallen or missing pilot frees it.
TEST_F(ScenePlay, AMechaKeepsItsLivingPilotByStoredName) {
    struct Case {
        const char* what;
        const char* bond;
        bool pilot_falls, kept;
    };
    const Case cases[] = {
        {"translated name", "Testhero", false, true},
        {"other case", "TESTHERO", false, true},
        {"fallen pilot", "Testhero", true, false},
        {"someone else", "Nobody", false, false},
    };
    for (const Case& c : cases) {
        gb->SCENE = scene;
        Mecha m = mecha(10, 10, NAV_DEFPLAYERTEAM);
        SETSATT(m.pilot, "NAME <Testhero>");
        SETSATT(m.pilot, "NAME_I18N <Held>");
        ASSERT_EQ(GEARNAME(m.pilot), "Held");
        SETSATT(m.mek, std::string("PILOT <") + c.bond + ">");
        // The pilot has no team of its own here, so nobody patches it up.
        if (c.pilot_falls) SETNATT(m.pilot, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
        PREPAREPCFORDELINK(gb);
        EXPECT_EQ(m.pilot->PARENT, nullptr) << c.what << ": the pilot has left the mecha";
        EXPECT_EQ(GEARSATTVALUE(m.mek, "PILOT"), c.kept ? c.bond : "") << c.what;
        gb->SCENE = nullptr;
        DISPOSEGEAR(gb->MEKS);
    }
}

} // namespace
} // namespace zk
