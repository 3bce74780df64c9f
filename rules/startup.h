// Start-up of the gear-rule modules.
#pragma once

namespace zk {

// Starts the gear-kind modules and then "gearutil" (their finalizations run with every
// other module's), and hands the design-file reader the kind rules it asks for.
void start_gear_rule_modules();

} // namespace zk
