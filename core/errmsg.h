// The two error-reporting routines and the debug log behind them.
//
// The debug flavour writes every line to "debug.log" in the working folder (opened for
// appending, so it grows across runs; flushed per line); before it opens and after it
// closes, and in the release flavours, lines go to standard error, because standard
// output is the screen of the console builds. Linux has neither a debug output channel
// nor a console to open for a windowed program (INITIALIZECONSOLE), so lines go only
// to the log or standard error, and the box of the alerting routine is whatever the
// front end installs as the alert hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zk {

// The plain routine: one line, never anything more.
void ERRORMESSAGE_FORK(const std::string& message);
// The alerting routine: the same line, then the alert hook (a message box where a
// front end installs one).
void ERRORMESSAGE(const std::string& message);

// The alerting routine for a message about a file, written before + path + after: the
// line names the whole path, the box a shortened one (path_for_box), so that the reason
// after it stays in view however long the path is.
void ERRORMESSAGE_ABOUT_FILE(const std::string& before, const std::string& path,
                             const std::string& after);
// A path as the box shows it: the file's own name, its middle left out when it is long.
std::string path_for_box(const std::string& path);

// A fatal error that stops the program: the alerting routine, and where that line went
// only to the debug log, standard error too, so that a player who started the program
// from a terminal always reads why it stopped.
void report_fatal_error(const std::string& message);

using AlertHook = std::function<void(const std::string& message)>;
void set_alert_hook(AlertHook hook);

// While one lives, the alerting routine writes its lines at once but keeps its boxes
// back; they are shown when it ends. A caller that tells the player in its own words
// what failed does so before the box with the details comes up.
class HeldAlerts {
  public:
    HeldAlerts();
    ~HeldAlerts();
    HeldAlerts(const HeldAlerts&) = delete;
    HeldAlerts& operator=(const HeldAlerts&) = delete;

  private:
    AlertHook hook_;
    std::vector<std::string> held_;
};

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
