// The real start-up fills every hook of every service table: a hook that only a test
// installs proves its routine, never the game.
#include "core/hooktables.h"
#include "frontend/scripted.h"
#include "tests/support/started_game.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace zk {
namespace {

// Hooks whose provider another issue is still building, by table, with that provider.
// Whoever installs one at start-up removes its line; the list ends empty.
const std::map<std::string, std::map<std::string, std::string>> PENDING = {
    {"StoryServices",
     {
     }},
};

TEST(StartUp, EveryServiceHookIsInstalled) {
    ScriptedFrontEnd fe;
    install_frontend(&fe);
    auto game = std::make_unique<testing::StartedGame>();

    std::set<std::string> seen;
    for (const HookTable& table : hook_tables()) {
        seen.insert(table.name);
        const auto pending = PENDING.find(table.name);
        std::set<std::string> empty;
        for (const std::string& hook : table.empty_hooks()) {
            empty.insert(hook);
            const bool waits = pending != PENDING.end() && pending->second.count(hook);
            EXPECT_TRUE(waits) << table.name << "." << hook << " is empty after start-up";
        }
        if (pending == PENDING.end()) continue;
        for (const auto& [hook, provider] : pending->second)
            EXPECT_TRUE(empty.count(hook))
                << table.name << "." << hook << " is installed now: " << provider
                << " removes it from PENDING";
    }
    for (const auto& [table, hooks] : PENDING)
        EXPECT_TRUE(seen.count(table)) << "no table " << table << " is registered";

    game.reset();
    install_frontend(nullptr);
}

} // namespace
} // namespace zk
