#include "game/main_program.h"

int main(int argc, char** argv) {
    zk::BuildInfo info;
    info.program = "brask-sdltext";
    info.flavour = zk::Flavour::Release;
    info.screen = zk::Screen::SdlGrid;
    info.windowed = true;
    info.heap_trace = false;
    return zk::run_program(info, argc, argv);
}
