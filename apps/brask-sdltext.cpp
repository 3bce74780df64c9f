/*
 * Starts the text program in an SDL grid window, picking that screen before run_program, which
 * supplies the exit status.
 */
#include "game/main_program.h"
#include "text/screens/sdlgrid.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-sdltext";
    info.flavour = zk::Flavour::Release;
    info.screen = zk::Screen::SdlGrid;
    info.windowed = true;
    info.heap_trace = false;
    zk::use_sdlgrid_screen();
    return zk::run_program(info, argc, argv);
}
