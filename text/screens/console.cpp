// The plain console on curses. The cell grid is copied to the curses screen before the
// game waits; nothing else may write to the terminal while the screen is open, so
// error lines are kept and printed once the terminal is restored. The terminal is also
// restored when the program is ended by a signal.
#include "text/screens/console.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/keymap.h"
#include "core/mbcs.h"
#include "text/text_module.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <ncursesw/curses.h>
#include <signal.h>

namespace zk {

namespace {

// Our colour indexes (blue is 1, red 4) to the curses order (red is 1, blue 4).
constexpr short CURSES_COLOUR[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::vector<std::string> g_held_lines;
volatile std::sig_atomic_t g_screen_open = 0;

// Every signal whose default action ends the program. A file-size limit's signal is not
// among them: the program ignores it, so that such a write fails as on a full disk.
constexpr int FATAL_SIGNALS[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGSEGV,   SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,  SIGPOLL, SIGPWR,  SIGSTKFLT};
struct sigaction g_before[NSIG];
bool g_taken[NSIG];

void restore_on_signal(int sig, siginfo_t* info, void*) {
    if (g_screen_open) endwin();
    g_screen_open = 0;
    // What was there before (the default, or a sanitizer's report) then takes the
    // signal: a fault raised by the processor comes again as the instruction is retried,
    // any other signal is sent once more.
    sigaction(sig, &g_before[sig], nullptr);
    if (info && info->si_code > 0 &&
        (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL))
        return;
    raise(sig);
}

// Takes over the fatal signals that are in their default state or caught by another
// handler; a signal the program was started with ignored stays ignored.
void take_fatal_signals() {
    for (int sig : FATAL_SIGNALS) {
        struct sigaction before {};
        if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_sigaction = restore_on_signal;
        ours.sa_flags = SA_SIGINFO;
        sigemptyset(&ours.sa_mask);
        g_before[sig] = before;
        g_taken[sig] = sigaction(sig, &ours, nullptr) == 0;
    }
}

void give_back_fatal_signals() {
    for (int sig : FATAL_SIGNALS)
        if (g_taken[sig]) {
            sigaction(sig, &g_before[sig], nullptr);
            g_taken[sig] = false;
        }
}

void print_held_lines() {
    set_report_sink(nullptr);
    for (const std::string& line : g_held_lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    g_held_lines.clear();
}

// The end of the input means the player is gone, as when the terminal hangs up: nothing
// more is saved, the terminal is restored and the program ends with an error line.
[[noreturn]] void input_gone() {
    if (g_screen_open) {
        curs_set(1);
        endwin();
        g_screen_open = 0;
    }
    print_held_lines();
    const char* line = "The input has ended; the game stops without saving.";
    ERRORMESSAGE_FORK(line);
    if (FP_READY()) std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
    std::_Exit(1);
}

// One key or character from curses, waiting for it. A read that fails for any reason
// but a signal is the end of the input.
int next_wch(wint_t& ch) {
    for (;;) {
        errno = 0;
        const int kind = get_wch(&ch);
        if (kind != ERR) return kind;
        if (errno != EINTR) input_gone();
    }
}

class ConsoleScreen : public TextScreen {
  public:
    ConsoleScreen(int cols, int rows) : grid_(cols, rows, TENC, GridStyle::Console) {}

    bool open() {
        std::setlocale(LC_CTYPE, "");
        set_report_sink([](const std::string& line) { g_held_lines.push_back(line); });
        // Before curses starts: it then leaves these signals to us, and what takes them
        // after us is what the program had, not curses' own exit.
        take_fatal_signals();
        if (!newterm(nullptr, stdout, stdin)) {
            give_back_fatal_signals();
            return false;
        }
        g_screen_open = 1;
        cbreak();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(25);
        curs_set(0);
        if (has_colors()) {
            start_color();
            colours_ = COLORS >= 16 ? 16 : 8;
        }
        utf8_ = TENC == UTF8;
        return true;
    }

    ~ConsoleScreen() override {
        if (g_screen_open) {
            curs_set(1);
            endwin();
            g_screen_open = 0;
            give_back_fatal_signals();
        }
        print_held_lines();
    }

    ScreenKind kind() const override { return ScreenKind::Console; }
    CellGrid& grid() override { return grid_; }

    void present() override {
        if (LINES < grid_.rows() || COLS < grid_.cols()) {
            show_too_small();
            return;
        }
        for (int y = 0; y < grid_.rows(); ++y)
            for (int x = 0; x < grid_.cols(); ++x)
                draw_cell(x, y);
        if (grid_.cursor_visible() && grid_.cursor_col() < grid_.cols() &&
            grid_.cursor_row() < grid_.rows()) {
            curs_set(1);
            move(grid_.cursor_row(), grid_.cursor_col());
        } else {
            curs_set(0);
        }
        refresh();
    }

    int read_key() override {
        for (;;) {
            wint_t ch = 0;
            const int kind = next_wch(ch);
            if (kind == KEY_CODE_YES) {
                if (ch == KEY_RESIZE) {
                    clear();
                    present();
                    continue;
                }
                return special_key(int(ch));
            }
            if (ch == 127) return KBD_BS; // the terminal's backspace
            // Typed characters beyond ASCII never stand for special keys.
            return ch < 128 ? int(ch) : 0;
        }
    }

    void discard_keys() override { flushinp(); }

    std::string get_line(const std::string& initial, int max_cells, bool& cancelled) override {
        std::string text = initial;
        int8_t state = 0;
        std::string work;
        cancelled = false;
        for (;;) {
            grid_.gotoxy(1, 1);
            grid_.clreol();
            grid_.write(text);
            grid_.gotoxy(text_cells(text, grid_.encoding()) + 1, 1);
            present();
            wint_t ch = 0;
            const int kind = next_wch(ch);
            std::string bytes;
            if (kind == KEY_CODE_YES) {
                if (ch == KEY_RESIZE) {
                    clear();
                    continue;
                }
                bytes = std::string(1, char(line_key(int(ch))));
            } else if (ch == 127) {
                bytes = "\b";
            } else {
                bytes = to_terminal_bytes(ch);
            }
            bool done = false;
            for (char b : bytes) {
                const auto key = static_cast<uint8_t>(b);
                if (key == KBD_LF || key == KBD_RET || key == KBD_ESC) {
                    done = true;
                    if (key == KBD_ESC) {
                        text.clear();
                        cancelled = true;
                    }
                    break;
                }
                if (key == 0) continue;
                EDITMBCHARSTR(text, 127, static_cast<int16_t>(max_cells), key, nullptr, state,
                              work);
            }
            if (done) break;
        }
        return text;
    }

    void delay(int ms) override { napms(ms); }

  private:
    // Cursor and keypad keys mean the keys of their movement commands.
    static int special_key(int k) {
        switch (k) {
        case KEY_ENTER:
            return ' ';
        case KEY_BACKSPACE:
            return KBD_BS;
        case KEY_HOME:
        case KEY_A1:
            return KEYMAP[KMC_UPLEFT].KCODE;
        case KEY_UP:
            return KEYMAP[KMC_UP].KCODE;
        case KEY_PPAGE:
        case KEY_A3:
            return KEYMAP[KMC_UPRIGHT].KCODE;
        case KEY_LEFT:
            return KEYMAP[KMC_LEFT].KCODE;
        case KEY_B2:
            return '5';
        case KEY_RIGHT:
            return KEYMAP[KMC_RIGHT].KCODE;
        case KEY_END:
        case KEY_C1:
            return KEYMAP[KMC_DOWNLEFT].KCODE;
        case KEY_DOWN:
            return KEYMAP[KMC_DOWN].KCODE;
        case KEY_NPAGE:
        case KEY_C3:
            return KEYMAP[KMC_DOWNRIGHT].KCODE;
        case KEY_IC:
            return '0';
        case KEY_DC:
            return '.';
        default:
            break;
        }
        if (k == KEY_F(12) && CHEAT_DISPLAY) CHEAT_DISPLAY_SW = !CHEAT_DISPLAY_SW;
        return 0;
    }

    // In the line editor the keypad types its digits.
    static int line_key(int k) {
        switch (k) {
        case KEY_ENTER:
            return KBD_LF;
        case KEY_BACKSPACE:
            return KBD_BS;
        case KEY_HOME:
        case KEY_A1:
            return '7';
        case KEY_UP:
            return '8';
        case KEY_PPAGE:
        case KEY_A3:
            return '9';
        case KEY_LEFT:
            return '4';
        case KEY_B2:
            return '5';
        case KEY_RIGHT:
            return '6';
        case KEY_END:
        case KEY_C1:
            return '1';
        case KEY_DOWN:
            return '2';
        case KEY_NPAGE:
        case KEY_C3:
            return '3';
        case KEY_IC:
            return '0';
        case KEY_DC:
            return '.';
        default:
            return 0;
        }
    }

    static std::string to_terminal_bytes(wint_t ch) {
        char buf[MB_LEN_MAX];
        std::mbstate_t st{};
        const size_t n = std::wcrtomb(buf, wchar_t(ch), &st);
        if (n == size_t(-1)) return {};
        return std::string(buf, n);
    }

    short pair_for(CellColour fg, CellColour bg) {
        if (!colours_) return 0;
        const short f = curses_colour(fg), b = curses_colour(bg);
        const auto key = std::make_pair(f, b);
        auto it = pairs_.find(key);
        if (it != pairs_.end()) return it->second;
        if (next_pair_ >= COLOR_PAIRS) return 0;
        const short n = next_pair_++;
        init_pair(n, f, b);
        pairs_[key] = n;
        return n;
    }

    short curses_colour(CellColour c) const {
        if (is_rgb_cell(c)) return 7;
        const short index = CURSES_COLOUR[c & 15];
        return colours_ == 16 ? index : short(index & 7);
    }

    void draw_cell(int x, int y) {
        const Cell& c = grid_.at(x, y);
        if (c.wide_tail) {
            // A tail whose head was overwritten is a blank.
            if (x > 0 && !grid_.at(x - 1, y).wide_tail && !grid_.at(x - 1, y).empty()) return;
        }
        attr_t attr = COLOR_PAIR(pair_for(c.fg, c.bg));
        if (colours_ == 8 && !is_rgb_cell(c.fg) && (c.fg & 8)) attr |= A_BOLD;
        attrset(attr);
        if (c.empty() || c.wide_tail) {
            mvaddch(y, x, ' ');
        } else if (c.glyph && !utf8_) {
            mvaddch(y, x, line_glyph(c.glyph, c.bytes[0]));
        } else {
            mvaddstr(y, x, c.text().c_str());
        }
    }

    static chtype line_glyph(char32_t g, char fallback) {
        switch (g) {
        case 0x250C:
        case 0x2552:
            return ACS_ULCORNER;
        case 0x2510:
        case 0x2555:
            return ACS_URCORNER;
        case 0x2514:
        case 0x2558:
            return ACS_LLCORNER;
        case 0x2518:
        case 0x255B:
            return ACS_LRCORNER;
        case 0x2500:
        case 0x2550:
            return ACS_HLINE;
        case 0x2502:
            return ACS_VLINE;
        case 0x25B2:
            return ACS_UARROW;
        case 0x25BC:
            return ACS_DARROW;
        case 0x25C4:
            return ACS_LARROW;
        case 0x25BA:
            return ACS_RARROW;
        default:
            return chtype(static_cast<unsigned char>(fallback));
        }
    }

    void show_too_small() {
        erase();
        attrset(A_NORMAL);
        const std::string notice = "The terminal is " + std::to_string(COLS) + " x " +
                                   std::to_string(LINES) + "; the game needs " +
                                   std::to_string(grid_.cols()) + " x " +
                                   std::to_string(grid_.rows()) + ". Please enlarge it.";
        for (int y = 0, i = 0; y < LINES && size_t(i) < notice.size(); ++y, i += COLS)
            mvaddnstr(y, 0, notice.c_str() + i, COLS);
        refresh();
    }

    CellGrid grid_;
    int colours_ = 0;
    bool utf8_ = false;
    std::map<std::pair<short, short>, short> pairs_;
    short next_pair_ = 1;
};

std::unique_ptr<TextScreen> open_console(int cols, int rows) {
    auto screen = std::make_unique<ConsoleScreen>(cols, rows);
    if (!screen->open()) {
        ERRORMESSAGE("The terminal cannot be opened as a screen.");
        return nullptr;
    }
    return screen;
}

} // namespace

void use_console_screen() {
    use_text_screen(open_console, ScreenKind::Console);
}

} // namespace zk
