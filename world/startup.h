// Start-up of the world modules.
#pragma once

namespace zk {

// Starts the board, effect-report, sound-label and random-map modules (their finalizations run
// with every other module's).
void start_world_modules();

} // namespace zk
