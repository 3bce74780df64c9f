#include "text/text_module.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/textlist.h"
#include "game/main_program.h"
#include "game/zkbrask.h"
#include "text/text_frontend.h"

#include <cstdio>
#include <cstdlib>

namespace zk {

namespace {

ScreenOpener g_open = nullptr;
ScreenKind g_kind = ScreenKind::Console;
std::unique_ptr<TextScreen> g_screen;
std::unique_ptr<CellFrontEnd> g_frontend;
bool g_opening = false; // a screen is being opened: its own failure is reported, not shown

// The debug flavour names the parts of the text front end as they start and finish,
// the screen's own part where it starts: the SDL grid before the zones, the window
// inside them.
const char* screen_part() {
    switch (g_kind) {
    case ScreenKind::SdlGrid:
        return "ascii_sdl";
    case ScreenKind::Window:
        return "w32crt";
    case ScreenKind::Console:
        break;
    }
    return nullptr;
}

void debug_line(const char* part, bool finish) {
    if (part && is_debug_build())
        ERRORMESSAGE_FORK(std::string("DEBUG: ") + part + (finish ? "(finalization)" : ""));
}

// The box of the alerting error routine, over whatever the screen shows.
void show_alert(const std::string& message) {
    if (g_frontend) g_frontend->show_alert(message);
}

// An alert before the screen is open (a configuration folder that cannot be made) is
// shown in a window of the default size opened for it, so that a player who started
// the program from a desktop sees why it stops; it closes after the key. As with the
// graphical build's box, ZK_NO_MESSAGEBOX leaves the line on standard error alone.
void startup_alert(const std::string& message) {
    if (g_screen || !g_open || g_opening || std::getenv("ZK_NO_MESSAGEBOX")) return;
    g_opening = true;
    const std::unique_ptr<TextScreen> screen = g_open(SCREENCOLUMNS, SCREENROWS);
    g_opening = false;
    if (!screen) return; // no display: the line on standard error is all there is
    CellFrontEnd(*screen).show_alert(message);
}

void text_init() {
    // Without the screen message table nothing could be shown: the program stops, as
    // the graphical build does, before a screen opens.
    if (std::FILE* table = open_text_file(STANDARD_MESSAGE_FILE)) {
        std::fclose(table);
    } else {
        report_fatal_error("Standard_Message_File was not found.");
        fatal_exit(1);
    }
    // A damaged table would leave the menus and prompts blank: it stops the program too.
    SATT* table = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
    const std::string missing = first_missing_main_menu_message(table);
    DISPOSESATT(table);
    if (!missing.empty()) {
        report_fatal_error("Standard_Message_File lacks \"" + missing + "\".");
        fatal_exit(1);
    }
    if (g_kind == ScreenKind::SdlGrid) {
        debug_line(screen_part(), false);
        debug_line("w32eb", false); // the grid's line input is the native edit box
    }
    debug_line("congfx", false);
    if (g_kind == ScreenKind::Window) debug_line(screen_part(), false);
    const ZoneLayout layout =
        CHECKDIMENSIONS(SCREENCOLUMNS, SCREENROWS, CUI_SCREENSIZE_WIDTH, CUI_SCREENSIZE_HEIGHT);
    g_opening = true;
    g_screen = g_open(layout.cols, layout.rows);
    g_opening = false;
    if (!g_screen) fatal_exit(255);
    debug_line("conmenus", false);
    debug_line("context", false);
    debug_line("coninfo", false);
    debug_line("conmap", false);
    g_frontend = std::make_unique<CellFrontEnd>(*g_screen);
    g_frontend->set_layout(layout);
    g_frontend->load_messages();
    clear_console_history();
    g_frontend->CLRSCREEN();
    install_frontend(g_frontend.get());
    set_alert_hook(show_alert);
}

void text_fini() {
    set_alert_hook(nullptr);
    if (g_frontend) {
        debug_line("conmap", true);
        debug_line("coninfo", true);
        debug_line("context", true);
        debug_line("conmenus", true);
    }
    install_frontend(nullptr);
    clear_console_history();
    g_frontend.reset();
    if (g_kind == ScreenKind::Window) debug_line(screen_part(), true);
    g_screen.reset();
    debug_line("congfx", true);
    if (g_kind == ScreenKind::SdlGrid) {
        debug_line("w32eb", true);
        debug_line(screen_part(), true);
    }
}

const Module TEXT_MODULE{"congfx", text_init, text_fini, true};

} // namespace

void use_text_screen(ScreenOpener open, ScreenKind kind) {
    g_open = open;
    g_kind = kind;
    set_frontend_module(open ? TEXT_MODULE : Module{"frontend", nullptr, nullptr});
    // The console's terminal shows standard error as it is.
    set_startup_alert(open && kind != ScreenKind::Console ? AlertHook(startup_alert) : AlertHook());
}

} // namespace zk
