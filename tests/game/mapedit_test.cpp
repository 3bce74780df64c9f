// The map editor on the scripted front end: typed names become bare map files of
// Series/, a painted and saved map reads back tile for tile and is the map a scene
// that names it gets, and loading works from the listing.
#include "core/keymap.h"
#include "core/messages.h"
#include "core/textio.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "game/mapedit.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"
#include "world/randmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zk {
namespace {

namespace fs = std::filesystem;

TEST(MapFileNames, BareNamesGetThePrefixAndTheEndingAndPathsAreRefused) {
    // The prefix and the ending are recognised in either case and kept as typed, so map_dunes.TXT
    // gains nothing and MAP_ridge only the ending. An empty name gives no file but is no refusal
    // either. The 250 letters would come to 4 + 250 + 4 = 258 characters and are refused.
    struct Case {
        std::string typed, file;
        bool refused;
    } cases[] = {
        {"harbour", "MAP_harbour.txt", false},
        {"MAP_ridge", "MAP_ridge.txt", false},
        {"map_dunes.TXT", "map_dunes.TXT", false},
        {"two words", "MAP_two words.txt", false},
        {"", "", false},
        {"../escape", "", true},
        {"sub/dir", "", true},
        {"back\\slash", "", true},
        {".hidden", "", true},
        {"a..b", "", true},
        {std::string(250, 'x'), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string refusal;
        EXPECT_EQ(map_file_name(c.typed, &refusal), c.file);
        // An empty result alone cannot tell a refused name from no name at all; the text in
        // refusal makes the difference.
        EXPECT_EQ(!refusal.empty(), c.refused);
    }
}

class MapEditor : public ::testing::Test {
  protected:
    test::TempFolder dir;
    ScriptedFrontEnd fe;
    // Read while the fixture is being constructed, before SetUp changes the folder, so it holds
    // the place to return to.
    fs::path old_cwd = fs::current_path();

    void SetUp() override {
        fs::create_directories(dir / "Series");
        // The editor works on Series/ relative to the current folder, so moving into the temporary
        // one keeps its files away from the real maps.
        fs::current_path(dir.path);
        install_frontend(&fe);
    }
    void TearDown() override {
        install_frontend(nullptr);
        clear_console_history();
        // The process has to leave the temporary folder before dir is destroyed, or later tests
        // would start in a folder that may be gone.
        fs::current_path(old_cwd);
    }
    // Takes the key from KEYMAP, so the scripts follow the bound commands and not fixed letters.
    // It returns the front end so that further keys can be chained.
    ScriptedFrontEnd& press(int command, int times = 1) {
        for (int i = 0; i < times; ++i)
            fe.key(KEYMAP[command].KCODE);
        return fe;
    }
    LOCATION read_map(const std::string& name) {
        std::string text;
        // An ASSERT cannot be used in a function that returns a value, so a missing file is
        // reported here and the reading goes on with whatever text there is.
        EXPECT_TRUE(read_text_file("Series/" + name, text)) << name;
        TextReader in(text);
        bool repaired = false;
        LOCATION map = READMAP(in, &repaired);
        EXPECT_FALSE(repaired);
        return map;
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    bool said(const std::string& text) const {
        return fe.transcript_text().find(text) != std::string::npos;
    }
};

TEST_F(MapEditor, APaintedMapIsSavedAndIsTheMapOfTheSceneThatNamesIt) {
    fe.key(']').key(']').key(']'); // pen 4
    // The cursor starts on tile (1, 1): two steps east lead to (3, 1), and one step south later to
    // (3, 2).
    press(KMC_EAST, 2);
    fe.key(' ');
    press(KMC_SOUTH);
    fe.key(' ');
    fe.key('q'); // only the capital letter leaves
    // Saving comes before leaving; the file name is typed into the prompt that S opens.
    fe.key('S').type("harbour").key('Q');
    EDITMAP();
    done();
    EXPECT_TRUE(said(REPLACEHASH(I18N_MSGSTRING("SaveMap", "Saved"), "MAP_harbour.txt")));

    const LOCATION map = read_map("MAP_harbour.txt");
    EXPECT_EQ(map(3, 1).TERR, 4);
    EXPECT_EQ(map(3, 2).TERR, 4);
    EXPECT_EQ(map(1, 1).TERR, 1);
    EXPECT_EQ(map(3, 3).TERR, 1);
    int seen = 0;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            seen += map(x, y).VISIBLE;
    EXPECT_EQ(seen, 0); // every tile is stored unseen

    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    // The scene gives the bare file name, just as the editor saved it.
    SETSATT(scene, "MAP <MAP_harbour.txt>");
    GAMEBOARD* gb = RANDOMMAP(scene);
    EXPECT_EQ(gb->MAP(3, 1).TERR, 4);
    EXPECT_EQ(gb->MAP(3, 2).TERR, 4);
    // The cursor crossed this tile without painting, so it keeps the terrain of a fresh board.
    EXPECT_EQ(gb->MAP(2, 1).TERR, 1);
    DISPOSEMAP(gb);
}

TEST_F(MapEditor, ThePenWrapsRoundAndTheClearFillsTheBoard) {
    fe.key('[').key(' '); // pen 42 on the first tile
    press(KMC_EAST);
    fe.key(']').key(' '); // after 42 comes 1
    // The pen goes from 1 to 3 but is not used before the first save, so that file keeps only the
    // two painted tiles. C then fills the board with 3 for the second file.
    fe.key(']').key(']').key('S').type("wrap");
    fe.key('C').key('S').type("cleared").key('Q');
    EDITMAP();
    done();
    const LOCATION wrap = read_map("MAP_wrap.txt");
    EXPECT_EQ(wrap(1, 1).TERR, NUMTERR);
    EXPECT_EQ(wrap(2, 1).TERR, 1);
    const LOCATION cleared = read_map("MAP_cleared.txt");
    EXPECT_EQ(cleared(1, 1).TERR, 3);
    EXPECT_EQ(cleared(50, 50).TERR, 3);
}

TEST_F(MapEditor, AMapIsLoadedFromTheListing) {
    GAMEBOARD* src = NEWMAP();
    src->MAP(10, 20).TERR = 6;
    src->MAP(50, 1).TERR = 30;
    TextWriter out;
    // The source file is written without the editor, so a fault in its saving cannot hide one in
    // its loading.
    WRITEMAP(src->MAP, out);
    DISPOSEMAP(src);
    test::write_bytes(dir / "Series/MAP_town.txt", out.text());
    // This name lacks the MAP_ prefix, so the listing checked below must leave it out.
    test::write_bytes(dir / "Series/SCENE_other.txt", "not a map\r\n");

    // The loaded board is saved under a new name at once, and the copy is read back to see what
    // the editor had loaded.
    fe.key('L').choose("MAP_town.txt").key('S').type("copy").key('Q');
    EDITMAP();
    done();
    ASSERT_FALSE(fe.menus().empty());
    EXPECT_EQ(fe.menus().front().texts, std::vector<std::string>{"MAP_town.txt"});
    const LOCATION copy = read_map("MAP_copy.txt");
    EXPECT_EQ(copy(10, 20).TERR, 6);
    EXPECT_EQ(copy(50, 1).TERR, 30);
    EXPECT_EQ(copy(11, 20).TERR, 1);
}

TEST_F(MapEditor, EscapeAndLowerQLeaveWhenNoPaintingWouldBeLost) {
    const std::string unsaved = I18N_MSGSTRING("EditMap", "Unsaved");
    struct Case {
        const char* what;
        std::function<void(ScriptedFrontEnd&)> script;
        int warnings;
    } cases[] = {
        {"Escape on a fresh board", [](ScriptedFrontEnd& f) { f.key(27); }, 0},
        {"q on a fresh board", [](ScriptedFrontEnd& f) { f.key('q'); }, 0},
        // Painting not saved: both keys say so and the editor stays; once saved, it
        // leaves.
        {"a painted board",
         [](ScriptedFrontEnd& f) {
             f.key(']').key(' ').key(27).key('q').key('S').type("kept").key(27);
         },
         2},
        // A board painted back to what it was loses nothing.
        {"a board painted back",
         [](ScriptedFrontEnd& f) { f.key(']').key(' ').key('[').key(' ').key(27); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own front end, so scripts and warnings do not mix. The fixture's one
        // is installed again before this one goes out of scope.
        ScriptedFrontEnd f;
        install_frontend(&f);
        c.script(f);
        EDITMAP();
        install_frontend(&fe);
        EXPECT_FALSE(f.failed()) << f.transcript_text();
        EXPECT_TRUE(f.script_done()) << f.transcript_text();
        int told = 0;
        for (const std::string& l : f.transcript())
            told += l.find(unsaved) != std::string::npos;
        EXPECT_EQ(told, c.warnings) << f.transcript_text();
    }
    // One step up from pen 1 gives 2, and the two refused attempts to leave did not lose that
    // tile.
    EXPECT_EQ(read_map("MAP_kept.txt")(1, 1).TERR, 2);
}

TEST_F(MapEditor, RefusedNamesAndEmptyListingsAreToldAndWriteNothing) {
    // With Series empty, L only gives a message and opens no menu, so no choice is queued for it.
    // The first S gets a refused name, the second is cancelled, and Q leaves.
    fe.key('L').key('S').type("../outside").key('S').cancel().key('Q');
    EDITMAP();
    done();
    EXPECT_TRUE(said(I18N_MSGSTRING("LoadMap", "No map files")));
    EXPECT_TRUE(said(I18N_MSGSTRING("SaveMap", "Not a plain name")));
    EXPECT_TRUE(fs::is_empty(dir / "Series"));
    // Seen from Series, ../outside is the temporary folder itself, so both names the file could
    // have got there are checked.
    EXPECT_FALSE(fs::exists(dir / "MAP_outside.txt"));
    EXPECT_FALSE(fs::exists(dir / "outside"));
}

} // namespace
} // namespace zk
