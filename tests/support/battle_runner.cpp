/*
 * Plays battles between two computer-run sides and measures them. The constructor starts the game
 * in a temporary configuration folder and collects the mecha designs. After that, play seeds the
 * random source, builds a map, deploys both sides, swaps in its own services, runs the combat loop
 * and gathers the result before the campaign is freed. The working folder, random source and play
 * services are shared by the whole process, so the folder and services are put back afterwards.
 */
#include "tests/support/battle_runner.h"

#include "core/buildinfo.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/random.h"
#include "game/main_program.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "world/combatloop.h"
#include "world/deploy.h"
#include "world/playservices.h"
#include "world/randmap.h"
#include "world/teams.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace zk::testing {

namespace {

// The pilot of a bought enemy mecha of standard worth.
constexpr int16_t PILOT_STAT_POINTS = 90;
constexpr int16_t PILOT_SKILL_RANK = 3;

// The services a battle borrows, given back however it ends.
class BorrowedServices {
  public:
    BorrowedServices() : saved_(play_services()) {}
    ~BorrowedServices() { play_services() = saved_; }
    BorrowedServices(const BorrowedServices&) = delete;
    BorrowedServices& operator=(const BorrowedServices&) = delete;

  private:
    PlayServices saved_;
};

// Draws with replacement, so a design may appear twice. The design is drawn before the pilot, in
// separate statements, which fixes the order of random draws for a seed. The list must not be
// empty.
void deploy_side(GAMEBOARD* gb, const std::vector<GEAR*>& designs, int count, int team) {
    for (int i = 0; i < count; ++i) {
        GEAR* mek = CLONEGEAR(designs[Random(static_cast<int>(designs.size()))]);
        DEPLOYMEK(gb, mek, RANDOMPILOT(PILOT_STAT_POINTS, PILOT_SKILL_RANK), team);
    }
}

// Names must match exactly and the first match is taken; an unknown name throws.
void deploy_named(GAMEBOARD* gb, const std::vector<GEAR*>& designs,
                  const std::vector<std::string>& names, int team) {
    for (const std::string& name : names) {
        const auto d = std::find_if(designs.begin(), designs.end(),
                                    [&](GEAR* g) { return GEARNAME(g) == name; });
        if (d == designs.end()) throw std::invalid_argument("no design named " + name);
        DEPLOYMEK(gb, CLONEGEAR(*d), RANDOMPILOT(PILOT_STAT_POINTS, PILOT_SKILL_RANK), team);
    }
}

// The clock counts this thread's processor time alone, so take the difference between two calls on
// the same thread.
double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

HeadlessGame::HeadlessGame(const std::string& data_folder) {
    old_folder_ = std::filesystem::current_path().string();
    if (!data_folder.empty()) std::filesystem::current_path(data_folder);
    std::string pattern = (std::filesystem::temp_directory_path() / "zk_headless_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary configuration folder");
    config_ = pattern;
    std::filesystem::create_directory(std::filesystem::path(config_) / SAVE_GAME_DIRNAME);
    BuildInfo info;
    info.program = "headless";
    char* argv[] = {const_cast<char*>(info.program), config_.data(), nullptr};
    start_program(info, 2, argv);
    for (const FileName& f : list_files(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN)) {
        GEAR* list = read_design_file(std::string(DESIGN_DIRECTORY) + f.raw);
        // Takes the head off until the list is empty. Mecha move to designs_, which owns them,
        // with a plain pointer in mecha_ for picking by index; other gears are freed here.
        while (GEAR* g = list) {
            DELINKGEAR(list, g);
            if (g->G == GG_MECHA) {
                APPENDGEAR(designs_, g);
                mecha_.push_back(g);
            } else {
                DISPOSEGEAR(g);
            }
        }
    }
}

HeadlessGame::~HeadlessGame() {
    DISPOSEGEAR(designs_);
    finish_modules();
    // The error code forms keep a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(config_, ignored);
    std::filesystem::current_path(old_folder_, ignored);
}

std::vector<int32_t> HeadlessGame::map_styles() const {
    return named_map_styles();
}

BattleResult HeadlessGame::play(const BattleSetup& setup) {
    BattleResult result;
    if (mecha_.empty()) return result;
    // A battle starts as in a fresh program: the seed, no pilot name taken yet, and the
    // player's side gathering around the first of its own.
    seed_general_source(setup.seed);
    PURGE_CHECK_DUPLICATENAMES();
    clear_deployment_hints();
    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    scene->STAT[STAT_MAPGENERATOR] = static_cast<int16_t>(setup.map_style);
    CAMPAIGN* camp = NEWCAMPAIGN();
    camp->GB = RANDOMMAP(scene);
    GAMEBOARD* gb = camp->GB;
    gb->BRASKMODE = true;
    if (setup.team1.empty())
        deploy_side(gb, mecha_, setup.mecha_per_side, NAV_DEFPLAYERTEAM);
    else
        deploy_named(gb, mecha_, setup.team1, NAV_DEFPLAYERTEAM);
    if (setup.team2.empty())
        deploy_side(gb, mecha_, setup.mecha_per_side, NAV_DEFENEMYTEAM);
    else
        deploy_named(gb, mecha_, setup.team2, NAV_DEFENEMYTEAM);
    {
        BorrowedServices borrowed;
        PlayServices& s = play_services();
        // The tactical AI sits in the player's seat too.
        s.GETPLAYERINPUT = [](GEAR* mek, CAMPAIGN* c) {
            // GETAIINPUT is looked up at the call, so a replacement made by prepare drives the
            // player's side too.
            if (play_services().GETAIINPUT) play_services().GETAIINPUT(mek, c->GB);
        };
        // The cap is checked once a tick, where the scripts have just run.
        s.HANDLETRIGGERS = [scripts = s.HANDLETRIGGERS, &setup, &result](GAMEBOARD* b) {
            if (scripts) scripts(b);
            // A battle that has already been told to quit on this tick is not marked as capped.
            if (b->COMTIME >= setup.cap && !b->QUITTHEGAME) {
                b->QUITTHEGAME = true;
                result.capped = true;
            }
        };
        // Last, so that it may change or wrap any of the services above.
        if (setup.prepare) setup.prepare(camp);
        // Timing starts here so that map making, deployment and prepare are left out.
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = thread_cpu_seconds();
        result.outcome = COMBATMAIN(camp);
        result.loop_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.loop_cpu_seconds = thread_cpu_seconds() - cpu_start;
    }
    // These are read before DISPOSECAMPAIGN, because the board goes with the campaign. The
    // borrowed services are already back, so inspect does not see the battle's own ones.
    result.clock = gb->COMTIME;
    result.team1_left = NUMACTIVEMASTERS(gb, NAV_DEFPLAYERTEAM);
    result.team2_left = NUMACTIVEMASTERS(gb, NAV_DEFENEMYTEAM);
    if (setup.inspect) setup.inspect(camp);
    DISPOSECAMPAIGN(camp);
    return result;
}

} // namespace zk::testing
