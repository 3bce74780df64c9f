/*
 * Starts the console program as a stripped release without heap tracing; the screen is picked
 * before run_program takes over.
 */
#include "game/main_program.h"
#include "text/screens/console.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-legacy-release";
    info.flavour = zk::Flavour::StrippedRelease;
    info.screen = zk::Screen::Console;
    info.windowed = false;
    info.heap_trace = false;
    zk::use_console_screen();
    return zk::run_program(info, argc, argv);
}
