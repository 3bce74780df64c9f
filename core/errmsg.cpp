/*
 * Routes a report line to one of three places and, for alerts, hands it on to a hook as well. The
 * log has priority, then the sink, then standard error; the observer sees the line in any case.
 * The hooks and the log handle are file-wide state, so errmsg_init and the setters change what
 * later calls do.
 */
#include "core/errmsg.h"

#include "core/buildinfo.h"
#include "core/mbcs.h"

#include <algorithm>
#include <cstdio>

namespace zk {

namespace {
std::FILE* g_log = nullptr;
AlertHook g_alert_hook;
LineSink g_sink;
LineSink g_observer;

// Flushed at once, so the line is out of the buffer if the program stops abruptly afterwards.
void write_line(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
} // namespace

bool FP_READY() {
    return g_log != nullptr;
}

void set_alert_hook(AlertHook hook) {
    g_alert_hook = std::move(hook);
}
// The new hook captures this, which is why copying is deleted. Nested holders must end in reverse
// order, since each puts back the hook it found.
HeldAlerts::HeldAlerts() : hook_(std::move(g_alert_hook)) {
    g_alert_hook = [this](const std::string& message) { held_.push_back(message); };
}

HeldAlerts::~HeldAlerts() {
    // Restored before the replay, so held messages reach the earlier hook; if that belongs to an
    // outer holder, they are held there in turn.
    g_alert_hook = std::move(hook_);
    if (g_alert_hook)
        for (const std::string& message : held_)
            g_alert_hook(message);
}

void set_report_sink(LineSink sink) {
    g_sink = std::move(sink);
}
void set_report_observer(LineSink observer) {
    g_observer = std::move(observer);
}

void ERRORMESSAGE_FORK(const std::string& message) {
    if (g_observer) g_observer(message);
    if (g_log) {
        write_line(g_log, message);
        return;
    }
    if (g_sink) {
        g_sink(message);
        return;
    }
    write_line(stderr, message);
}

void ERRORMESSAGE(const std::string& message) {
    ERRORMESSAGE_FORK(message);
    if (g_alert_hook) g_alert_hook(message);
}

void ERRORMESSAGE_ABOUT_FILE(const std::string& before, const std::string& path,
                             const std::string& after) {
    ERRORMESSAGE_FORK(before + path + after);
    if (g_alert_hook) g_alert_hook(before + path_for_box(path) + after);
}

// A name of 50 single-byte characters keeps bytes 0 to 19 and 34 to 49, giving 39 bytes with the
// dots.
std::string path_for_box(const std::string& path) {
    // Short enough that a box of a few narrow lines holds it with its reason.
    constexpr size_t LONGEST = 40, HEAD = 20, TAIL = 16;
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() <= LONGEST) return name;
    // Cut between characters: the first one that starts at HEAD bytes or later, and the
    // first one that starts within the last TAIL bytes.
    size_t head = name.size(), tail = name.size();
    for (size_t at = 0; at < name.size();) {
        if (head == name.size() && at >= HEAD) head = at;
        if (at >= name.size() - TAIL) {
            tail = at;
            break;
        }
        // Clamped so the scan always advances and never passes the end.
        at += std::clamp<size_t>(LENGTHMBCHAR(static_cast<uint8_t>(name[at])), 1, name.size() - at);
    }
    return name.substr(0, head) + "..." + name.substr(tail);
}

void report_fatal_error(const std::string& message) {
    ERRORMESSAGE(message);
    // Without a log, ERRORMESSAGE already used the sink or standard error, and going on would
    // print the line twice.
    if (!g_log) return;
    if (g_sink)
        g_sink(message);
    else
        write_line(stderr, message);
}

void errmsg_init() {
    if (!is_debug_build()) return;
    g_log = std::fopen("debug.log", "ab");
    if (!g_log) g_log = std::fopen("debug.log", "wb");
    ERRORMESSAGE_FORK("DEBUG: errmsg");
}

void errmsg_fini() {
    if (!is_debug_build()) return;
    // Written before the close so that it still lands in the log.
    ERRORMESSAGE_FORK("DEBUG: errmsg(finalization)");
    if (g_log) std::fclose(g_log);
    g_log = nullptr;
}

} // namespace zk
