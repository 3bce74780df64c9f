#include "core/errmsg.h"

#include "core/buildinfo.h"

#include <cstdio>

namespace zk {

namespace {
std::FILE* g_log = nullptr;
AlertHook g_alert_hook;
LineSink g_sink;
LineSink g_observer;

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
HeldAlerts::HeldAlerts() : hook_(std::move(g_alert_hook)) {
    g_alert_hook = [this](const std::string& message) { held_.push_back(message); };
}

HeldAlerts::~HeldAlerts() {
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

void report_fatal_error(const std::string& message) {
    ERRORMESSAGE(message);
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
    ERRORMESSAGE_FORK("DEBUG: errmsg(finalization)");
    if (g_log) std::fclose(g_log);
    g_log = nullptr;
}

} // namespace zk
