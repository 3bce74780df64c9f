// The two error-reporting routines and the debug log behind them.
#pragma once

#include <functional>
#include <string>

namespace zk {

// The plain routine: one line to the debug log (debug flavour) or standard error.
void ERRORMESSAGE_FORK(const std::string& message);
// The alerting routine: the same line, then the alert hook (a message box where a
// front end installs one).
void ERRORMESSAGE(const std::string& message);

using AlertHook = std::function<void(const std::string& message)>;
void set_alert_hook(AlertHook hook);

// While a console screen owns the terminal, report lines are handed to this sink
// instead of being written (the screen prints them after it closes). Empty: write.
using LineSink = std::function<void(const std::string& line)>;
void set_report_sink(LineSink sink);

// Test hook: every reported line is also passed here (empty: none).
void set_report_observer(LineSink observer);

bool FP_READY();
void errmsg_init(); // opens debug.log in the debug flavour
void errmsg_fini();

} // namespace zk
