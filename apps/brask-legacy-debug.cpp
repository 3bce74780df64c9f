/*
 * Starts the console program as a debug build with heap tracing on, picking the screen before
 * run_program takes over.
 */
#include "game/main_program.h"
#include "text/screens/console.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-legacy-debug";
    info.flavour = zk::Flavour::Debug;
    info.screen = zk::Screen::Console;
    info.windowed = false;
    info.heap_trace = true;
    zk::use_console_screen();
    return zk::run_program(info, argc, argv);
}
