/*
 * Connects the game's front-end interface to the zk::sdl functions and brings the graphical
 * modules up and down. Most SdlFrontEnd methods hand a single call on, converting the game's Area,
 * Colour and FontKind where they occur. SETUPHQDISPLAY, CLEANSPRITELIST and the map display pair
 * do a little more themselves. gfx_frontend_init must run before the game draws through the
 * installed object, and gfx_frontend_fini takes that object away before it closes the modules.
 */
#include "gfx/gfx_frontend.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/keycodes.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "gfx/colormenu.h"
#include "gfx/cosplay.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlinfo.h"
#include "gfx/sdlmap.h"
#include "gfx/sdlmenus.h"
#include "gfx/textentry.h"
#include "gfx/zones.h"
#include "rules/characters.h"

#include <algorithm>
#include <memory>

namespace zk {

namespace {
// Owns the front end; install_frontend is given only the raw pointer, so the object must last as
// long as it is installed.
std::unique_ptr<SdlFrontEnd> g_frontend;
}

void gfx_frontend_init() {
    sdl::sdlgfx_init();
    sdl::sdlmap_init();
    sdl::sdlinfo_init();
    sdl::colormenu_init();
    sdl::cosplay_init();
    sdl::w32eb_init();
    // Created and installed last, when the modules its methods call have been set up.
    g_frontend = std::make_unique<SdlFrontEnd>();
    install_frontend(g_frontend.get());
}

void gfx_frontend_fini() {
    // Uninstalled before it is destroyed, so that the installed pointer does not outlive the
    // object. The modules then close in the reverse of their opening order.
    install_frontend(nullptr);
    g_frontend.reset();
    sdl::w32eb_fini();
    sdl::cosplay_fini();
    sdl::colormenu_fini();
    sdl::sdlinfo_fini();
    sdl::sdlmap_fini();
    sdl::sdlgfx_fini();
}

// area_rect runs again at each call, here and in the other methods that take an Area; no rectangle
// is kept between calls.
void SdlFrontEnd::CLRZONE(const Area& area) {
    sdl::CLRZONE(sdl::area_rect(area));
}
// The sdl:: prefix is needed in this and the other methods that share a name with what they call:
// unqualified, the name would find the member first and the call would recurse without end.
void SdlFrontEnd::CLRSCREEN() {
    sdl::CLRSCREEN();
}
void SdlFrontEnd::DRAWBPBORDER() {
    sdl::DRAWBPBORDER();
}
void SdlFrontEnd::DRAWCHARGENBORDER() {
    sdl::DRAWCHARGENBORDER();
}
// The headquarters stands on a cleared screen, so that nothing of the screens before
// it (a battle, a closed menu) shows through, with the message console in a box below
// its panels.
void SdlFrontEnd::SETUPHQDISPLAY() {
    sdl::CLRSCREEN();
    const Rect left = sdl::GETRECT(ZONE_HQMENU2), right = sdl::GETRECT(ZONE_HQMENU3);
    // The console box starts 16 pixels below the left panel and ends 18 above the window's bottom.
    // With the panel ending at 400 in a window 600 high, top is 416 and the height 600 - 18 - 416
    // = 166.
    const int top = left.y + left.h + 16;
    const Rect console{left.x, top, right.x + right.w - left.x, sdl::screen_h() - 18 - top};
    // The box goes first, since the console is drawn inside it.
    sdl::INFOBOX(console);
    sdl::draw_console(console);
}
void SdlFrontEnd::SETUPMEMODISPLAY() {
    sdl::SETUPMEMODISPLAY();
}
void SdlFrontEnd::SETUPINTERACTDISPLAY(Colour c) {
    sdl::SETUPINTERACTDISPLAY(sdl::sdl_colour(c));
}
// Ends a round of painting, as in the colour selector, which flips after each COLORMENUREDRAW.
void SdlFrontEnd::ZKFLIP() {
    sdl::ZKFLIP();
}

// Ticks arrive here as well as keys: a caller must expect RPK_TIMEEVENT and may leave the screen
// alone on it, as the colour selector does.
int SdlFrontEnd::RPGKEY() {
    return sdl::RPGKEY();
}

int16_t SdlFrontEnd::DIRKEY(TilePos from, const Redraw& redraw) {
    // TilePos and POINT are separate types, so the coordinates are copied one by one; MOUSEMAPPOS
    // makes the same trip the other way.
    POINT p;
    p.X = from.X, p.Y = from.Y, p.Z = from.Z;
    return sdl::DIRKEY(p, redraw);
}

void SdlFrontEnd::ENDOFGAMEMOREKEY(const Redraw& redraw) {
    sdl::ENDOFGAMEMOREKEY(redraw);
}

int SdlFrontEnd::MENUHEIGHT(const RPGMENU& menu) {
    return sdl::MENUHEIGHT(menu);
}

int SdlFrontEnd::MENUWIDTH(const RPGMENU& menu) {
    return sdl::MENUWIDTH(menu);
}
void SdlFrontEnd::DISPLAYMENU(RPGMENU& menu, const Redraw& r) {
    sdl::DISPLAYMENU(menu, r);
}
int32_t SdlFrontEnd::SELECTMENU(RPGMENU& menu, const Redraw& r) {
    return sdl::SELECTMENU(menu, r);
}

void SdlFrontEnd::DIALOGMSG(const std::string& msg) {
    sdl::gfx_DIALOGMSG(msg);
}
std::string SdlFrontEnd::MSGSTRING(const std::string& label) {
    return sdl::MSGSTRING(label);
}
void SdlFrontEnd::CMESSAGE(const std::string& msg, const Area& area, Colour colour) {
    sdl::CMESSAGE(msg, sdl::area_rect(area), sdl::sdl_colour(colour));
}
// The game names a font only by its kind; font_of turns that into what the SDL side draws with.
void SdlFrontEnd::GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind font) {
    sdl::GAMEMSG(msg, sdl::area_rect(area), sdl::sdl_colour(colour), sdl::font_of(font));
}
void SdlFrontEnd::REDRAWCONSOLE() {
    sdl::REDRAWCONSOLE();
}
void SdlFrontEnd::MORETEXT(SATT* lines, int first, const Redraw& r) {
    sdl::MORETEXT(lines, first, r);
}
// The cancelled pointer goes through unchanged, so this layer neither checks nor sets the caller's
// flag.
std::string SdlFrontEnd::GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                                           const std::string& initial, bool* cancelled) {
    return sdl::GETSTRINGFROMUSER(prompt, redraw, initial, cancelled);
}

// The answer stays in the game's own Colour type; it is converted only when it comes back as an
// argument of a drawing method.
Colour SdlFrontEnd::TEAMCOLOR(GAMEBOARD* gb, GEAR* mek) {
    return sdl::TEAMCOLOR(gb, mek);
}
void SdlFrontEnd::PLAYSOUNDEFFECT_DIRECT(const std::string& name) {
    sdl::PLAYSOUNDEFFECT_DIRECT(name);
}

void SdlFrontEnd::SDLCOMBATDISPLAY(GAMEBOARD* gb) {
    sdl::SDLCOMBATDISPLAY(gb);
}
void SdlFrontEnd::REDRAWTILE(GAMEBOARD* gb, int x, int y) {
    sdl::REDRAWTILE(gb, x, y);
}
void SdlFrontEnd::REDRAWTILE(GAMEBOARD* gb, GEAR* mek) {
    sdl::REDRAWTILE(gb, mek);
}
void SdlFrontEnd::INDICATETILE(GAMEBOARD* gb, int x, int y, int z, bool primary) {
    sdl::INDICATETILE(gb, x, y, z, primary);
}
void SdlFrontEnd::INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary) {
    sdl::INDICATETILE(gb, mek, primary);
}
void SdlFrontEnd::INDICATETILE(GAMEBOARD* gb, int x, int y) {
    sdl::INDICATETILE(gb, x, y);
}
void SdlFrontEnd::FOCUSONMEK(GAMEBOARD* gb, GEAR* mek) {
    sdl::FOCUSONMEK(gb, mek);
}
std::string SdlFrontEnd::TIMESTRING(int32_t comtime) {
    return sdl::TIMESTRING(comtime);
}
bool SdlFrontEnd::DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t event) {
    return sdl::DISPLAYEFFECTANIMATIONS(gb, event);
}
void SdlFrontEnd::DISPLAYCONSOLEHISTORY(GAMEBOARD* gb) {
    sdl::DISPLAYCONSOLEHISTORY(gb);
}
bool SdlFrontEnd::PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step) {
    return sdl::PROCESSMOVEMENT(gb, mek, step);
}
void SdlFrontEnd::BEGINTURN(GAMEBOARD* gb, GEAR* mek) {
    sdl::BEGINTURN(gb, mek);
}

void SdlFrontEnd::DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    sdl::DISPLAYTARGETINFO(part, gb, sdl::area_rect(area));
}
void SdlFrontEnd::LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    sdl::LONGFORMGEARINFO(part, gb, sdl::area_rect(area));
}
void SdlFrontEnd::QUICKWEAPONINFO(GEAR* weapon) {
    sdl::QUICKWEAPONINFO(weapon);
}
void SdlFrontEnd::CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, const Area& area) {
    sdl::CHARACTERDISPLAY(pc, gb, sdl::area_rect(area));
}
void SdlFrontEnd::INJURYVIEWER(GEAR* pc, const Redraw& redraw) {
    sdl::INJURYVIEWER(pc, redraw);
}
void SdlFrontEnd::DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react,
                                        int16_t endurance) {
    sdl::DISPLAYINTERACTSTATUS(gb, npc, react, endurance);
}
std::string SdlFrontEnd::JOBAGEGENDERDESC(GEAR* npc) {
    return job_age_gender_text(npc);
}
void SdlFrontEnd::MAPEDITINFO(int pen, int palette, int x, int y) {
    sdl::MAPEDITINFO(pen, palette, x, y);
}

Rect SdlFrontEnd::GETRECT(Zone zone) {
    return sdl::GETRECT(zone);
}
void SdlFrontEnd::INFOBOX(Rect rect) {
    sdl::INFOBOX(rect);
}
bool SdlFrontEnd::ISMOUSEONMAP() {
    return sdl::ISMOUSEONMAP();
}
TilePos SdlFrontEnd::MOUSEMAPPOS() {
    const POINT p = sdl::MOUSEMAPPOS();
    return {p.X, p.Y, p.Z};
}
void SdlFrontEnd::MOUSEATTILE(GAMEBOARD* gb, int x, int y) {
    sdl::MOUSEATTILE(gb, x, y);
}
void SdlFrontEnd::QUICKTINYTEXT(const std::string& msg, int x, int y, Colour c) {
    sdl::QUICKTINYTEXT(msg, x, y, sdl::sdl_colour(c));
}
int32_t SdlFrontEnd::TEXTLENGTH(FontKind font, const std::string& msg) {
    return sdl::TEXTLENGTH(sdl::font_of(font), msg);
}
// The colour selector tests both the returned sprite and its IMG for null before it draws, and a
// new caller should do the same.
Sprite* SdlFrontEnd::CONFIRMSPRITE(const std::string& name, const std::string& colour, int w,
                                   int h) {
    return sdl::CONFIRMSPRITE(name, colour, w, h);
}
void SdlFrontEnd::DRAWSPRITE(Sprite* s, Rect at, int frame) {
    sdl::DRAWSPRITE(s, at, frame);
}
// Forgets the rebuilt layers in the same step, so a caller needs one call for both stores.
void SdlFrontEnd::CLEANSPRITELIST() {
    sdl::CLEANSPRITELIST();
    sdl::forget_rebuilt_layers();
}
std::string SdlFrontEnd::RANDOMCOLORSTRING(int set) {
    return sdl::RANDOMCOLORSTRING(set);
}
std::string SdlFrontEnd::TEAMCOLORSTRING(GAMEBOARD* gb, GEAR* mek) {
    return sdl::TEAMCOLORSTRING(gb, mek);
}
void SdlFrontEnd::DRAWPORTRAIT(GAMEBOARD* gb, GEAR* npc, Rect at, bool with_background) {
    sdl::DRAWPORTRAIT(gb, npc, at, with_background);
}
SATT* SdlFrontEnd::DEFAULTPORTRAITLIST(GEAR* pc) {
    return sdl::DEFAULTPORTRAITLIST(pc);
}
void SdlFrontEnd::DRAWBACKPACKHEADER(GAMEBOARD* gb, GEAR* pc) {
    sdl::DRAWBACKPACKHEADER(gb, pc);
}
void SdlFrontEnd::PILOTINFOFORSELECTINGAMECHA(GEAR* part, GAMEBOARD* gb, const Area& area) {
    sdl::PILOTINFOFORSELECTINGAMECHA(part, gb, sdl::area_rect(area));
}
void SdlFrontEnd::MECHAINFOFORSELECTINGAPILOT(GEAR* part, GAMEBOARD* gb, const Area& area) {
    sdl::MECHAINFOFORSELECTINGAPILOT(part, gb, sdl::area_rect(area));
}
void SdlFrontEnd::MECHAENGINEERINGINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    sdl::MECHAENGINEERINGINFO(part, gb, sdl::area_rect(area));
}
// Stores the pointer without taking ownership, so pc must stay alive until FINALIZEMAPDISPLAY
// clears it or another call replaces it. The board is not used.
void SdlFrontEnd::INITMAPDISPLAY(GAMEBOARD*, GEAR* pc) {
    sdl::COMDISPLAY_PC = pc;
}
void SdlFrontEnd::FINALIZEMAPDISPLAY() {
    sdl::COMDISPLAY_PC = nullptr;
}

// Blocks until the player is done. An empty result means cancel, so a caller must then keep its
// old colour string and not store the empty one.
std::string SdlFrontEnd::SELECTCOLORPALETTE(int mode, const std::string& picture,
                                            const std::string& colour, int w, int h, int frames,
                                            const Redraw& redraw) {
    return sdl::SELECTCOLORPALETTE(mode, picture, colour, w, h, frames, redraw);
}
// Returns when the type menu is left; the colours tried there do not come back to the caller.
void SdlFrontEnd::DOCOSPLAY() {
    sdl::DOCOSPLAY();
}
void SdlFrontEnd::PREPOPENING() {
    sdl::PREPOPENING();
}
// Not the REDRAWOPENING of cosplay.cpp, which sits in an unnamed namespace and cannot be reached
// from here.
void SdlFrontEnd::REDRAWOPENING() {
    sdl::REDRAWOPENING();
}

} // namespace zk
