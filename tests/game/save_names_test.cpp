// Names that become file names: a typed name is cut at a character boundary so that the
// longest save file named after it fits in 255 bytes, and the line input shows the cut.
#include "core/encoding.h"
#include "core/gears_base.h"
#include "core/texutil.h"
#include "game/braskhq.h"
#include "game/charfile.h"
#include "game/gamestarts.h"
#include "game/navigator.h"
#include "game/savefiles.h"
#include "game/unitfile.h"
#include "rules/gearkinds.h"
#include "tests/game/modes_fixture.h"
#include "world/board.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The longest file name made from a name: an address book's.
std::string longest_file_name(const std::string& name) {
    return "PHONE" + TEXTENCODE(name + DEFAULT_FILE_ENDING);
}

class SaveNames : public test::ModesTest {
  protected:
    ENC_TYPE old_senc = SENC;
    void SetUp() override {
        ModesTest::SetUp();
        SENC = UTF8; // the shipped system encoding
    }
    void TearDown() override {
        SENC = old_senc;
        ModesTest::TearDown();
    }
};

TEST_F(SaveNames, TypedNamesAreCutToWholeCharactersThatFitAFileName) {
    const std::string e = "\xC3\xA9";       // an accented letter: 2 bytes, 6 escaped
    const std::string kan = "\xE6\xBC\xA2"; // a CJK ideograph: 3 bytes, 9 escaped
    struct Case {
        const char* what;
        std::string typed, kept;
        bool cut;
    } cases[] = {
        {"249 letters", std::string(249, 'a'), std::string(246, 'a'), true},
        {"246 letters fit", std::string(246, 'a'), std::string(246, 'a'), false},
        {"60 accented letters", times(e, 60), times(e, 41), true},
        {"28 ideographs", times(kan, 28), times(kan, 27), true},
        {"a letter and 27 ideographs fit", "a" + times(kan, 27), "a" + times(kan, 27), false},
        {"no cut inside a character", std::string(242, 'a') + kan, std::string(242, 'a'), true},
        {"a blank before the cut goes too", std::string(245, 'a') + " b", std::string(245, 'a'),
         true},
        {"brackets and line breaks go", " <Red>\r\nFox ", "RedFox", false},
    };
    for (const Case& c : cases) {
        bool cut = false;
        const std::string kept = clean_save_name(c.typed, &cut);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(cut, c.cut) << c.what;
        EXPECT_LE(longest_file_name(kept).size(), 255u) << c.what;
        // The file system takes the name.
        const std::string path = dir / longest_file_name(kept);
        EXPECT_TRUE(save_gear_file(path, nullptr)) << c.what;
        fs::remove(path);
    }
}

TEST_F(SaveNames, ANewUnitWithAnOverlongNameIsSavedUnderTheCutName) {
    const std::string typed(249, 'z'), cut(246, 'z');
    std::string saved;
    GameStartServices saved_starts = game_start_services();
    game_start_services().SAVEUNIT = SAVEUNIT;
    game_start_services().HQMAIN = [&](CAMPAIGN* camp) { saved = GEARNAME(camp->SOURCE); };
    // The line input comes back with the cut name; the player takes it.
    fe.type(typed).type(cut);
    CREATENEWUNIT();
    game_start_services() = saved_starts;
    done();
    EXPECT_TRUE(transcript_has("PROMPT Enter a Name [" + cut + "]")) << fe.transcript_text();
    EXPECT_EQ(saved, cut);
    EXPECT_TRUE(fs::exists(saves + "ZKU" + cut + ".txt"));
    EXPECT_FALSE(transcript_has("Try Again"));
}

// A name that comes from a file (a unit or character saved by another program, or
// edited by hand) is cut for its file name exactly as a typed one, and stays whole in
// the file: the save that failed for ever now succeeds.
TEST_F(SaveNames, NamesReadFromFilesAreCutForTheirFileAndKeptWhole) {
    const std::string e = "\xC3\xA9"; // 2 bytes, 6 escaped
    struct Case {
        const char* what;
        std::string name, file_part;
    } cases[] = {
        {"100 accented letters", times(e, 100), times(e, 41)},
        {"200 letters and 20 accented ones", std::string(200, 'a') + times(e, 20),
         std::string(200, 'a') + times(e, 7)},
        {"a short name stays", "Foxes", "Foxes"},
    };
    GameStartServices saved_starts = game_start_services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A unit file under a short name of its own, holding the long name.
        GEAR* unit = NEWGEAR(nullptr);
        unit->G = GG_UNIT;
        SETSATT(unit, "name <" + c.name + ">");
        ASSERT_TRUE(save_gear_file(saves + "ZKUFromElsewhere.txt", unit));
        DISPOSEGEAR(unit);

        // Loaded and left: the headquarters' exit saves it under its own name.
        bool saved = false;
        game_start_services().READCGEARS = load_saved_gears;
        game_start_services().HQMAIN = [&](CAMPAIGN* camp) { saved = SAVEUNIT(camp->SOURCE); };
        fe.choose("FromElsewhere");
        LOADUNIT();
        game_start_services() = saved_starts;
        done();
        EXPECT_TRUE(saved);
        const std::string file = "ZKU" + TEXTENCODE(c.file_part + ".txt");
        EXPECT_LE(file.size(), 255u);
        EXPECT_LE(longest_file_name(c.file_part).size(), 255u);
        GEAR* back = load_saved_gears(saves + file);
        ASSERT_NE(back, nullptr) << file;
        EXPECT_EQ(GEARNAME(back), c.name) << "the name in the file stays whole";
        DISPOSEGEAR(back);

        // A character of that name is saved under the same cut name.
        GEAR* pc = NEWGEAR(nullptr);
        pc->G = GG_CHARACTER;
        SETSATT(pc, "name <" + c.name + ">");
        EXPECT_TRUE(SAVECHAR(pc));
        DISPOSEGEAR(pc);
        EXPECT_TRUE(fs::exists(saves + "CHA" + TEXTENCODE(c.file_part + ".txt")));
        fs::remove(saves + file);
        fs::remove(saves + "ZKUFromElsewhere.txt");
    }
}

// The lists of saved units, characters and campaigns show the names the files were
// saved under, not the file names; each list is left with a cancel.
TEST_F(SaveNames, SaveListsShowTheNamesTheFilesWereSavedUnder) {
    const std::string old_rpg = SAVE_CAMPAIGN_BASE;
    SAVE_CAMPAIGN_BASE = saves + "RPG";
    for (const char* file : {"ZKUIron%20Wolves.txt", "CHAMara%20Quill.txt", "RPGTavin%20Roe.txt",
                             "RPGTavin%20Roe.5.txt.gz"})
        test::write_bytes(saves + file, "not read");
    fe.set_message("STARTRPG_NewChar", "Create a new character");
    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::string> shown;
    } cases[] = {
        {"Load Brask Unit", [] { LOADUNIT(); }, {"Iron Wolves"}},
        {"Start RPG Campaign",
         [] { STARTRPGCAMPAIGN({}); },
         {"Mara Quill", "Create a new character"}},
        {"Hire Character", [unit] { ADDPILOTTOUNIT(unit); }, {"Mara Quill", "Exit"}},
        {"Load RPG Campaign", [] { RESTORECAMPAIGN({}); }, {"Tavin Roe", "Tavin Roe.5.gz"}},
    };
    for (const Case& c : cases) {
        const size_t before = fe.menus().size();
        fe.cancel();
        c.open();
        ASSERT_EQ(fe.menus().size(), before + 1) << c.what << "\n" << fe.transcript_text();
        EXPECT_EQ(fe.menus().back().texts, c.shown) << c.what;
    }
    done();
    DISPOSEGEAR(unit);
    SAVE_CAMPAIGN_BASE = old_rpg;
}

} // namespace
} // namespace zk
