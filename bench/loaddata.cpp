// Start-up loading of the shipped data: the macro table, the four prototype lists and
// every design under Design/ (what the enemy scanner reads). Argument 1 is the
// shipped set; 10 is the same data copied ten times, to show the cost is linear.
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "rules/startup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace zk;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A data folder holding the shipped set `copies` times: prototype files repeated
// inside themselves, every other design copied under new names.
fs::path make_data(int copies) {
    fs::path src = fs::path(ZK_SOURCE_DIR) / "data";
    if (copies == 1) return src;
    fs::path dst = fs::temp_directory_path() / ("zk_bench_data_" + std::to_string(copies));
    fs::remove_all(dst);
    for (const char* d : {"Design", "Series", "GameData"})
        fs::create_directories(dst / d);
    fs::copy_file(src / "GameData/zkpmacro.txt", dst / "GameData/zkpmacro.txt");
    for (const char* f : {"Series/ANPCdefault.txt", "Series/WMONdefault.txt",
                          "Series/STCdefault.txt", "Design/PC_Equipment.txt"}) {
        std::string text = slurp(src / f), all;
        for (int i = 0; i < copies; ++i)
            all += text;
        std::ofstream(dst / f, std::ios::binary) << all;
    }
    for (const auto& e : fs::directory_iterator(src / "Design")) {
        std::string name = e.path().filename().string();
        if (name == "PC_Equipment.txt" || e.path().extension() != ".txt") continue;
        for (int i = 0; i < copies; ++i)
            fs::copy_file(e.path(), dst / "Design" / (std::to_string(i) + "_" + name));
    }
    return dst;
}

void BM_LoadData(benchmark::State& state) {
    DEBUG_MEMORYLEAK = false;
    set_report_sink([](const std::string&) {});
    fs::path old = fs::current_path();
    fs::path data = make_data(static_cast<int>(state.range(0)));
    fs::current_path(data);
    start_gear_rule_modules();
    int64_t gears = 0;
    for (auto _ : state) {
        LOADARCHETYPES();
        GEAR* designs = AGGREGATEPATTERN("*.txt", "Design/");
        gears = NUMSIBLINGGEARS(designs);
        DISPOSEGEAR(designs);
        zkparser_fini();
    }
    finish_modules();
    state.counters["designs"] = static_cast<double>(gears);
    fs::current_path(old);
    set_report_sink(nullptr);
}
BENCHMARK(BM_LoadData)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
