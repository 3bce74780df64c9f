// The navigator and the restore: scene after scene by return code, dynamic encounters
// (played only when a scene returns 0 or less, kept in the adventure until the next
// numbered scene, never played after the player quit), the end of the game, and the
// restore of plain and compressed saves from the main menu's list.
#include "tests/game/campaign_fixture.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/textio.h"
#include "game/campaignfile.h"
#include "game/navigator.h"
#include "game/talk.h"
#include "rules/gearfile.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "story/scenecmds.h"
#include "tests/rules/rules_fixtures.h"
#include "world/playservices.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

struct Navigator : test::CampaignTest {
    GEAR* forces = nullptr;
    PlayServices saved = play_services();
    std::vector<std::string> played;
    // What the player does in each scene, by the scene's name; the default leaves.
    std::map<std::string, std::function<void(GAMEBOARD*)>> turns;
    int autosaves = 0;
    const bool saved_autosave = DOAUTOSAVE;

    Navigator() {
        DOAUTOSAVE = true; // the default, whatever an earlier test's configuration left

        // Start from no board: the navigator deploys.
        camp->GB->SCENE = nullptr;
        DELINKGEAR(camp->GB->MEKS, ada);
        forces = ada;
        DISPOSEMAP(camp->GB);
        PlayServices& s = play_services();
        s.HANDLETRIGGERS = [](GAMEBOARD* b) { DISPOSESATT(b->TRIG); };
        s.GG_LOCATEPC = [](GAMEBOARD* b) { return GG_LOCATEPC(b); };
        s.PCSAVECAMPAIGN = [this](CAMPAIGN* c, GEAR* pc, bool printmsg) {
            ++autosaves;
            PCSAVECAMPAIGN(c, pc, printmsg);
        };
        s.GETPLAYERINPUT = [this](GEAR*, CAMPAIGN* c) {
            const std::string name = GEARNAME(c->GB->SCENE);
            played.push_back(name);
            auto it = turns.find(name);
            if (it != turns.end())
                it->second(c->GB);
            else
                QUIT_CAMPAIGN(c->GB);
        };
    }
    ~Navigator() override {
        DISPOSE_SCRIPT_DYNAMICENCOUNTER();
        play_services() = saved;
        DOAUTOSAVE = saved_autosave;
        DISPOSEGEAR(forces);
    }
    static void exit_to(GAMEBOARD* gb, int code) {
        gb->QUITTHEGAME = true;
        gb->RETURNCODE = static_cast<int16_t>(code);
    }
    static void set_up_ambush() {
        DISPOSE_SCRIPT_DYNAMICENCOUNTER();
        SCRIPT_DYNAMICENCOUNTER = NEWGEAR(nullptr);
        SCRIPT_DYNAMICENCOUNTER->G = GG_SCENE;
        SCRIPT_DYNAMICENCOUNTER->V = 2;
        SETSATT(SCRIPT_DYNAMICENCOUNTER, "name <Ambush>");
    }
    // The player character is wrecked in the first scene, where nobody rescues her.
    void die_in_the_harbour() {
        SETSATT(harbour, "type <NORESCUE>");
        turns["Harbour"] = [this](GAMEBOARD* gb) {
            for (GEAR* part = ada->SUBCOM; part; part = part->NEXT)
                zk::testing::wreck(part);
            exit_to(gb, 2);
        };
        NAVIGATOR(camp, harbour, forces);
    }
    bool ambush_in_adventure() const {
        for (GEAR* g = camp->SOURCE->INVCOM; g; g = g->NEXT)
            if (GEARNAME(g) == "Ambush") return true;
        return false;
    }
};

TEST_F(Navigator, ScenesFollowTheirReturnCodesUntilOneReturnsZero) {
    turns["Harbour"] = [](GAMEBOARD* gb) { exit_to(gb, 2); };
    turns["Dunes"] = [](GAMEBOARD* gb) { exit_to(gb, 0); };
    NAVIGATOR(camp, harbour, forces);
    EXPECT_EQ(played, (std::vector<std::string>{"Harbour", "Dunes"}));
    EXPECT_EQ(autosaves, 2);
    EXPECT_NE(FINDFROZENLOCATION("Harbour", camp->MAPS), nullptr);
    EXPECT_NE(FINDFROZENLOCATION("Dunes", camp->MAPS), nullptr);
    ASSERT_NE(forces, nullptr);
    EXPECT_EQ(GEARNAME(forces), "Ada");
}

TEST_F(Navigator, AnEncounterWaitsForAZeroAndGoesAtTheNextNumberedScene) {
    int harbour_visits = 0;
    turns["Harbour"] = [&](GAMEBOARD* gb) {
        if (++harbour_visits == 1) {
            set_up_ambush();
            exit_to(gb, 2); // a number and an encounter: the number wins
        } else {
            exit_to(gb, 0);
        }
    };
    turns["Dunes"] = [](GAMEBOARD* gb) { exit_to(gb, 0); };
    bool in_adventure_while_played = false;
    turns["Ambush"] = [&](GAMEBOARD* gb) {
        in_adventure_while_played = ambush_in_adventure();
        exit_to(gb, 1);
    };
    NAVIGATOR(camp, harbour, forces);
    EXPECT_EQ(played, (std::vector<std::string>{"Harbour", "Dunes", "Ambush", "Harbour"}));
    EXPECT_TRUE(transcript_has("MSG ERROR: ReturnCode flag duplicated. N:2, "
                               "SCRIPT_DynamicEncounter:Ambush."));
    EXPECT_TRUE(in_adventure_while_played);
    EXPECT_FALSE(ambush_in_adventure()) << "the upkeep freed it at the numbered scene";
    EXPECT_EQ(SCRIPT_DYNAMICENCOUNTER, nullptr);
}

// Nameless encounters made by NEWD all answer to the generic name of their scene
// number; none may keep its map, or the next one would be played on the old terrain.
TEST_F(Navigator, NamelessEncountersOfOneSceneEachGetAFreshMap) {
    int harbour_visits = 0;
    turns["Harbour"] = [&](GAMEBOARD* gb) {
        if (++harbour_visits == 1)
            BUILDGENERICENCOUNTER(gb, 0); // ends the scene with 0: the encounter is next
        else
            exit_to(gb, 0);
    };
    const int8_t marker = 5;
    int encounters = 0;
    int marked_tiles_seen = -1;
    turns["Scene 1"] = [&](GAMEBOARD* gb) {
        if (++encounters == 1) {
            for (int x = 1; x <= XMAX; ++x)
                for (int y = 1; y <= YMAX; ++y)
                    gb->MAP(x, y).TERR = marker;
            BUILDGENERICENCOUNTER(gb, 0); // a second one from the same scene
            return;
        }
        marked_tiles_seen = 0;
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                marked_tiles_seen += gb->MAP(x, y).TERR == marker;
        exit_to(gb, 1); // back to the harbour, which saves on arrival
    };
    NAVIGATOR(camp, harbour, forces);
    ASSERT_EQ(played, (std::vector<std::string>{"Harbour", "Scene 1", "Scene 1", "Harbour"}));
    EXPECT_LT(marked_tiles_seen, XMAX * YMAX) << "the second encounter got the first one's map";
    auto frozen_names = [](const FROZENLOCATION* maps) {
        std::vector<std::string> names;
        for (const FROZENLOCATION* m = maps; m; m = m->NEXT)
            names.push_back(m->NAME);
        return names;
    };
    EXPECT_EQ(frozen_names(camp->MAPS), std::vector<std::string>{"Harbour"});
    // The autosave on the return to the harbour, whose own map was in play then.
    TextReader in(read_bytes(saves + "RPGAda.txt"));
    CAMPAIGN* back = READCAMPAIGN(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(frozen_names(back->MAPS), std::vector<std::string>{});
    DISPOSECAMPAIGN(back);
}

TEST_F(Navigator, QuittingLeavesAPendingEncounterUnplayed) {
    turns["Harbour"] = [](GAMEBOARD* gb) {
        set_up_ambush();
        QUIT_CAMPAIGN(gb);
    };
    NAVIGATOR(camp, harbour, forces);
    EXPECT_EQ(played, (std::vector<std::string>{"Harbour"}));
    EXPECT_EQ(SCRIPT_DYNAMICENCOUNTER, nullptr) << "nor carried into the next campaign";
    EXPECT_FALSE(ambush_in_adventure());
}

TEST_F(Navigator, TheGameEndsWhenThePlayerCharacterDies) {
    die_in_the_harbour();
    EXPECT_EQ(played, (std::vector<std::string>{"Harbour"}));
    EXPECT_TRUE(transcript_has("MORE"));
    EXPECT_TRUE(fe.script_done());
}

TEST_F(Navigator, OnTheGraphicalScreenTheEndOfTheGamePaintsItsPrompt) {
    // The scene's board is gone by then, so the wait must be given a screen of its own.
    const BuildInfo saved = build_info();
    BuildInfo graphics = saved;
    graphics.screen = Screen::Graphics;
    set_build_info(graphics);
    die_in_the_harbour();
    set_build_info(saved);
    const auto& lines = fe.transcript();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MORE over its screen"), lines.end())
        << fe.transcript_text();
}

TEST_F(Navigator, LanceMatesAloneAreNoLivingPlayers) {
    GEAR* mate = NEWGEAR(nullptr);
    mate->G = GG_CHARACTER;
    SETNATT(mate, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    EXPECT_TRUE(NOLIVINGPLAYERS(mate));
    EXPECT_TRUE(NOLIVINGPLAYERS(nullptr));
    EXPECT_FALSE(NOLIVINGPLAYERS(forces));
    DISPOSEGEAR(mate);
}

// ---- Restore ----

struct Restore : Navigator {
    // Plays the harbour up to its first turn, where the player saves and leaves.
    void save_in_harbour(bool trace) {
        turns["Harbour"] = [this, trace](GAMEBOARD* gb) {
            gb->COMTIME = 4321;
            if (trace)
                PCSAVECAMPAIGN_FOR_TRACE(camp, GG_LOCATEPC(gb));
            else
                PCSAVECAMPAIGN(camp, GG_LOCATEPC(gb), true);
            QUIT_CAMPAIGN(gb);
        };
        NAVIGATOR(camp, harbour, forces);
        played.clear();
    }
};

TEST_F(Restore, ARestoredCampaignGoesOnInItsScene) {
    STORESATT(PHONE_NAME_LIST, "Mira <the mechanic>");
    save_in_harbour(false);
    STORESATT(PHONE_NAME_LIST, "someone of another campaign <x>");
    int32_t clock_on_return = 0;
    bool book_restored = false;
    turns["Harbour"] = [&](GAMEBOARD* gb) {
        clock_on_return = gb->COMTIME;
        book_restored =
            NUMSATTS(PHONE_NAME_LIST) == 1 && PHONE_NAME_LIST->INFO == "Mira <the mechanic>";
        QUIT_CAMPAIGN(gb);
    };
    fe.choose("Ada");
    RESTORECAMPAIGN({});
    EXPECT_EQ(played, (std::vector<std::string>{"Harbour"}));
    EXPECT_GE(clock_on_return, 4321);
    EXPECT_TRUE(book_restored);
    EXPECT_FALSE(fs::exists(saves + "CHAAda.txt")) << "an unfinished campaign saves no character";
}

TEST_F(Restore, ACompressedSaveIsReadThroughACopyThatLeavesThePlainSaveAlone) {
    STORESATT(PHONE_NAME_LIST, "Mira <the mechanic>");
    save_in_harbour(true);
    ASSERT_TRUE(fs::exists(saves + "RPGAda.4321.txt.gz"));
    write_bytes(saves + "RPGAda.txt", "the plain save");
    STORESATT(PHONE_NAME_LIST, "someone of another campaign <x>");
    bool book_restored = false;
    turns["Harbour"] = [&](GAMEBOARD* gb) {
        book_restored =
            NUMSATTS(PHONE_NAME_LIST) == 1 && PHONE_NAME_LIST->INFO == "Mira <the mechanic>";
        QUIT_CAMPAIGN(gb);
    };
    fe.choose("Ada.4321.gz");
    RESTORECAMPAIGN({});
    EXPECT_EQ(played, (std::vector<std::string>{"Harbour"}));
    EXPECT_TRUE(book_restored) << "the trace save's address book comes back with it";
    EXPECT_EQ(read_bytes(saves + "RPGAda.txt"), "the plain save");
    size_t scratch = 0;
    for (const auto& e : fs::directory_iterator(saves))
        scratch += e.path().filename().string().rfind(".restore", 0) == 0;
    EXPECT_EQ(scratch, 0u) << "the copy is removed";
    ASSERT_FALSE(fe.menus().empty());
    EXPECT_EQ(fe.menus().back().texts, (std::vector<std::string>{"Ada", "Ada.4321.gz"}));
}

TEST_F(Restore, DamagedOrMissingSavesGoBackToTheMenu) {
    // With no save at all the player is told so, and reads it before the main menu.
    fe.set_message("NEWRPGCAMP_NoCamps", "There are no saved campaigns.");
    fe.key(' ');
    RESTORECAMPAIGN({});
    EXPECT_TRUE(transcript_has("MSG There are no saved campaigns.\nMORE")) << fe.transcript_text();

    fe.set_message("RESTORE_Failed", "That save could not be loaded.");
    write_bytes(saves + "RPGAda.txt", "12\r\n2\r\n*** Zonderak Location Record ***\r\n");
    write_bytes(saves + "RPGBea.txt.gz", "not a gzip file");
    for (const char* name : {"Ada", "Bea.gz"}) {
        fe.choose(name).key(' ');
        test::ReportedLines reports;
        RESTORECAMPAIGN({});
        EXPECT_TRUE(played.empty()) << name;
        EXPECT_TRUE(transcript_has("MSG That save could not be loaded.")) << name;
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
}

TEST_F(Restore, AWonCampaignSavesTheCharacterWithoutCampaignStateOrLanceMates) {
    GEAR* mate = NEWGEAR(nullptr);
    mate->G = GG_CHARACTER;
    SETSATT(mate, "name <Bo>");
    SETNATT(mate, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    APPENDGEAR(forces, mate);
    save_in_harbour(false);
    turns["Harbour"] = [this](GAMEBOARD* gb) {
        GEAR* pc = GG_LOCATEPC(gb);
        SETNATT(pc, NAG_REACTIONSCORE, 100, 25);
        SETNATT(pc, NAG_PERSONAL, NAS_FACTIONID, 3);
        FINDROOT(gb->SCENE)->S = 1; // the victory command's mark
        exit_to(gb, 0);
    };
    fe.choose("Ada");
    RESTORECAMPAIGN({});
    ASSERT_TRUE(fs::exists(saves + "CHAAda.txt"));
    const std::string file = read_bytes(saves + "CHAAda.txt");
    EXPECT_EQ(file.find("Bo"), std::string::npos);
    TextReader in(file);
    GEAR* back = READCGEARS(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(NATTVALUE(back, NAG_REACTIONSCORE, 100), 0);
    EXPECT_EQ(NATTVALUE(back, NAG_PERSONAL, NAS_FACTIONID), 0);
    EXPECT_EQ(NATTVALUE(back, NAG_LOCATION, NAS_X), 0);
    DISPOSEGEAR(back);
}

} // namespace
} // namespace zk
