#include "game/main_program.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-legacy-release";
    info.flavour = zk::Flavour::StrippedRelease;
    info.screen = zk::Screen::Console;
    info.windowed = false;
    info.heap_trace = false;
    return zk::run_program(info, argc, argv);
}
