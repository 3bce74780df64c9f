// Configuration values the graphical front end reads, with their defaults. They are the
// configuration file's options of the same names; the option reader fills them at start-up.
#pragma once

#include <cstdint>

namespace zk {

struct GfxSettings {
    int SCREENSIZE_WIDTH = 800;
    int SCREENSIZE_HEIGHT = 600;
    bool DOFULLSCREEN = false;
    int SCREENPOS_X = -1;
    int SCREENPOS_Y = -1;
    int FRAMEINTERVAL = 33;
    bool FRAMESKIP = true;
    int SLEEPGRANULARITY = 0;
    int KEYSAMPLINGINTERVAL = 11;
    bool SDL_NOTIMEEVENT = false;
    bool MOUSE_ACTIVE = true;
    bool TRANSPARENT_INTERFACE = true;
    int SDL_CHANGE_DIALOGHEIGHT = 8;
    bool SDL_AAFONT = false;
    bool SDL_AAFONT_SHADED = false;
    int PAD_LEFT = 0;
    int PAD_TOP = 0;
    bool DEBUG_TRACEMACRO = true;
    bool SDL_SHOW_MENUSCROLLBAR = false;
    int SDL_SCROLLBAR_SIZE = 12;
    bool SHOW_MENUSCROLLBAR = false;
    bool SHOW_MENUPAGE = false;
    bool SELECTMENU_SCROLL_BY_EDGE = true;
    bool ENABLE_MOUSECLICK_OUTSIDETHEMENUAREA = false;
    bool USEADVANCEDCOLORING = false;
    uint8_t ALPHA_LEVEL = 135;
    bool TERMINAL_BIDIRTL = false;
};

extern GfxSettings GFX_SETTINGS;

} // namespace zk
