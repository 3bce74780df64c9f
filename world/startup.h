// Start-up of the world modules.
#pragma once

namespace zk {

// Starts the board, effect-report, sound-label and random-map modules (their finalizations run
// with every other module's).
void start_world_modules();
// Hands the rules below the world services they call (damage triggers and sounds).
void install_world_services();

} // namespace zk
