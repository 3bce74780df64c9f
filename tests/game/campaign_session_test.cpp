// Whole campaigns on the scripted front end through the real start-up, deterministic
// with a fixed seed, in a working folder whose Series holds a small adventure made for
// them (an open town with its people beside the starting spot, a field beyond the
// stairs, and a fight against a dummy that never strikes back):
// - the newcomer's path: a new character, a talk that opens a shop (a buy and a sale),
//   a school lesson by telephone, the stairs to another scene and back (scene change,
//   autosave, frozen map), a mission to its fight and its pay, "X", "Q"; then a second
//   run that restores the save and finds the same scene, clock, cash and belongings;
// - the restore of a compressed trace save, which leaves the plain save untouched.
#include "core/config.h"
#include "core/gears_base.h"
#include "core/keymap.h"
#include "core/textio.h"
#include "frontend/scripted.h"
#include "game/campaignfile.h"
#include "game/main_program.h"
#include "rules/gearfile.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "story/grab.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zk {
namespace {

namespace fs = std::filesystem;

const char* const ADVENTURE = R"(% The adventure of the campaign sessions.
Adventure
name <Newcomer Test>
SUB
Scene 2
name <Test Town>
type <TOWN>
SPECIAL <NOEXIT SHOWALL>
MAP <Newcomer.map>
Size 0
HomeX 10
HomeY 10
SUB
  Team 1
  name <Player Team>
  Team 3
  name <Townsfolk>
  SetAlly 1
  TeamOrders 3
END
INV
  StairsDown
  name <Stair Down>
  Destination 3
  MapX 10
  MapY 10

  Sign
  name <Yard Gate>
  Destination 2
  MapX 5
  MapY 40

  NPC Trader
  name <Sella Vane>
  CharID 101
  SetTeam 3
  MapX 11
  MapY 10
  Shopping 30

  NPC Soldier
  name <Drill Master>
  CharID 102
  SetTeam 3
  MapX 30
  MapY 30

  NPC Soldier
  name <Job Giver>
  CharID 103
  SetTeam 3
  MapX 40
  MapY 45

  Persona 101
  greeting <NewChat Say 1 AddChat 1>
  result1 <NewChat Say 1 Shop Wares>
  Wares <14>
  msg1 <Welcome to the test shop.>
  prompt1 <Show me the wares.>

  Persona 102
  greeting <NewChat Say 1 AddChat 1>
  result1 <NewChat Say 1 School Skills>
  Skills <10 26>
  msg1 <The drill hall is open.>
  prompt1 <Teach me.>

  Persona 103
  greeting <if= AdvV 1 2 else GoOffer NewChat Say 2 GrabPCPilot GAddNAtt 4 2 1000 GrabAdventure GSetNAtt 0 1 3>
  GoOffer <NewChat Say 1 AddChat 1>
  result1 <GrabAdventure GSetNAtt 0 1 1 EndChat Say 3 LoadD Fight>
  Fight <ENC_Newcomer.txt>
  msg1 <There is a dummy to beat in the yard.>
  msg2 <Well done. Here is your pay.>
  msg3 <Go on, then.>
  prompt1 <I will beat it.>
END

Scene 3
name <Test Field>
type <FIELD>
SPECIAL <NOEXIT SHOWALL>
MAP <Newcomer.map>
Size 0
Start <Print 1>
msg1 <The field is quiet.>
INV
  StairsUp
  name <Stair Up>
  Destination 2
  MapX 20
  MapY 20
END
END
)";

const char* const ENCOUNTER =
    R"(% The fight of the campaign sessions: a dummy beside the player that never strikes back.
Scene 0
name <Training Yard>
type <ENCOUNTER>
SPECIAL <NOEXIT>
MAP <Newcomer.map>
Size 0
HomeX 10
HomeY 10
NU2 <if= T2 0 Print 1 GrabAdventure GSetNAtt 0 1 2 Return>
msg1 <The dummy falls apart.>
SUB
  Team 1
  name <Player Team>
  SetEnemy 2
  Team 2
  name <Dummies>
  SetEnemy 1
  TeamOrders 3
END
INV
  Character
  name <Straw Dummy>
  Statline 1 1 1 1 1 1 1 1
  SetTeam 2
  MapX 11
  MapY 10
END
)";

class CampaignSession : public ::testing::Test {
  protected:
    test::TempFolder work;
    test::TempFolder config;
    fs::path old_cwd = fs::current_path();
    ScriptedFrontEnd fe;

    const bool saved_autosave = DOAUTOSAVE;
    const bool saved_trace = CHEAT_AUTOSAVE_TRACE;

    void SetUp() override {
        // The defaults, whatever an earlier run's configuration file left.
        DOAUTOSAVE = true;
        CHEAT_AUTOSAVE_TRACE = false;
        const fs::path data = fs::path(ZK_SOURCE_DIR) / "data";
        for (const char* d : {"GameData", "Design", "Image", "Sound", "doc"})
            fs::create_directory_symlink(data / d, work / d);
        fs::create_symlink(data / "txt_stamp.txt", work / "txt_stamp.txt");
        fs::create_directories(work / "Series");
        for (const char* f : {"ANPCdefault.txt", "STCdefault.txt", "WMONdefault.txt", "RCJobs.txt"})
            fs::create_symlink(data / "Series" / f, work / ("Series/" + std::string(f)));
        test::write_bytes(work / "Series/ADV_Newcomer.txt", ADVENTURE);
        test::write_bytes(work / "Series/ENC_Newcomer.txt", ENCOUNTER);
        TextWriter map;
        WRITEMAP(LOCATION{}, map); // open ground everywhere
        test::write_bytes(work / "Series/Newcomer.map", map.text());
        fs::current_path(work.path);
        install_frontend(&fe);
    }
    void TearDown() override {
        install_frontend(nullptr);
        clear_console_history();
        fs::current_path(old_cwd);
        DOAUTOSAVE = saved_autosave;
        CHEAT_AUTOSAVE_TRACE = saved_trace;
    }
    // Each run is a new program: its settings start from the built-in defaults, not
    // from what the last run's configuration file said.
    int run() {
        reset_config_defaults();
        BuildInfo info;
        info.program = "brask-test";
        info.flavour = Flavour::Release;
        info.screen = Screen::Console;
        std::string dir = config.path;
        char* argv[] = {const_cast<char*>("brask-test"), dir.data(), nullptr};
        return run_program(info, 2, argv);
    }
    std::string save_path(const std::string& name) const { return config / ("SaveGame/" + name); }
    ScriptedFrontEnd& key(int command) { return fe.key(KEYMAP[command].KCODE); }
    bool said(const std::string& text) const {
        return fe.transcript_text().find(text) != std::string::npos;
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

// What a campaign save says about its player: where, when, purse and belongings.
struct SavedState {
    int32_t clock = 0;
    std::string scene;
    int32_t credits = 0;
    std::string belongings;
};

SavedState read_state(const std::string& path) {
    std::string text;
    EXPECT_TRUE(read_text_file(path, text)) << path;
    TextReader in(text);
    CAMPAIGN* camp = READCAMPAIGN(in);
    SavedState s;
    if (!camp) {
        ADD_FAILURE() << path << " does not read back";
        return s;
    }
    s.clock = camp->COMTIME;
    s.scene = GEARNAME(camp->GB->SCENE);
    GEAR* pc = GG_LOCATEPC(camp->GB);
    EXPECT_NE(pc, nullptr) << path;
    if (pc) {
        s.credits = NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS);
        for (GEAR* g = pc->INVCOM; g; g = g->NEXT)
            s.belongings += GEARNAME(g) + ";";
    }
    DISPOSECAMPAIGN(camp);
    return s;
}

TEST_F(CampaignSession, ANewcomerPlaysTheAdventureAndComesBackToItFromTheSave) {
    fe.set_message("SAVEGAME_OK", "Game saved.");
    // A new character: quick start, male, a name.
    fe.choose_value(4).choose_value(0).choose_value(NAV_MALE).type("Newcomer");
    // The first turn: talk to the shopkeeper beside the start (the look cursor one step
    // east), who opens the shop: a phone and a terminal bought, the terminal sold back.
    key(KMC_TALK);
    key(KMC_EAST).key(13);
    fe.choose_value(1).choose_value(0);
    fe.choose_starting("Wrist Phone").choose_value(1);
    fe.choose_starting("Pocket Terminal").choose_value(1).cancel();
    fe.choose_value(-5).choose_starting("Pocket Terminal").choose_value(1).choose_value(-1);
    fe.choose_value(-1).choose_value(-1);
    // The trainer across the town by telephone: one lesson of Dodge.
    key(KMC_TELEPHONE).type("Drill Master").choose_value(1).choose_value(10).choose_value(1);
    fe.choose_value(-1).choose_value(-1);
    // Down the stairs at the start to the field, and back up.
    key(KMC_ENTER);
    key(KMC_ENTER);
    // The job by telephone, the fight (walking into the dummy until it falls apart;
    // back in town at the yard gate, the steps left over walk along an empty row up
    // to the edge), then the pay.
    key(KMC_TELEPHONE).type("Job Giver").choose_value(1).key(' ');
    for (int i = 0; i < 80; ++i)
        key(KMC_EAST);
    key(KMC_TELEPHONE).type("Job Giver").choose_value(-1);
    key(KMC_SAVEGAME);
    key(KMC_QUITGAME);
    fe.choose_value(-1); // quit the program
    EXPECT_EQ(run(), 0);
    done();
    EXPECT_TRUE(said("Welcome to the test shop."));
    EXPECT_TRUE(said("The field is quiet."));
    EXPECT_TRUE(said("The dummy falls apart."));
    EXPECT_TRUE(said("MSG Game saved."));
    const SavedState saved = read_state(save_path("RPGNewcomer.txt"));
    EXPECT_EQ(saved.scene, "Test Town");
    EXPECT_NE(saved.belongings.find("Wrist Phone"), std::string::npos) << saved.belongings;
    EXPECT_EQ(saved.belongings.find("Pocket Terminal"), std::string::npos) << saved.belongings;
    std::string campaign;
    ASSERT_TRUE(read_text_file(save_path("RPGNewcomer.txt"), campaign));
    EXPECT_NE(campaign.find("\r\nTest Field\r\n"), std::string::npos) << "the field's map is kept";

    // Second run: restore and leave at once.
    fe.choose_value(5).choose("Newcomer");
    key(KMC_QUITGAME);
    fe.choose_value(-1);
    EXPECT_EQ(run(), 0);
    done();
    const SavedState back = read_state(save_path("RPGNewcomer.txt"));
    EXPECT_EQ(back.scene, saved.scene);
    EXPECT_EQ(back.credits, saved.credits);
    EXPECT_EQ(back.belongings, saved.belongings);
    // The clock goes on from the save: only the seconds before the next turn pass.
    EXPECT_GE(back.clock, saved.clock);
    EXPECT_LT(back.clock - saved.clock, 60);
}

TEST_F(CampaignSession, ACompressedTraceSaveIsRestoredAndThePlainSaveIsLeftAlone) {
    // The trace option saves at every turn; the quit saves the plain file.
    test::write_bytes(config / "zkbrask.cfg", "CHEAT_AUTOSAVE_TRACE TRUE\r\n");
    fe.choose_value(4).choose_value(0).choose_value(NAV_MALE).type("Tracer");
    key(KMC_QUITGAME);
    fe.choose_value(-1);
    EXPECT_EQ(run(), 0);
    const std::string plain = test::read_bytes(save_path("RPGTracer.txt"));
    ASSERT_FALSE(plain.empty());
    std::string archive;
    for (const auto& e : fs::directory_iterator(config / "SaveGame"))
        if (e.path().extension() == ".gz") archive = e.path().filename().string();
    ASSERT_FALSE(archive.empty()) << "no trace save";

    // Without autosave the quit writes nothing: the plain save must come out as it was.
    test::write_bytes(config / "zkbrask.cfg", "CHEAT_AUTOSAVE_TRACE TRUE\r\nNOAUTOSAVE\r\n");
    // The list shows the save by the name it holds: without "RPG" and ".txt".
    const std::string shown = archive.substr(3, archive.size() - 3 - 7) + ".gz";
    fe.choose_value(5).choose(shown);
    key(KMC_QUITGAME);
    fe.choose_value(-1);
    EXPECT_EQ(run(), 0);
    done();
    EXPECT_TRUE(said("-> " + shown));
    EXPECT_EQ(test::read_bytes(save_path("RPGTracer.txt")), plain);
    for (const auto& e : fs::directory_iterator(config / "SaveGame"))
        EXPECT_NE(e.path().filename().string().rfind(".restore", 0), 0u) << "a copy was left";
}

} // namespace
} // namespace zk
