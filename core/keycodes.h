// Key codes as the front ends return them: one byte per key. Printable ASCII keys are
// their own codes; cursor, function and mouse events use the codes below, one set for
// every front end so that the key map and the key names mean the same everywhere.
#pragma once

#include <cstdint>

namespace zk {

constexpr uint8_t KBD_NONE = 0;
constexpr uint8_t KBD_ERROR = 255;

constexpr uint8_t KBD_BS = 8;
constexpr uint8_t KBD_TAB = 9;
constexpr uint8_t KBD_LF = 10;
constexpr uint8_t KBD_RET = 13;
constexpr uint8_t KBD_ESC = 27;

constexpr uint8_t KBD_CTRL_A = 1;
constexpr uint8_t KBD_CTRL_B = 2;
constexpr uint8_t KBD_CTRL_C = 3;
constexpr uint8_t KBD_CTRL_D = 4;
constexpr uint8_t KBD_CTRL_E = 5;
constexpr uint8_t KBD_CTRL_F = 6;
constexpr uint8_t KBD_CTRL_G = 7;
constexpr uint8_t KBD_CTRL_H = 8;
constexpr uint8_t KBD_CTRL_I = 9;
constexpr uint8_t KBD_CTRL_J = 10;
constexpr uint8_t KBD_CTRL_K = 11;
constexpr uint8_t KBD_CTRL_L = 12;
constexpr uint8_t KBD_CTRL_M = 13;
constexpr uint8_t KBD_CTRL_N = 14;
constexpr uint8_t KBD_CTRL_O = 15;
constexpr uint8_t KBD_CTRL_P = 16;
constexpr uint8_t KBD_CTRL_Q = 17;
constexpr uint8_t KBD_CTRL_R = 18;
constexpr uint8_t KBD_CTRL_S = 19;
constexpr uint8_t KBD_CTRL_T = 20;
constexpr uint8_t KBD_CTRL_U = 21;
constexpr uint8_t KBD_CTRL_V = 22;
constexpr uint8_t KBD_CTRL_W = 23;
constexpr uint8_t KBD_CTRL_X = 24;
constexpr uint8_t KBD_CTRL_Y = 25;
constexpr uint8_t KBD_CTRL_Z = 26;

constexpr uint8_t KBD_UNICODE_FLAG = 128;

constexpr uint8_t KBD_F1 = 160;
constexpr uint8_t KBD_F2 = 161;
constexpr uint8_t KBD_F3 = 162;
constexpr uint8_t KBD_F4 = 163;
constexpr uint8_t KBD_F5 = 164;
constexpr uint8_t KBD_F6 = 165;
constexpr uint8_t KBD_F7 = 166;
constexpr uint8_t KBD_F8 = 167;
constexpr uint8_t KBD_F9 = 168;
constexpr uint8_t KBD_F10 = 169;
constexpr uint8_t KBD_F11 = 170;
constexpr uint8_t KBD_F12 = 171;
constexpr uint8_t KBD_F13 = 172;
constexpr uint8_t KBD_F14 = 173;
constexpr uint8_t KBD_F15 = 174;
constexpr uint8_t KBD_F16 = 175;
constexpr uint8_t KBD_F17 = 176;
constexpr uint8_t KBD_F18 = 177;
constexpr uint8_t KBD_F19 = 178;
constexpr uint8_t KBD_F20 = 179;

constexpr uint8_t KBD_LWIN = 192;
constexpr uint8_t KBD_RWIN = 193;
constexpr uint8_t KBD_APPS = 194;

constexpr uint8_t KBD_HOME = 195;
constexpr uint8_t KBD_UP = 196;
constexpr uint8_t KBD_PGUP = 197;
constexpr uint8_t KBD_LEFT = 198;
constexpr uint8_t KBD_KP5 = 199;
constexpr uint8_t KBD_RIGHT = 200;
constexpr uint8_t KBD_END = 201;
constexpr uint8_t KBD_DOWN = 202;
constexpr uint8_t KBD_PGDN = 203;
constexpr uint8_t KBD_INSERT = 204;
constexpr uint8_t KBD_DELETE = 205;

// The direction digits, laid out as on a numeric keypad.
constexpr uint8_t RPK_DOWNLEFT = '1';
constexpr uint8_t RPK_DOWN = '2';
constexpr uint8_t RPK_DOWNRIGHT = '3';
constexpr uint8_t RPK_LEFT = '4';
constexpr uint8_t RPK_CENTER = '5';
constexpr uint8_t RPK_RIGHT = '6';
constexpr uint8_t RPK_UPLEFT = '7';
constexpr uint8_t RPK_UP = '8';
constexpr uint8_t RPK_UPRIGHT = '9';

// Mouse and clock events.
constexpr uint8_t RPK_MOUSEBUTTON = 144;
constexpr uint8_t RPK_TIMEEVENT = 145;
constexpr uint8_t RPK_RIGHTBUTTON = 146;
constexpr uint8_t RPK_MOUSEBUTTONRELEASE = 147;
constexpr uint8_t RPK_MOUSEMOTION = 148;

} // namespace zk
