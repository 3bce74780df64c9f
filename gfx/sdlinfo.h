// The information panels of the graphical front end. A small text cursor writes
// titles, centred lines and columns into a panel rectangle; colour scales turn damage,
// armour and endurance into status colours; the module diagram, status icons and
// gauges picture a gear; and the panels of mecha, characters and other gears are built
// from them. The second half (sdlinfo_pages.cpp) draws the larger pages with the same
// tools: portraits, the conversation status box, the character sheet, the injury page,
// the long-form descriptions and the hangar boxes. Nothing here presents the frame.
#pragma once

#include "frontend/frontend.h"
#include "gfx/sprites.h"
#include "world/board.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace zk::sdl {

// The current panel and the writing cursor. Every text blit uses CDEST itself as its
// destination, and SDL leaves the rectangle actually drawn in it: after a centred
// title CDEST.x + CDEST.w / 2 is the panel's centre, which the module diagram uses.
extern SDL_Rect CZONE;
extern SDL_Rect CDEST;

// Sheets of the panels, decoded when a panel first needs them (nil when missing).
extern Sprite* INTERACT_SPRITE;
extern Sprite* MODULE_SPRITE;
extern Sprite* BACKDROP_SPRITE;
extern Sprite* ALTIMETER_SPRITE;
extern Sprite* SPEEDOMETER_SPRITE;
extern Sprite* STATUSFX_SPRITE;
extern Sprite* OTHERFX_SPRITE;

// Every portrait file of the Image folder, from which remembered portraits must come.
extern SATT* MASTER_PORTRAIT_LIST;

// Decodes the sheets above and lists the portraits, once; the panels call it before
// drawing so the main menu does not wait for them.
void load_info_sheets();

// ---- Text cursor ----
void SETINFOZONE(Rect z);
void AI_NEXTLINE();
void AI_TITLE(const std::string& msg, Colour c);
void AI_SMALLTITLE(const std::string& msg, Colour c);
void AI_TEXT(const std::string& msg, Colour c);
// A line with its left edge at the panel's x + tab; the cursor stays on the line.
void AI_PRINTFROMRIGHT(const std::string& msg, int tab, Colour c);
// A line with its right edge at the panel's x + tab; the cursor stays on the line.
void AI_PRINTFROMLEFT(const std::string& msg, int tab, Colour c);

// ---- Colour scales ----
Colour STATUSCOLOR(int32_t full, int32_t current);
Colour ENDURANCECOLOR(int32_t full, int32_t current);
Colour HITSCOLOR(GEAR* part);
Colour ARMORCOLOR(GEAR* part);

// ---- Drawing blocks ----
void DISPLAYMODULES(GEAR* mek, SDL_Rect myzone);
void DISPLAYSTATUSFX(GEAR* part, SDL_Rect myzone);
void LOCATIONINFO(GEAR* part, GAMEBOARD* gb);

// ---- Panels ----
void MEKSTATDISPLAY(GEAR* mek, GAMEBOARD* gb, bool longform);
void CHARACTERINFO(GEAR* part, GAMEBOARD* gb, bool longform);
void MISCINFO(GAMEBOARD* gb, GEAR* part, bool debugmode);
void REPAIRFUELINFO(GEAR* part);
// The side colour is taken for the callers' sake and not drawn.
void GEARINFO(GEAR* part, Rect z, Colour borcolor, GAMEBOARD* gb, bool debugmode = false);
void DISPLAYPCINFO(GEAR* part, GAMEBOARD* gb);
void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, Rect z);
// The map editor's pen and cursor; the palette is taken and not shown.
void MAPEDITINFO(int pen, int palette, int x, int y);

// ---- Portraits and pages (sdlinfo_pages.cpp) ----
// A new list of the portrait files that suit the character (nil: any gender).
SATT* DEFAULTPORTRAITLIST(GEAR* npc);
// The character's portrait file, chosen by its criteria and remembered on first use.
std::string PORTRAITNAME(GEAR* npc);
void DRAWPORTRAIT(GAMEBOARD* gb, GEAR* npc, Rect mydest, bool withbackground);
void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react, int16_t endurance);
void QUICKWEAPONINFO(GEAR* part);
void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, Rect dzone);
void INJURYVIEWER(GEAR* pc, const Redraw& redrawer);
void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, Rect z);
void DRAWBACKPACKHEADER(GAMEBOARD* gb, GEAR* pc);
void PILOTINFOFORSELECTINGAMECHA(GEAR* pc, GAMEBOARD* gb, Rect z);
void MECHAINFOFORSELECTINGAPILOT(GEAR* mek, GAMEBOARD* gb, Rect z);
void MECHAENGINEERINGINFO(GEAR* mek, GAMEBOARD* gb, Rect z);

// Whether a portrait file's criteria, the three letters between its first "(" and the
// ")" after it, suit a character of that age, charm and mecha (exposed for tests).
bool portrait_suits(const std::string& file, int age_class, int charm_class, bool has_mecha);

// Module start and end: the sheets and the portrait list.
void sdlinfo_init();
void sdlinfo_fini();

} // namespace zk::sdl
