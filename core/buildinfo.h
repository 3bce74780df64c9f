// Build facts of the running deliverable. Twelve programs link the same objects;
// each main file states its facts once and the libraries read them at run time.
#pragma once

namespace zk {

enum class Flavour { Debug, Release, StrippedRelease };
enum class Screen { Graphics, TextWindow, SdlGrid, Console };

struct BuildInfo {
    const char* program = "zonderak"; // executable name, for messages
    Flavour flavour = Flavour::Release; // quiet unless a program says otherwise
    Screen screen = Screen::Console;
    bool windowed = false;   // a windowed (non-console) program
    bool heap_trace = false; // plain-console debug build traces the heap
};

void set_build_info(const BuildInfo& info);
const BuildInfo& build_info();

inline bool is_debug_build() {
    return build_info().flavour == Flavour::Debug;
}
inline bool is_graphics_build() {
    return build_info().screen == Screen::Graphics;
}
inline bool is_text_build() {
    return build_info().screen != Screen::Graphics;
}

} // namespace zk
