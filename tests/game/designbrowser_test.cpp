/*
 * Runs DESIGNDIRBROWSER on a temporary Design folder, once with a graphical and once with a text
 * front end. The fixture puts its own loader and part browser into the shared game start services
 * and works from the temporary folder, so relative paths lead there. A test installs its front end
 * and queues all answers before the call, then compares the menus and the gears that were opened.
 */
#include "core/gears.h"
#include "frontend/scripted.h"
#include "game/gamestarts.h"
#include "tests/core/files_fixtures.h"
#include "tests/support/text_scripted.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Design files whose lines read "kind name"; the loader makes one gear per line.
class DesignBrowser : public ::testing::Test {
  protected:
    test::TempFolder dir;
    // Read before SetUp changes the working folder. TearDown goes back to it before dir is
    // destroyed, so the temporary folder is no longer the current one by then.
    fs::path old_cwd = fs::current_path();
    GameStartServices saved = game_start_services();
    std::vector<std::string> browsed;

    void SetUp() override {
        fs::create_directories(dir / "Design");
        fs::current_path(dir.path);
        test::write_bytes("Design/b.txt", "0 Zephyr\n4 Rifle\n0 Anvil\n");
        test::write_bytes("Design/a.txt", "0 Mauler\n");
        GameStartServices& s = game_start_services();
        s.LOADFILE = [](const std::string& name, const std::string& folder) -> GEAR* {
            std::istringstream in(test::read_bytes(folder + name));
            GEAR* list = nullptr;
            int kind;
            std::string gear_name;
            // Reading stops at the end of the file or at a line without a leading number; an empty
            // file gives a null list.
            while (in >> kind >> gear_name) {
                GEAR* g = NEWGEAR(nullptr);
                g->G = static_cast<int16_t>(kind);
                SETSATT(g, "NAME <" + gear_name + ">");
                APPENDGEAR(list, g);
            }
            return list;
        };
        s.MECHAPARTBROWSER = [this](GEAR* mecha, const Redraw&) {
            browsed.push_back(GEARSATTVALUE(mecha, "NAME"));
        };
    }
    void TearDown() override {
        // The replaced services capture this fixture, so they must not stay installed after it is
        // gone.
        game_start_services() = saved;
        install_frontend(nullptr);
        fs::current_path(old_cwd);
    }
};

TEST_F(DesignBrowser, GraphicalBrowserListsTheMechaOfAllFilesByPosition) {
    ScriptedFrontEnd fe;
    install_frontend(&fe);
    fe.choose("Zephyr").choose("Anvil").choose("  Exit");
    DESIGNDIRBROWSER({});
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    ASSERT_FALSE(fe.menus().empty());
    EXPECT_EQ(fe.menus()[0].texts,
              (std::vector<std::string>{"Anvil", "Mauler", "Zephyr", "  Exit"}));
    // Positions run on through the files in name order and count gears that are not listed: Mauler
    // 1, Zephyr 2, Rifle 3, Anvil 4. The rifle is no mecha and gets no line, but it still moves
    // Anvil to 4.
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{4, 1, 2, -1}));
    EXPECT_EQ(browsed, (std::vector<std::string>{"Zephyr", "Anvil"}));
}

TEST_F(DesignBrowser, TextBrowserListsFilesThenTheGearsOfAFile) {
    test::TextScripted fe;
    install_frontend(&fe);
    fe.choose("b.txt").choose("Rifle").key(' ').choose("  Cancel");
    // A file with a single gear opens it directly, so a.txt needs no choice from a gear menu and
    // no Cancel.
    fe.choose("a.txt").key(' ').choose("  Exit"); // a mecha's one-line summary waits too
    DESIGNDIRBROWSER({});
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    ASSERT_GE(fe.menus().size(), 2u);
    EXPECT_EQ(fe.menus()[0].texts, (std::vector<std::string>{"a.txt", "b.txt", "  Exit"}));
    EXPECT_EQ(fe.menus()[1].texts,
              (std::vector<std::string>{"Anvil", "Rifle", "Zephyr", "  Cancel"}));
    // Here the positions start again within the file: Zephyr 1, Rifle 2, Anvil 3, shown sorted by
    // name.
    EXPECT_EQ(fe.menus()[1].values, (std::vector<int32_t>{3, 2, 1, -1}));
    EXPECT_EQ(fe.shown, (std::vector<std::string>{"Rifle", "Mauler"}));
    EXPECT_NE(fe.transcript_text().find("Battroid MV:"), std::string::npos);
}

} // namespace
} // namespace zk
