#include "text/text_module.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/modules.h"
#include "text/text_frontend.h"

namespace zk {

namespace {

ScreenOpener g_open = nullptr;
std::unique_ptr<TextScreen> g_screen;
std::unique_ptr<CellFrontEnd> g_frontend;

void text_init() {
    const ZoneLayout layout =
        CHECKDIMENSIONS(SCREENCOLUMNS, SCREENROWS, CUI_SCREENSIZE_WIDTH, CUI_SCREENSIZE_HEIGHT);
    g_screen = g_open(layout.cols, layout.rows);
    if (!g_screen) fatal_exit(255);
    g_frontend = std::make_unique<CellFrontEnd>(*g_screen);
    g_frontend->set_layout(layout);
    g_frontend->load_messages();
    clear_console_history();
    g_frontend->CLRSCREEN();
    install_frontend(g_frontend.get());
}

void text_fini() {
    install_frontend(nullptr);
    clear_console_history();
    g_frontend.reset();
    g_screen.reset();
}

const Module TEXT_MODULE{"congfx", text_init, text_fini};

} // namespace

void use_text_screen(ScreenOpener open) {
    g_open = open;
    set_frontend_module(open ? &TEXT_MODULE : nullptr);
}

} // namespace zk
