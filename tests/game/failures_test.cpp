// Bad files and failed saves as a player runs into them: each is told with the alerting
// box (handed to the scripted front end's transcript here), and nothing is lost.
#include "core/errmsg.h"
#include "game/braskhq.h"
#include "game/charfile.h"
#include "game/gamestarts.h"
#include "game/savefiles.h"
#include "game/unitfile.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "tests/game/modes_fixture.h"
#include "world/board.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

GEAR* named(int16_t kind, const std::string& name) {
    GEAR* g = NEWGEAR(nullptr);
    g->G = kind;
    INITGEAR(g);
    SETSATT(g, "name <" + name + ">");
    return g;
}

// The file system refuses writes beyond a few bytes while it lives, as a full disk
// would (the signal that would end the program is ignored, so the write fails).
struct FullDisk {
    rlimit old{};
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
    }
};

class Failures : public test::ModesTest {
  protected:
    GameStartServices saved_starts = game_start_services();
    std::vector<std::string> in_hq;
    void SetUp() override {
        ModesTest::SetUp();
        set_alert_hook([this](const std::string& m) { fe.alert(m); });
        GameStartServices& s = game_start_services();
        s.READCGEARS = load_saved_gears;
        s.SAVEUNIT = SAVEUNIT;
        s.HQMAIN = [this](CAMPAIGN* camp) { in_hq.push_back(GEARNAME(camp->SOURCE)); };
    }
    void TearDown() override {
        set_alert_hook(nullptr);
        game_start_services() = saved_starts;
        ModesTest::TearDown();
    }
    // A unit as the headquarters saves it, under the file name given.
    std::string saved_unit(const std::string& file) {
        GEAR* unit = named(GG_UNIT, "Brokers");
        SETNATT(unit, NAG_EXPERIENCE, NAS_CREDITS, 1234);
        INSERTSUBCOM(unit, named(GG_CHARACTER, "Ivo"));
        EXPECT_TRUE(save_gear_file(saves + file, unit));
        DISPOSEGEAR(unit);
        return test::read_bytes(saves + file);
    }
    // Whether the transcript holds the text in its lines from the mark on.
    bool told_since(size_t mark, const std::string& part) const {
        const auto& lines = fe.transcript();
        for (size_t i = mark; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Failures, BadFilesAreRefusedWithTheReasonAndKept) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void()> make;
        std::function<void()> open; // the player's way to the file
        const char* told;
    } cases[] = {
        {"a unit file cut short", "ZKUCut.txt",
         [this] {
             const std::string text = saved_unit("ZKUCut.txt");
             test::write_bytes(saves + "ZKUCut.txt", text.substr(0, text.size() / 2));
         },
         [this] {
             fe.choose("Cut");
             LOADUNIT();
         },
         "is cut short; it was not loaded."},
        {"an overlong credit number", "ZKUCredits.txt",
         [this] {
             std::string text = saved_unit("ZKUCredits.txt");
             const size_t at = text.find("0 4 2 1234");
             ASSERT_NE(at, std::string::npos) << text;
             text.replace(at, 10, "0 4 2 123412341234");
             test::write_bytes(saves + "ZKUCredits.txt", text);
         },
         [this] {
             fe.choose("Credits");
             LOADUNIT();
         },
         "holds a number out of range; it was not loaded."},
        {"a unit file under a character's name, hired", "CHABrokers.txt",
         [this] { saved_unit("CHABrokers.txt"); },
         [this] {
             GEAR* unit = named(GG_UNIT, "Hirers");
             fe.choose("Brokers").choose_value(-1);
             ADDPILOTTOUNIT(unit);
             EXPECT_EQ(unit->SUBCOM, nullptr);
             EXPECT_EQ(unit->INVCOM, nullptr);
             DISPOSEGEAR(unit);
         },
         "holds no character; it was not loaded."},
        {"a unit file under a character's name, for a campaign", "CHABrokers.txt",
         [this] { saved_unit("CHABrokers.txt"); },
         [this] {
             fe.choose("Brokers");
             STARTRPGCAMPAIGN({});
         },
         "holds no character; it was not loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in_hq.clear();
        const size_t mark = fe.transcript().size();
        c.make();
        const std::string before = test::read_bytes(saves + c.file);
        test::ReportedLines log;
        c.open();
        done();
        const std::string line = "Saved file \"" + saves + c.file + "\" " + c.told;
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << line;
        // The box names the file and keeps the reason in view; the line has the path.
        EXPECT_TRUE(told_since(mark, "ALERT Saved file \"" + std::string(c.file) + "\" " + c.told))
            << fe.transcript_text();
        EXPECT_TRUE(in_hq.empty());
        EXPECT_EQ(test::read_bytes(saves + c.file), before);
        fs::remove(saves + c.file);
    }
}

TEST_F(Failures, AFullDiskAtTheNewUnitsSaveIsToldAndOfferedAgain) {
    struct Case {
        const char* what;
        bool give_up;
    } cases[] = {{"the player gives up", true}, {"the disk has room again", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in_hq.clear();
        const size_t mark = fe.transcript().size();
        fe.type("Foxes");
        {
            FullDisk full;
            if (c.give_up) {
                fe.choose("Give Up");
                CREATENEWUNIT();
            } else {
                fe.choose("Try Again");
                const auto save = game_start_services().SAVEUNIT;
                int tries = 0;
                game_start_services().SAVEUNIT = [&](GEAR* unit) {
                    if (++tries == 2) ::setrlimit(RLIMIT_FSIZE, &full.old); // room was made
                    return save(unit);
                };
                CREATENEWUNIT();
                game_start_services().SAVEUNIT = save;
            }
        }
        done();
        EXPECT_TRUE(told_since(mark, "ALERT Can not write file \"ZKUFoxes.txt\": "))
            << fe.transcript_text();
        EXPECT_EQ(told_since(mark, "ALERT Not saved"), c.give_up); // the untranslated key
        EXPECT_EQ(fs::exists(saves + "ZKUFoxes.txt"), !c.give_up);
        // The unit's headquarters opens either way; its exit saves again.
        EXPECT_EQ(in_hq, std::vector<std::string>{"Foxes"});
        fs::remove(saves + "ZKUFoxes.txt");
    }
}

} // namespace
} // namespace zk
