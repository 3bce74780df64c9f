/*
 * Starts campaigns and units against a temporary save folder and checks what was played, saved,
 * erased or refused. The fixture replaces the loaders, character creator, navigator, headquarters
 * and unit save in the shared game start services with small functions that record their calls. A
 * test writes its files, queues the player's answers, calls a start function and then compares the
 * records, the menus and the files left on disk. The answers must be queued before the call,
 * because the start functions ask for them while they run.
 */
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "frontend/scripted.h"
#include "game/campaignfile.h"
#include "game/gamestarts.h"
#include "rules/gearfile.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

GEAR* named_gear(int16_t kind, const std::string& name) {
    GEAR* g = NEWGEAR(nullptr);
    g->G = kind;
    SETSATT(g, "name <" + name + ">");
    return g;
}

// A save folder and a working folder with adventures in a temporary folder; saved
// and design files hold just the name of the gear they stand for.
class GameStarts : public ::testing::Test {
  protected:
    test::TempFolder dir;
    std::string saves;
    ScriptedFrontEnd fe;
    std::vector<std::string> played; // "adventure:character" per navigator run
    std::vector<std::string> hq;     // names of the units in the headquarters
    std::vector<std::string> saved_units;
    int created = 0;       // characters the creator made
    bool autosaves = true; // the played campaign's first scene saves it
    std::string old_dir, old_cha, old_rpg, old_zku;
    fs::path old_cwd = fs::current_path();
    // Copied before SetUp replaces the services. Besides restoring them in TearDown, tests take
    // single entries from here when they need the real file readers.
    GameStartServices saved_services = game_start_services();

    void SetUp() override {
        // The slash at the end is needed, since file paths are made by plain joining: saves +
        // "CHAAnna.txt".
        saves = dir / "SaveGame/";
        fs::create_directories(saves);
        fs::create_directories(dir / "Series");
        old_dir = SAVE_GAME_DIRECTORY;
        old_cha = SAVE_CHARACTER_BASE;
        old_rpg = SAVE_CAMPAIGN_BASE;
        old_zku = SAVE_UNIT_BASE;
        SAVE_GAME_DIRECTORY = saves;
        // The bases are path prefixes, not folders: a character named Anna is found at the base
        // plus "Anna.txt".
        SAVE_CHARACTER_BASE = saves + "CHA";
        SAVE_CAMPAIGN_BASE = saves + "RPG";
        SAVE_UNIT_BASE = saves + "ZKU";
        // Adventures are looked up by a relative path, so the working folder has to be the one
        // that holds Series.
        fs::current_path(dir.path);
        install_frontend(&fe);

        GameStartServices& s = game_start_services();
        // Whatever the path, this makes a character named after the file's whole content. A test
        // that loads a unit therefore has to put the real reader back.
        s.READCGEARS = [](const std::string& path) -> GEAR* {
            if (!fs::exists(path)) return nullptr;
            return named_gear(GG_CHARACTER, test::read_bytes(path));
        };
        s.LOADFILE = [](const std::string& name, const std::string& folder) -> GEAR* {
            const std::string path = folder + name;
            if (!fs::exists(path)) return nullptr;
            GEAR* adv = named_gear(GG_ADVENTURE, test::read_bytes(path));
            // The campaign begins in the adventure's first subcomponent, so an adventure without a
            // scene could not start. The navigator below checks that this very scene is handed to
            // it.
            INSERTSUBCOM(adv, named_gear(GG_SCENE, "first scene"));
            return adv;
        };
        s.CHARACTERCREATOR = [this] {
            ++created;
            return named_gear(GG_CHARACTER, "Fresh");
        };
        s.NAVIGATOR = [this](CAMPAIGN* camp, GEAR* scene, GEAR*& pc) {
            EXPECT_EQ(scene, camp->SOURCE->SUBCOM);
            played.push_back(SATTVALUE(camp->SOURCE->SA, "name") + ":" + SATTVALUE(pc->SA, "name"));
            // Reports a finished campaign save, as the first scene of a real campaign would. The
            // character's file is erased on this report, not on the mere start of play.
            if (autosaves) campaign_save_succeeded();
        };
        s.HQMAIN = [this](CAMPAIGN* camp) { hq.push_back(SATTVALUE(camp->SOURCE->SA, "name")); };
        s.SAVEUNIT = [this](GEAR* unit) {
            // Attribute 4, 2 holds the unit's credits, so an entry reads like "Lancers 250000".
            // Returning true means the save worked and no retry is offered.
            saved_units.push_back(SATTVALUE(unit->SA, "name") + " " +
                                  std::to_string(NATTVALUE(unit, 4, 2)));
            return true;
        };
    }
    void TearDown() override {
        // The replaced services capture this fixture and fe is one of its members, so both are
        // taken out before the fixture is destroyed.
        game_start_services() = saved_services;
        install_frontend(nullptr);
        clear_console_history();
        fs::current_path(old_cwd);
        SAVE_GAME_DIRECTORY = old_dir;
        SAVE_CHARACTER_BASE = old_cha;
        SAVE_CAMPAIGN_BASE = old_rpg;
        SAVE_UNIT_BASE = old_zku;
    }
    void adventure(const std::string& file, const std::string& name) {
        test::write_bytes(dir / ("Series/" + file), name);
    }
    // Checks both directions: no question went without a fitting answer, and no queued answer was
    // left over. A test may call it after several starts, since they share one script.
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

TEST_F(GameStarts, WithoutCharacterFilesTheCreatorRunsAndASingleAdventureStartsAtOnce) {
    adventure("ADV_Only.txt", "Only");
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"Only:Fresh"}));
    // With no character file and one adventure there is nothing to choose, so neither step shows a
    // menu.
    EXPECT_TRUE(fe.menus().empty());
}

TEST_F(GameStarts, TheNewCharacterLineIsKnownByItsValueNotItsText) {
    adventure("ADV_Only.txt", "Only");
    test::write_bytes(saves + "CHAAnna.txt", "Anna");
    // Both lines of the menu now read "Anna", so a choice judged by its text could load the file.
    // The value -2 marks the new character, while files count from 1.
    fe.set_message("STARTRPG_NewChar", "Anna"); // the same text as the file
    fe.choose_value(-2);
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"Only:Fresh"}));
    EXPECT_TRUE(fs::exists(saves + "CHAAnna.txt"));
    ASSERT_EQ(fe.menus().size(), 1u);
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{1, -2}));
}

TEST_F(GameStarts, ASavedCharacterWithoutCampaignIsPlayedAndItsFileErased) {
    adventure("ADV_Only.txt", "Only");
    test::write_bytes(saves + "CHAAnna.txt", "Anna");
    fe.choose("Anna");
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"Only:Anna"}));
    // The navigator reported a save, so the campaign now holds Anna and her separate file is
    // erased.
    EXPECT_FALSE(fs::exists(saves + "CHAAnna.txt"));
}

// The character file goes only once a campaign save holds the character.
TEST_F(GameStarts, ACampaignThatNeverSavedKeepsTheCharacterFile) {
    adventure("ADV_Only.txt", "Only");
    test::write_bytes(saves + "CHAAnna.txt", "Anna");
    // The navigator now returns without reporting a save, so the character exists nowhere but in
    // her file, which has to stay.
    autosaves = false;
    fe.choose("Anna");
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"Only:Anna"}));
    EXPECT_TRUE(fs::exists(saves + "CHAAnna.txt"));
    campaign_save_succeeded(); // a save after the campaign ended erases nothing
    EXPECT_TRUE(fs::exists(saves + "CHAAnna.txt"));
}

TEST_F(GameStarts, AnExistingCampaignAsksBeforeOverwriting) {
    adventure("ADV_Only.txt", "Only");
    test::write_bytes(saves + "CHAAnna.txt", "Anna");
    // The campaign file carries the character's name, which is what makes the start ask first. The
    // three rounds cancel by the menu, cancel by escape and then overwrite; in the first two
    // neither play nor erasure may happen.
    test::write_bytes(saves + "RPGAnna.txt", "campaign");
    fe.choose("Anna").choose("Cancel");
    STARTRPGCAMPAIGN({});
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(fs::exists(saves + "CHAAnna.txt"));
    EXPECT_TRUE(fs::exists(saves + "RPGAnna.txt"));

    fe.choose("Anna").key(27); // escape is a cancel too
    STARTRPGCAMPAIGN({});
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(fs::exists(saves + "CHAAnna.txt"));

    fe.choose("Anna").choose("Overwrite");
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"Only:Anna"}));
    // Overwriting leads to a normal start, so the reported save erases the character file as
    // usual.
    EXPECT_FALSE(fs::exists(saves + "CHAAnna.txt"));
    EXPECT_NE(fe.transcript_text().find("MSG Do you overwrite?"), std::string::npos);
}

// Without an adventure the player is told so and waits on it; a saved character keeps
// its file, and no new character is made for a campaign that cannot start.
TEST_F(GameStarts, ACampaignThatCannotStartTellsThePlayerAndKeepsTheCharacter) {
    fe.set_message("ENTERCAMPAIGN_NoAdventure", "No adventure is installed");
    fe.set_message("ENTERCAMPAIGN_BadAdventure", "That adventure could not be read");
    test::write_bytes(saves + "CHAAnna.txt", "Anna"); // and no adventure at all
    // The space answers the message that waits for a key. Without it the script would run out at
    // that point.
    fe.choose("Anna").key(' ');
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(fs::exists(saves + "CHAAnna.txt"));
    EXPECT_NE(fe.transcript_text().find("MSG No adventure is installed"), std::string::npos)
        << fe.transcript_text();

    fe.choose_value(-2).key(' '); // a new character
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_TRUE(played.empty());
    // The adventure is looked for before the creator opens, so the player does not build a
    // character in vain.
    EXPECT_EQ(created, 0) << "the creator opened for a campaign that cannot start";

    // An adventure file the reader refuses.
    game_start_services().LOADFILE = [](const std::string&, const std::string&) -> GEAR* {
        return nullptr;
    };
    adventure("ADV_Broken.txt", "Broken");
    fe.key(' ');
    // Entering with a ready character skips the character menu, and the single adventure is taken
    // without asking. The one key queued is for the message.
    ENTERCAMPAIGN(named_gear(GG_CHARACTER, "Zed"));
    done();
    EXPECT_TRUE(played.empty());
    EXPECT_NE(fe.transcript_text().find("MSG That adventure could not be read"), std::string::npos);
}

// A damaged adventure is read, with the real design reader, before the character
// creator opens: the player is told the file and the line, and no character is made.
TEST_F(GameStarts, ABadAdventureIsToldBeforeTheCharacterCreatorOpens) {
    fe.set_message("ENTERCAMPAIGN_BadAdventure", "That adventure could not be read");
    // The fixture's loader would take any bytes as a name, so damage in a file can be noticed only
    // by the real reader.
    game_start_services().LOADFILE = saved_services.LOADFILE;
    // Alerts go into the transcript as lines that begin with "ALERT", where the loop below looks
    // for them.
    set_alert_hook([this](const std::string& m) { fe.alert(m); });
    // The macros for the real reader come from the source tree, so ZK_SOURCE_DIR has to be set
    // when the test runs.
    const std::string macros =
        std::string(std::getenv("ZK_SOURCE_DIR")) + "/data/GameData/zkpmacro.txt";
    ASSERT_TRUE(load_parser_macros(macros));
    struct Case {
        const char* what;
        std::string file;
        std::string told;
    } cases[] = {
        {"cut inside its first scene", "Adventure\nname <Cut>\nSUB\nScene 1\nname <Start>\n",
         "ALERT Design file \"ADV_Bad.txt\" is cut short at line 5; it was not loaded."},
        {"cut in the middle of a word", "Adventure\nname <Cut>\nSUB\nScene 1\nEN",
         "ALERT Design file \"ADV_Bad.txt\" is cut short at line 5; it was not loaded."},
        {"bytes overwritten", "Adventure\nname <Hit>\nSUB\nSc\x07\xfe\x01 1\nEND\n",
         "ALERT Design file \"ADV_Bad.txt\" cannot be read at line 4; it was not loaded."},
        {"no scene to begin in", "Adventure\nname <Empty>\n",
         "ALERT EnterCampaign: the adventure \"ADV_Bad.txt\" has no scene to begin in."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        adventure("ADV_Bad.txt", c.file);
        fe.key(' ');
        // The transcript grows from case to case and the closing message is the same in all of
        // them. Searching from this mark keeps an earlier case from passing for a later one.
        const size_t mark = fe.transcript().size();
        STARTRPGCAMPAIGN({}); // no character files: a new character
        done();
        std::string said;
        for (size_t i = mark; i < fe.transcript().size(); ++i)
            said += fe.transcript()[i] + "\n";
        EXPECT_NE(said.find(c.told), std::string::npos) << said;
        // The player gets two notices: the alert with the exact reason, then the general message
        // that waits for the key.
        EXPECT_NE(said.find("MSG That adventure could not be read"), std::string::npos) << said;
        EXPECT_EQ(created, 0);
        EXPECT_TRUE(played.empty());
    }
    // The same file whole starts the campaign.
    adventure("ADV_Bad.txt", "Adventure\nname <Whole>\nSUB\nScene 1\nname <Start>\nEND\n");
    // No key is queued this time: a whole file starts without a message. The creator runs now,
    // hence the character Fresh.
    STARTRPGCAMPAIGN({});
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"Whole:Fresh"}));
    // TearDown restores neither the macros nor the alert hook, and the hook captures this fixture,
    // so the test clears both itself.
    dispose_parser_macros();
    set_alert_hook(nullptr);
}

TEST_F(GameStarts, SeveralAdventuresAreOfferedSorted) {
    // Written in reverse order, so the sorted menu below cannot come from the order of creation.
    adventure("ADV_b.txt", "B");
    adventure("ADV_a.txt", "A");
    fe.choose("ADV_b.txt");
    ENTERCAMPAIGN(named_gear(GG_CHARACTER, "Zed"));
    done();
    EXPECT_EQ(played, (std::vector<std::string>{"B:Zed"}));
    ASSERT_EQ(fe.menus().size(), 1u);
    EXPECT_EQ(fe.menus()[0].texts, (std::vector<std::string>{"ADV_a.txt", "ADV_b.txt"}));
}

TEST_F(GameStarts, ANewUnitNeedsAName) {
    // Leaving the name prompt must make no unit: nothing is saved and no headquarters opens.
    fe.cancel();
    CREATENEWUNIT();
    EXPECT_TRUE(saved_units.empty());
    EXPECT_TRUE(hq.empty());

    fe.type("Lancers");
    CREATENEWUNIT();
    done();
    // A new unit is saved once at its creation, with 250000 credits.
    EXPECT_EQ(saved_units, (std::vector<std::string>{"Lancers 250000"}));
    EXPECT_EQ(hq, (std::vector<std::string>{"Lancers"}));
}

TEST_F(GameStarts, LoadUnitOpensTheChosenFileOrCreatesAUnitWhenThereIsNone) {
    fe.type("First");
    LOADUNIT(); // no unit file: the creator's prompt
    EXPECT_EQ(hq, (std::vector<std::string>{"First"}));

    // A real unit file, through the saved-gear reader the game starts use by default.
    game_start_services().READCGEARS = saved_services.READCGEARS;
    GEAR* unit = named_gear(GG_UNIT, "Old Guard");
    // The %20 in the file name stands for a space, and the menu shows the decoded "Old Guard".
    ASSERT_TRUE(save_gear_file(saves + "ZKUOld%20Guard.txt", unit));
    // Saving leaves the gear with the caller, so it is disposed here; the unit in the headquarters
    // comes from the file.
    DISPOSEGEAR(unit);
    fe.choose("Old Guard");
    LOADUNIT();
    done();
    EXPECT_EQ(hq, (std::vector<std::string>{"First", "Old Guard"}));
}

} // namespace
} // namespace zk
