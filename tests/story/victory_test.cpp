/*
 * Runs the VICTORY script command from start to end and checks both what it shows and the text
 * file it writes. Setup points the global CONFIG_DIRECTORY at a temporary folder, so the saved
 * history can be read back from there, and teardown puts the old path back. Keys are queued before
 * the command, because it reads them while it runs.
 */
#include "core/buildinfo.h"
#include "core/gears_base.h"
#include "core/textlist.h"
#include "story/commands_msg.h"
#include "story_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

class Victory : public StoryTest {
  protected:
    std::string saved_config;
    std::filesystem::path dir;
    void SetUp() override {
        StoryTest::SetUp();
        saved_config = CONFIG_DIRECTORY;
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/zk-victory-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        CONFIG_DIRECTORY = dir.string() + "/";
        for (int r = 0; r <= 7; ++r)
            fe.set_message("STATRANK" + std::to_string(r), "rank" + std::to_string(r));
    }
    void TearDown() override {
        CONFIG_DIRECTORY = saved_config;
        std::filesystem::remove_all(dir);
        StoryTest::TearDown();
    }
    std::vector<std::string> saved(const std::string& name) {
        std::vector<std::string> out;
        // The caller owns the loaded list, so its lines are copied before it is disposed of.
        SATT* list = LOADSTRINGLIST((dir / name).string());
        for (SATT* s = list; s; s = s->NEXT)
            out.push_back(s->INFO);
        DISPOSESATT(list);
        return out;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Victory, TheHistoryIsShownAndSaved) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Ada Vell");
    pc->STAT[1] = 17;
    pc->STAT[2] = 19;
    SETNATT(pc, NAG_SKILL, 3, 4);
    ADDSATT(adv->SA, "HISTORY", "Crossed the dunes.");
    GEAR* mek = make(gb->MEKS, nullptr, GG_MECHA, 0, {"NAME <Heron>"});
    SETNATT(mek, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    GEAR* body = make(mek->SUBCOM, mek, GG_MODULE, GS_BODY, {"NAME <Torso>"});
    GEAR* cockpit = make(body->SUBCOM, body, GG_COCKPIT, 0, {"NAME <Seat>"});
    // The pilot hangs under the cockpit in the same tree, so a plain walk through the mecha would
    // list it too.
    make(cockpit->SUBCOM, cockpit, GG_CHARACTER, 0, {"NAME <Stowaway>"});
    fe.key(' ').key(27);
    run(nullptr, "VICTORY");
    EXPECT_EQ(adv->S, 1);
    // The blank in the character's name becomes %20 in the file name.
    const auto lines = saved("Ada%20Vell.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Ada Vell");
    // A stat of 17 falls in rank 6 and one of 19 in rank 7.
    EXPECT_TRUE(has(lines, "17  (rank6)"));
    EXPECT_TRUE(has(lines, "19  (rank7)"));
    EXPECT_TRUE(has(lines, "Crossed the dunes."));
    EXPECT_TRUE(has(lines, ">Seat"));
    EXPECT_FALSE(has(lines, "Stowaway")) << "a cockpit's pilot is not listed";
    EXPECT_NE(fe.transcript_text().find("MORETEXT from 1"), std::string::npos);
    EXPECT_FALSE(fe.failed()) << fe.failure();
}

TEST_F(Victory, OnTheGraphicalScreenTheAnnouncementIsPaintedBeforeTheWait) {
    character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Ada Vell");
    const BuildInfo saved = build_info();
    BuildInfo graphics = saved;
    graphics.screen = Screen::Graphics;
    set_build_info(graphics);
    fe.key(' ').key(27);
    run(nullptr, "VICTORY");
    // The build info is global, so it goes back before the check and later tests see the old
    // screen.
    set_build_info(saved);
    const auto& lines = fe.transcript();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MORE over its screen"), lines.end())
        << fe.transcript_text();
}

TEST_F(Victory, WithoutAPlayerCharacter) {
    fe.key(' ').key(27);
    run(nullptr, "VICTORY");
    // With no character to name the file after, the text goes to out.txt.
    EXPECT_TRUE(std::filesystem::exists(dir / "out.txt"));
    fe.key(' ').key(27);
    std::string t = "x";
    INVOKEEVENT("VICTORY", nullptr, nullptr, t); // no board at all
    EXPECT_FALSE(fe.failed()) << fe.failure();
}

} // namespace
} // namespace zk
