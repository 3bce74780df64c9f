// Saving and restoring the campaign once its first scene is set up: the adventure we
// ship, a new character deployed in Port Kessel with the town's people and map, the
// player's save (address book and campaign through the safe-write helper, synced to
// disk) and the restore (the file read and parsed into a new campaign). The goal is
// under 50 ms for the two together.
#include "tests/support/battle_runner.h"

#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/textio.h"
#include "game/campaignfile.h"
#include "game/talk.h"
#include "rules/characters.h"
#include "rules/pilots.h"
#include "story/grab.h"
#include "world/sceneplayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace zk;

struct FirstScene {
    CAMPAIGN* camp = NEWCAMPAIGN();
    GEAR* hero = nullptr;
    FirstScene() {
        camp->SOURCE = LOADFILE("ADV_VarroReach.txt", SERIES_DIRECTORY);
        if (!camp->SOURCE) std::abort();
        GEAR* forces = RANDOMPILOT(90, 3);
        SETSATT(forces, "name <Bench Hero>");
        DEPLOYJJANG(camp, camp->SOURCE->SUBCOM, forces);
        hero = GG_LOCATEPC(camp->GB);
        if (!hero) std::abort();
        STORESATT(PHONE_NAME_LIST, "Dorn Halvick <the mechanic of Port Kessel>");
    }
    ~FirstScene() { DISPOSECAMPAIGN(camp); }
};

void save_and_restore(benchmark::State& state, FirstScene* scene) {
    const std::string path = campaign_save_path(PILOTNAME(scene->hero));
    const std::string book = address_book_path(PILOTNAME(scene->hero));
    size_t bytes = 0;
    for (auto _ : state) {
        if (!PCSAVECAMPAIGN(scene->camp, scene->hero, true)) std::abort();
        std::string text;
        if (!read_text_file(path, text)) std::abort();
        bytes = text.size();
        TextReader in(std::move(text));
        CAMPAIGN* back = READCAMPAIGN(in);
        if (!back || !back->GB->SCENE) std::abort();
        LOADADDRESSBOOK(book);
        DISPOSECAMPAIGN(back);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

} // namespace

int main(int argc, char** argv) {
    zk::testing::HeadlessGame game(std::string(ZK_SOURCE_DIR) + "/data");
    FirstScene scene;
    benchmark::RegisterBenchmark("BM_SaveAndRestoreAfterTheFirstScene", save_and_restore, &scene)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
