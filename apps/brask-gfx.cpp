/*
 * Starts the SDL graphics program: the build facts, front-end module and alert box are set before
 * run_program, whose result is the exit status.
 */
#include "game/main_program.h"
#include "gfx/gfx_frontend.h"
#include "gfx/sdlgfx.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-gfx";
    info.flavour = zk::Flavour::Release;
    info.screen = zk::Screen::Graphics;
    info.windowed = true;
    info.heap_trace = false;
    zk::set_frontend_module({"sdlgfx", zk::gfx_frontend_init, zk::gfx_frontend_fini});
    zk::set_startup_alert(zk::sdl::show_alert_box);
    return zk::run_program(info, argc, argv);
}
