/*
 * Starts the text program in an X window as a stripped release, picking that screen before
 * run_program takes over.
 */
#include "game/main_program.h"
#include "text/screens/xwindow.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-text-release";
    info.flavour = zk::Flavour::StrippedRelease;
    info.screen = zk::Screen::TextWindow;
    info.windowed = true;
    info.heap_trace = false;
    zk::use_xwindow_screen();
    return zk::run_program(info, argc, argv);
}
