// Start-up to the main menu and quitting from it, for every program of the build, timed
// from outside as a player meets them: each program is started in the run folder (the X
// and SDL programs on a virtual X server, the console ones on a pseudo-terminal) and
// watched through /proc until its main thread waits at the main menu; then the quit key
// is sent and the time until the process is reaped is taken.
//
// The main menu counts as reached when the main thread first waits in the graphical
// front end's frame clock (a wait for events with a timeout: a poll with a finite
// timeout, or a sleep), or, for the other programs, when it has slept without using the
// processor for 20 ms; the start of that quiet stretch is the moment taken. The
// graphical start-up waits on the X server too, but for ever (until its answer comes).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

enum class Kind { Console, XWindow, Graphical };

struct Program {
    std::string name;
    Kind screen;
};

// The main thread's current system call and its processor time so far, from /proc.
struct ThreadState {
    long syscall = -1;      // -1 while it runs
    long poll_timeout = -1; // the timeout argument when the call is a poll
    uint64_t cpu_ns = 0;
    uint64_t queued_ns = 0; // time it was ready to run but waited for a processor
};

std::optional<ThreadState> thread_state(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::ifstream call(base + "/syscall"), sched(base + "/schedstat");
    std::string first;
    ThreadState s;
    if (!(call >> first) || !(sched >> s.cpu_ns >> s.queued_ns)) return std::nullopt;
    if (first != "running") s.syscall = std::strtol(first.c_str(), nullptr, 10);
    std::string fds, count, timeout;
    if (s.syscall == SYS_poll && call >> fds >> count >> timeout)
        s.poll_timeout = long(int32_t(std::strtoul(timeout.c_str(), nullptr, 16)));
    return s;
}

// The virtual X server for the windowed programs, started once.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0) name_.append(":").append(buf, strcspn(buf, "\n"));
        for (int tries = 0; !name_.empty() && !display_ && tries < 50; ++tries) {
            display_ = XOpenDisplay(name_.c_str());
            if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~VirtualDisplay() {
        if (display_) XCloseDisplay(display_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

VirtualDisplay* g_display = nullptr;

void send_key(Display* d, Window w, KeySym sym) {
    XKeyEvent k{};
    k.display = d;
    k.window = w;
    k.root = DefaultRootWindow(d);
    k.same_screen = True;
    k.keycode = XKeysymToKeycode(d, sym);
    k.type = KeyPress;
    XSendEvent(d, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&k));
    k.type = KeyRelease;
    XSendEvent(d, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&k));
    XFlush(d);
}

// The program's window: the viewable child of the root (it is the only client of this
// server, and there is no window manager).
Window program_window(Display* d) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

struct Run {
    double start_ms = 0, exit_ms = 0, start_cpu_ms = 0, start_queued_ms = 0;
    bool ok = false;
};

Run run_once(const Program& p, const fs::path& run_folder, const fs::path& config) {
    Run r;
    const std::string exe = (run_folder.parent_path() / p.name).string();
    int master = -1;
    const auto t0 = Clock::now();
    pid_t pid = p.screen == Kind::Console ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
    if (pid == 0) {
        if (chdir(run_folder.c_str()) != 0) _exit(127);
        if (p.screen == Kind::Console) {
            setenv("TERM", "xterm", 1);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(exe.c_str(), exe.c_str(), config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return r;
    auto drain = [&] {
        char buf[65536];
        pollfd f{master, POLLIN, 0};
        while (master >= 0 && poll(&f, 1, 0) > 0 && (f.revents & POLLIN) &&
               read(master, buf, sizeof buf) > 0) {
        }
    };
    // Until the main menu: the rule of the program's kind (above), within ten seconds.
    bool quiet = false; // asleep, with no processor time used since quiet_since
    Clock::time_point quiet_since = t0;
    uint64_t quiet_cpu = 0;
    for (;;) {
        drain();
        const auto s = thread_state(pid);
        if (!s || ms_since(t0) > 10000) break;
        if (p.screen == Kind::Graphical) {
            if (s->syscall == SYS_clock_nanosleep ||
                (s->syscall == SYS_poll && s->poll_timeout > 0)) {
                r.start_ms = ms_since(t0);
                r.start_cpu_ms = s->cpu_ns / 1e6;
                r.start_queued_ms = s->queued_ns / 1e6;
                r.ok = true;
                break;
            }
        } else if (s->syscall < 0) {
            quiet = false;
        } else if (!quiet || s->cpu_ns != quiet_cpu) {
            quiet = true;
            quiet_since = Clock::now();
            quiet_cpu = s->cpu_ns;
        } else if (ms_since(quiet_since) >= 20) {
            r.start_ms = std::chrono::duration<double, std::milli>(quiet_since - t0).count();
            r.start_cpu_ms = quiet_cpu / 1e6;
            r.start_queued_ms = s->queued_ns / 1e6;
            r.ok = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    const auto quit = Clock::now();
    if (r.ok) {
        if (p.screen == Kind::Console) {
            const char esc = 27;
            r.ok = write(master, &esc, 1) == 1;
        } else if (Window w = program_window(g_display->display())) {
            // The graphical main menu has no cancel: its last entry, "Quit Game", is one up.
            if (p.screen == Kind::Graphical) {
                send_key(g_display->display(), w, XK_Up);
                send_key(g_display->display(), w, XK_Return);
            } else {
                send_key(g_display->display(), w, XK_Escape);
            }
        } else {
            r.ok = false;
        }
    }
    int status = 0;
    for (;;) {
        drain();
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (!r.ok || ms_since(quit) > 5000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.ok = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    r.exit_ms = ms_since(quit);
    if (master >= 0) close(master);
    r.ok = r.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void start_and_quit(benchmark::State& state, Program p) {
    const fs::path run_folder = fs::path(ZK_BINARY_DIR) / "run";
    // A returning player's configuration folder: made by a first run that is not counted.
    const fs::path config = fs::temp_directory_path() / ("zk_bench_programs_" + p.name);
    fs::remove_all(config);
    run_once(p, run_folder, config);
    std::vector<double> starts, exits, cpus, queued;
    for (auto _ : state) {
        const Run r = run_once(p, run_folder, config);
        if (!r.ok) {
            state.SkipWithError("the program did not reach its main menu or did not quit");
            break;
        }
        starts.push_back(r.start_ms);
        exits.push_back(r.exit_ms);
        cpus.push_back(r.start_cpu_ms);
        queued.push_back(r.start_queued_ms);
    }
    fs::remove_all(config);
    state.counters["start_ms"] = median(starts);
    // The main thread's processor time, and its time waiting for a processor (a busy
    // machine's share of start_ms).
    state.counters["start_cpu_ms"] = median(cpus);
    state.counters["start_queued_ms"] = median(queued);
    state.counters["exit_ms"] = median(exits);
}

} // namespace

int main(int argc, char** argv) {
    // Without a session bus the SDL programs' input-method support has the bus library
    // launch one first; a desktop session has one that answers at once, which an
    // address that refuses at once stands in for.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZK_NO_MESSAGEBOX", "1", 1);
    VirtualDisplay display;
    g_display = &display;
    if (display.display())
        setenv("DISPLAY", display.name().c_str(), 1);
    else
        fprintf(stderr, "No virtual X server (Xvfb): the windowed programs are left out.\n");
    const Program programs[] = {
        {"brask-gfx", Kind::Graphical},           {"brask-gfx-debug", Kind::Graphical},
        {"brask-gfx-release", Kind::Graphical},   {"brask-text", Kind::XWindow},
        {"brask-text-debug", Kind::XWindow},      {"brask-text-release", Kind::XWindow},
        {"brask-sdltext", Kind::XWindow},         {"brask-sdltext-debug", Kind::XWindow},
        {"brask-sdltext-release", Kind::XWindow}, {"brask-legacy", Kind::Console},
        {"brask-legacy-debug", Kind::Console},    {"brask-legacy-release", Kind::Console},
    };
    for (const Program& p : programs) {
        if (!fs::exists(fs::path(ZK_BINARY_DIR) / p.name)) continue;
        if (p.screen != Kind::Console && !display.display()) continue;
        benchmark::RegisterBenchmark(("BM_StartAndQuit/" + p.name).c_str(), start_and_quit, p)
            ->Iterations(9)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
