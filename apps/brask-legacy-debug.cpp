#include "game/main_program.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-legacy-debug";
    info.flavour = zk::Flavour::Debug;
    info.screen = zk::Screen::Console;
    info.windowed = false;
    info.heap_trace = true;
    return zk::run_program(info, argc, argv);
}
