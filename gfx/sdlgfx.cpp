/*
 * Drives the game's SDL window, from start-up to shutdown, and draws its frames, text and
 * scrolling pages and plays its sounds. sdlgfx_init must run first: it opens the window, fonts,
 * message table, border sprites and mixer in an order the later steps depend on, and sdlgfx_fini
 * takes them down again. Drawing goes into GAME_SCREEN, the window's own surface, and becomes
 * visible when ZKFLIP copies it to the window. Screens look up their zones through GETRECT at the
 * current size, paint boxes first and text over them, then wait in RPGKEY, whose timer keys tell
 * them to paint again. Boxes also share a list of the faces already painted, which new_picture
 * empties when a picture starts from scratch.
 */
#include "gfx/sdlgfx.h"

#include "core/buildinfo.h"
#include "core/colors.h"
#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/textlist.h"
#include "frontend/menus.h"
#include "game/zkbrask.h"
#include "gfx/alert_box.h"
#include "gfx/mixer.h"
#include "gfx/sdlmenus.h"
#include "gfx/textlayout.h"
#include "gfx/zones.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zk::sdl {

SDL_Window* GAME_WINDOW = nullptr;
// Belongs to the window, so it is never freed here; refresh_screen replaces it.
SDL_Surface* GAME_SCREEN = nullptr;
SDL_Surface* MOUSE_POINTER = nullptr;
TTF_Font* GAME_FONT = nullptr;
TTF_Font* INFO_FONT = nullptr;
SATT* TEXT_MESSAGES = nullptr;
Sprite* INFOBOX_BORDER = nullptr;
Sprite* INFOBOX_BACKDROP = nullptr;
KeyReader KEYS;
// Head of a singly linked list; each node owns its Mix_Chunk, and DISPOSE_SOUNDEFFECT frees both.
SENSIBLESOUNDEFFECTLIST* SOUNDEFFECTLIST = nullptr;

namespace {

// A box's border reaches 8 pixels beyond its inner rectangle and its face 4, so the face ends in
// the middle of the border. An inner x range of 100 to 300 gives a face from 96 to 304 and a
// border from 92 to 308.
constexpr int BORDER_WIDTH = 8;
constexpr int HALF_DAT = 4;

// Remembers whether open_mixer succeeded, so that loading and shutdown leave the mixer alone on a
// silent machine.
bool g_mixer_open = false;

// The window surface is the back buffer; it is fetched again after every resize.
void refresh_screen() {
    // SDL invalidates the old window surface on a resize, so both pointers must be replaced
    // together. With no window they become null, which the drawing helpers here treat as nothing
    // to draw on.
    GAME_SCREEN = GAME_WINDOW ? SDL_GetWindowSurface(GAME_WINDOW) : nullptr;
    SPRITE_TARGET = GAME_SCREEN;
}

// Receives the size already raised to the minimum. A window dragged to 700 by 500 arrives here as
// 800 by 600 and is enlarged to match. The surface is fetched last, because changing the window
// size would invalidate one fetched earlier.
void on_resize(int w, int h) {
    SCREENSIZE_WIDTH = w;
    SCREENSIZE_HEIGHT = h;
    RECALC_DYNAMICRECT(w, h);
    int cw = 0, ch = 0;
    SDL_GetWindowSize(GAME_WINDOW, &cw, &ch);
    if (cw != w || ch != h) SDL_SetWindowSize(GAME_WINDOW, w, h);
    refresh_screen();
    // Without a surface the front end cannot go on drawing.
    if (!GAME_SCREEN) {
        ERRORMESSAGE("SDL_SetVideoMode() failed.");
        fatal_exit(255);
    }
}

// Tries the candidates in order and returns the first that opens, or null. Each attempt is logged
// with a running number, so the log shows which path won. A candidate without a size gets 14
// points; the face index picks a font inside a collection file. The caller closes the font.
TTF_Font* SEARCHANDOPENFONT(bool big) {
    int k = 0;
    for (const FontCandidate& c : font_candidates(big)) {
        ERRORMESSAGE_FORK("[Name:" + std::to_string(k++) + ";Dir:]=" + c.path);
        if (TTF_Font* f = TTF_OpenFontIndex(c.path.c_str(), c.size > 0 ? c.size : 14, c.face))
            return f;
    }
    return nullptr;
}

// There is one clip and no stack: setting a clip replaces the previous one, and null removes it,
// including one set by a caller. Negative sizes become 0, which lets nothing through.
void set_clip(const Rect* r) {
    if (!GAME_SCREEN) return;
    if (!r) {
        SDL_SetClipRect(GAME_SCREEN, nullptr);
        return;
    }
    SDL_Rect c{r->x, r->y, std::max(0, r->w), std::max(0, r->h)};
    SDL_SetClipRect(GAME_SCREEN, &c);
}

void blit(SDL_Surface* s, int x, int y) {
    if (!s || !GAME_SCREEN) return;
    // SDL_BlitSurface writes the clipped rectangle back into its last argument, so it gets a local
    // one.
    SDL_Rect d{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, GAME_SCREEN, &d);
}

// Frames 0, 3, 4 and 5 are the upper left, upper right, lower left and lower right corners, 1 is a
// horizontal piece and 2 a vertical one; 8 and 9 end the divider in SETUPWIZARDDISPLAY.
void draw_border_frame(int frame, int x, int y) {
    DRAWSPRITE(INFOBOX_BORDER, {x, y, 8, 8}, frame);
}

// The faces of the boxes drawn on the picture being painted. A box drawn over one of
// them is the topmost and owns its area: it is cleared first, so nothing of the box
// under it shows through its see-through backdrop.
std::vector<Rect> g_boxes;

// Boxes that merely touch do not overlap: one covering x 0 to 10 and another starting at 10 fail
// the strict test.
bool overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Shared edges count as inside, so a box is inside itself. That lets a redrawn box replace its own
// entry in g_boxes.
bool inside(Rect a, Rect b) {
    return b.x <= a.x && a.x + a.w <= b.x + b.w && b.y <= a.y && a.y + a.h <= b.y + b.h;
}

// The face of a box: opaque when it lies over another box of this picture.
void box_face(Rect face) {
    if (std::any_of(g_boxes.begin(), g_boxes.end(), [&](Rect b) { return overlap(face, b); }))
        CLRZONE(face);
    // The boxes it hides whole are gone; a screen that draws its boxes again over the
    // last picture keeps the list as short as its own boxes.
    std::erase_if(g_boxes, [&](Rect b) { return inside(b, face); });
    // Added after the erase, which would otherwise remove the new face as well, since it lies
    // inside itself.
    g_boxes.push_back(face);
}

} // namespace

// Works as the alert hook between sdlgfx_init and sdlgfx_fini. Setting ZK_NO_MESSAGEBOX, to
// whatever value, suppresses the box, so an unattended run does not stop at it. The program's own
// box is drawn only when SDL reports that it could not show one.
void show_alert_box(const std::string& message) {
    if (std::getenv("ZK_NO_MESSAGEBOX")) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ERROR", message.c_str(), GAME_WINDOW) < 0)
        show_own_alert_box(message);
}

// The real surface size wins; the configured size stands in while there is no surface.
int screen_w() {
    return GAME_SCREEN ? GAME_SCREEN->w : SCREENSIZE_WIDTH;
}
int screen_h() {
    return GAME_SCREEN ? GAME_SCREEN->h : SCREENSIZE_HEIGHT;
}
Rect GETRECT(Zone zone) {
    return zk::GETRECT(zone, screen_w(), screen_h());
}
Rect area_rect(const Area& a) {
    return a.is_zone() ? GETRECT(a.zone) : a.rect;
}

// Resolves a colour in three steps: explicit components, then the named interface colours, then
// the sixteen base colours. A name that matches none of them comes out white, so it stays visible
// on the black background.
SDL_Color sdl_colour(Colour c) {
    auto from = [](const RGBColour& v) { return SDL_Color{v.r, v.g, v.b, 255}; };
    switch (c.name) {
    case ColourName::RGB:
        return SDL_Color{c.r, c.g, c.b, 255};
    case ColourName::STDBLACK:
        return from(STDBLACK);
    case ColourName::STDWHITE:
        return from(STDWHITE);
    case ColourName::MENUITEM:
        return from(MENUITEM);
    case ColourName::MENUSELECT:
        return from(MENUSELECT);
    case ColourName::PLAYERBLUE:
        return from(PLAYERBLUE);
    case ColourName::ALLYPURPLE:
        return from(ALLYPURPLE);
    case ColourName::ENEMYRED:
        return from(ENEMYRED);
    case ColourName::NEUTRALGREY:
        return from(NEUTRALGREY);
    case ColourName::DARKGREY:
        return from(DARKGREY);
    case ColourName::INFOGREEN:
        return from(INFOGREEN);
    case ColourName::INFOHILIGHT:
        return from(INFOHILIGHT);
    case ColourName::TEXTBOXGREY:
        return from(TEXTBOXGREY);
    case ColourName::NEUTRALBROWN:
        return from(NEUTRALBROWN);
    case ColourName::BORDERBLUE:
    case ColourName::HBBORDERBLUE:
        return from(BORDERBLUE);
    case ColourName::BRIGHTYELLOW:
        return from(BRIGHTYELLOW);
    case ColourName::STATUSPERFECT:
        return from(STATUSPERFECT);
    case ColourName::STATUSOK:
        return from(STATUSOK);
    case ColourName::STATUSFAIR:
        return from(STATUSFAIR);
    case ColourName::STATUSBAD:
        return from(STATUSBAD);
    case ColourName::STATUSCRITICAL:
        return from(STATUSCRITICAL);
    case ColourName::STATUSKO:
        return from(STATUSKO);
    default:
        break;
    }
    // The sixteen base colours of the cell screens, for code written for both.
    static const SDL_Color base[16] = {
        {0, 0, 0, 255},     {0, 0, 170, 255},    {0, 170, 0, 255},    {0, 170, 170, 255},
        {170, 0, 0, 255},   {170, 0, 170, 255},  {170, 85, 0, 255},   {170, 170, 170, 255},
        {85, 85, 85, 255},  {85, 85, 255, 255},  {85, 255, 85, 255},  {85, 255, 255, 255},
        {255, 85, 85, 255}, {255, 85, 255, 255}, {255, 255, 85, 255}, {255, 255, 255, 255}};
    // The base colours must follow BLACK in the enum in the order of the table: a name three
    // places after BLACK gives index 3, which is 0, 170, 170.
    int i = int(c.name) - int(ColourName::BLACK);
    if (c.name == ColourName::TERRAINGREEN) return {50, 160, 50, 255};
    return (i >= 0 && i < 16) ? base[i] : SDL_Color{255, 255, 255, 255};
}

// ---- Start and end --------------------------------------------------------------------
void sdlgfx_init() {
    I18N_WIDTH_OF_ONE_CHARACTER = I18N_SETTINGS("SDLGFX_I18N_WIDTH_OF_ONE_CHARACTER", "M");
    if (SCREENSIZE_WIDTH <= 0) SCREENSIZE_WIDTH = 800;
    if (SCREENSIZE_HEIGHT <= 0) SCREENSIZE_HEIGHT = 600;
    // By default SDL turns SIGINT and SIGTERM into quit events. This hint, like the two below, is
    // set before SDL_Init so that it applies from the start.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without the poll sentinel a key that is waiting always comes before a timer key.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    // The window surface is shown by copying it to the window: handing every frame to
    // an OpenGL texture costs far more where OpenGL is drawn in software (and loading
    // the GL driver alone took longer than the whole start-up may).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0)
        SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO); // silence when there is no audio device
    // Alerts from here on show a message box, the start-up failures included.
    set_alert_hook(show_alert_box);
    // The zones must be computed for the starting size before the first GETRECT, which comes with
    // the first picture at the end of this function.
    reset_zone_table();
    RESET_DYNAMICRECT();
    RECALC_DYNAMICRECT(SCREENSIZE_WIDTH, SCREENSIZE_HEIGHT);

    uint32_t flags = DOFULLSCREEN ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
    // Both coordinates must be configured; a -1 in either leaves the placement to the window
    // system.
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    if (SCREENPOS_X != -1 && SCREENPOS_Y != -1) x = SCREENPOS_X, y = SCREENPOS_Y;
    GAME_WINDOW = SDL_CreateWindow(WINDOWNAME, x, y, SCREENSIZE_WIDTH, SCREENSIZE_HEIGHT, flags);
    refresh_screen();
    if (!GAME_SCREEN) {
        ERRORMESSAGE("SDL_SetVideoMode() failed.");
        fatal_exit(255);
    }
    SDL_SetWindowMinimumSize(GAME_WINDOW, SCREENWIDTH, SCREENHEIGHT);
    IMG_Init(IMG_INIT_PNG);
    if (DOFULLSCREEN) {
        MOUSE_POINTER = IMG_Load("Image/cosplay_pointer.png");
        // Pure blue is the transparent colour of the pointer image. ZKFLIP draws the image, since
        // the system cursor is hidden in full screen.
        if (MOUSE_POINTER)
            SDL_SetColorKey(MOUSE_POINTER, SDL_TRUE, SDL_MapRGB(MOUSE_POINTER->format, 0, 0, 255));
        SDL_ShowCursor(SDL_DISABLE);
    }
    // KeyTranslator takes printable characters from text events, so text input has to be on.
    SDL_StartTextInput();
    KEYS.on_resize = on_resize;
    // The fonts are not open yet. The lambda captures nothing and reads the globals when the
    // button is pressed, preferring the small font.
    KEYS.on_close = [] { refuse_window_close(GAME_WINDOW, INFO_FONT ? INFO_FONT : GAME_FONT); };

    GAME_SPRITES = nullptr;
    TTF_Init();
    GAME_FONT = SEARCHANDOPENFONT(true);
    INFO_FONT = SEARCHANDOPENFONT(false);
    TEXT_MESSAGES = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
    clear_console_history();
    // Both fonts are required: measuring and rendering give nothing for a null font, so the
    // screens would have no text.
    if (!GAME_FONT || !INFO_FONT) {
        ERRORMESSAGE("No fonts were found.");
        fatal_exit(1);
    }
    if (!TEXT_MESSAGES) {
        // A table of its header alone is there, but holds nothing (below).
        std::FILE* table = open_text_file(STANDARD_MESSAGE_FILE);
        if (table) std::fclose(table);
        if (!table) {
            ERRORMESSAGE("Standard_Message_File was not found.");
            fatal_exit(1);
        }
    }
    // A damaged table would leave the menus and prompts blank: it stops the program too.
    if (const std::string missing = first_missing_main_menu_message(TEXT_MESSAGES);
        !missing.empty()) {
        ERRORMESSAGE("Standard_Message_File lacks \"" + missing + "\".");
        fatal_exit(1);
    }
    // Registers the address of the list head, not its current value; sdlgfx_fini detaches the same
    // address.
    ATTACH_SMARTPOINTER("Console_History: SAttPtr", &CONSOLE_HISTORY);
    SDL_SetWindowTitle(GAME_WINDOW, WINDOWNAME);
    KEYS.ANIMATION_PHASE = 0;
    KEYS.CHECKSLEEPGRANULARITY();
    KEYS.LAST_CLOCK_UPDATE = 0;
    MASTERCOLORLIST = LOADSTRINGLIST("GameData/sdl_colors.txt");
    INFOBOX_BORDER = CONFIRMSPRITE("sys_boxborder.png", "", 8, 8);
    INFOBOX_BACKDROP = CONFIRMSPRITE("sys_boxbackdrop.png", "", 16, 16);
    // 224 of 255 is about 88 percent opaque, so what lies beneath shows faintly. This is why
    // box_face clears the area under an overlapping box.
    if (TRANSPARENT_INTERFACE && INFOBOX_BACKDROP->IMG)
        SDL_SetSurfaceAlphaMod(INFOBOX_BACKDROP->IMG, 224);
    // Needs the window surface, the game font for the dialog height and the two box sprites, so it
    // cannot move further up.
    SETUPWIZARDDISPLAY();
    // Must come before LOAD_SOUNDEFFECT, which checks the flag, and because Mix_LoadWAV converts
    // samples to the format of the open device.
    g_mixer_open = open_mixer(AUDIO_S16LSB);
    LOAD_SOUNDEFFECT();
}

// Releases things in order of dependence: channels are halted before their samples are freed,
// samples go before the mixer closes, and fonts close before TTF_Quit. Pointers are cleared as
// their objects go, so later drawing calls find null and do nothing.
void sdlgfx_fini() {
    if (g_mixer_open) Mix_HaltChannel(-1);
    DISPOSE_SOUNDEFFECT();
    if (g_mixer_open) close_mixer();
    g_mixer_open = false;
    DISPOSESPRITELIST(GAME_SPRITES);
    INFOBOX_BORDER = INFOBOX_BACKDROP = nullptr;
    if (GAME_FONT) TTF_CloseFont(GAME_FONT);
    if (INFO_FONT) TTF_CloseFont(INFO_FONT);
    GAME_FONT = INFO_FONT = nullptr;
    TTF_Quit();
    if (MOUSE_POINTER) SDL_FreeSurface(MOUSE_POINTER);
    MOUSE_POINTER = nullptr;
    // Unhooked before the window is destroyed, so that a later alert does not use a dead window as
    // its parent.
    set_alert_hook(nullptr);
    if (GAME_WINDOW) SDL_DestroyWindow(GAME_WINDOW);
    GAME_WINDOW = nullptr;
    // The surface went with the window, so the pointers are dropped without a free.
    GAME_SCREEN = SPRITE_TARGET = nullptr;
    IMG_Quit();
    SDL_Quit();
    DISPOSESATT(TEXT_MESSAGES);
    clear_console_history();
    DETACH_SMARTPOINTER(&CONSOLE_HISTORY);
    DISPOSESATT(MASTERCOLORLIST);
}

// Call this when a picture is painted from scratch. Faces left from the previous picture would
// make new boxes clear their area to black instead of letting the background show through.
void new_picture() {
    g_boxes.clear();
}

// Pumping the events first makes the mouse position current. The pointer is drawn last so that it
// lies on top, and it becomes part of the back buffer: it stays there until that area is painted
// again.
void ZKFLIP() {
    SDL_PumpEvents();
    SDL_GetMouseState(&KEYS.MOUSE_X, &KEYS.MOUSE_Y);
    if (MOUSE_POINTER) blit(MOUSE_POINTER, KEYS.MOUSE_X, KEYS.MOUSE_Y);
    KEYS.frame_drawn();
    if (GAME_WINDOW) SDL_UpdateWindowSurface(GAME_WINDOW);
}

int RPGKEY() {
    return KEYS.RPGKEY();
}

// ---- Frames ---------------------------------------------------------------------------
void fill_rect(Rect r, SDL_Color c) {
    if (!GAME_SCREEN || r.w <= 0 || r.h <= 0) return;
    SDL_Rect d{r.x, r.y, r.w, r.h};
    SDL_FillRect(GAME_SCREEN, &d, SDL_MapRGB(GAME_SCREEN->format, c.r, c.g, c.b));
}

void CLRSCREEN() {
    new_picture();
    fill_rect({0, 0, screen_w(), screen_h()}, {0, 0, 0, 255});
}
void CLRZONE(Rect r) {
    fill_rect(r, {0, 0, 0, 255});
}
// Blackens the rectangle and a margin of one pixel around it, which sets a panel off from a
// coloured ground.
void CLEAREXTENDEDBORDER(Rect r) {
    fill_rect(GROWRECT(r, 1, 1), {0, 0, 0, 255});
}

// Tiles the rectangle with one frame, the pattern shifted by offx and offy. Both paths end with
// the clip removed, so callers set theirs afterwards.
void FILLRECTWITHSPRITE(Rect r, Sprite* s, int frame, int offx, int offy) {
    if (!s || !s->IMG || s->W <= 0 || s->H <= 0) return;
    // One blit of the frame repeated, placed as the cells drawn one by one would be.
    if (SDL_Surface* t = GAME_SCREEN && r.w > 0 && r.h > 0
                             ? tiled_frame(s, frame, r.w + s->W, r.h + s->H)
                             : nullptr) {
        // The double modulo keeps the start between 0 and the cell size less one, even for
        // negative offsets. With a 16-pixel cell, offx 5 starts at source column 11, so the next
        // cell begins 5 pixels into the rectangle; offx -3 starts at column 3. The tiled surface
        // is asked for one cell larger than the rectangle to leave room for this start.
        SDL_Rect src{((s->W - offx % s->W) % s->W + s->W) % s->W,
                     ((s->H - offy % s->H) % s->H + s->H) % s->H, r.w, r.h};
        SDL_Rect dst{r.x, r.y, r.w, r.h};
        set_clip(nullptr);
        SDL_BlitSurface(t, &src, GAME_SCREEN, &dst);
        return;
    }
    set_clip(&r);
    int cols = r.w / s->W + 1, rows = r.h / s->H + 1;
    // Starts one cell early so that a shifted pattern leaves no gap at the left or top. With r.x
    // 100, width 40, a 16-pixel cell and offx 5, the columns start at 89, 105, 121 and 137, and
    // the clip trims both ends.
    int x0 = r.x + offx % s->W - s->W, y0 = r.y + offy % s->H - s->H;
    for (int i = 0; i <= cols; ++i)
        for (int j = 0; j <= rows; ++j)
            DRAWSPRITE(s, {x0 + s->W * i, y0 + s->H * j, 0, 0}, frame);
    set_clip(nullptr);
}

// Takes the inner rectangle; the frame lies outside it. The face is painted first because it
// reaches under the inner half of the border, which then covers its edge.
void INFOBOX(Rect r) {
    const Rect face = GROWRECT(r, HALF_DAT, HALF_DAT);
    box_face(face);
    FILLRECTWITHSPRITE(face, INFOBOX_BACKDROP, 0);
    Rect e = GROWRECT(r, BORDER_WIDTH, BORDER_WIDTH);
    draw_border_frame(0, e.x, e.y);
    draw_border_frame(4, e.x, e.y + e.h - 8);
    draw_border_frame(3, e.x + e.w - 8, e.y);
    draw_border_frame(5, e.x + e.w - 8, e.y + e.h - 8);
    // This clip extends the rectangle only up and down, so surplus horizontal pieces cannot run
    // over the corners.
    Rect hc = GROWRECT(r, 0, BORDER_WIDTH);
    set_clip(&hc);
    // Rounds up generously: a width of 100 gives 14 pieces, 112 pixels, and the clip removes the
    // extra 12.
    for (int i = 0; i <= r.w / 8 + 1; ++i) {
        draw_border_frame(1, r.x + 8 * i, r.y - 8);
        draw_border_frame(1, r.x + 8 * i, r.y + r.h);
    }
    Rect vc = GROWRECT(r, BORDER_WIDTH, 0);
    set_clip(&vc);
    for (int j = 0; j <= r.h / 8 + 1; ++j) {
        draw_border_frame(2, r.x - 8, r.y + 8 * j);
        draw_border_frame(2, r.x + r.w, r.y + 8 * j);
    }
    set_clip(nullptr);
}

// Paints the frame of the main screen: one box, divided by a vertical bar to the left of the
// dialog zone. It also places the combat zones, so it must run again when the dialog height or
// screen size changes them.
void SETUPWIZARDDISPLAY() {
    int d = DIALOG_AREA_HEIGHT;
    // The configured number of text lines can enlarge the dialog but not shrink it: 5 lines of 18
    // pixels ask for 91, and DIALOG_AREA_HEIGHT wins if it is larger.
    if (SDL_CHANGE_DIALOGHEIGHT > 0 && GAME_FONT)
        d = std::max(DIALOG_AREA_HEIGHT, line_skip(GAME_FONT) * SDL_CHANGE_DIALOGHEIGHT + 1);
    Rect b = place_combat_zones(screen_w(), screen_h(), d);
    INFOBOX(b);
    // Read after place_combat_zones, so that the bar follows the dialog's new position.
    int x = GETRECT(ZONE_DIALOG).x - 8;
    draw_border_frame(8, x, b.y - 8);
    draw_border_frame(9, x, b.y + d);
    // Widened sideways only, which keeps the bar's surplus pieces off the end pieces above and
    // below.
    Rect clip = GROWRECT(b, 8, 0);
    set_clip(&clip);
    for (int i = 0; i <= d / 8 + 1; ++i)
        draw_border_frame(2, x, b.y + 8 * i);
    set_clip(nullptr);
}

// Fills the whole area with the border colour and then blackens each panel with its margin; the
// blue left between the panels is the frame.
void DRAWBPBORDER() {
    Rect t = GETRECT(ZONE_BPTOTAL);
    // Grown by one pixel to match the area that CLEAREXTENDEDBORDER paints next.
    box_face(GROWRECT(t, 1, 1));
    CLEAREXTENDEDBORDER(t);
    fill_rect(t, sdl_colour(ColourName::BORDERBLUE));
    for (Zone z : {ZONE_EQPMENU, ZONE_INVMENU, ZONE_BPHEADER, ZONE_BPINSTRUCTIONS, ZONE_BPINFO})
        CLEAREXTENDEDBORDER(GETRECT(z));
    FILLRECTWITHSPRITE(GETRECT(ZONE_BPINFO), INFOBOX_BACKDROP, 0);
}

void DRAWCHARGENBORDER() {
    // The fill below hides the whole previous picture, so its boxes must not count as lying under
    // the new ones.
    new_picture();
    fill_rect({0, 0, screen_w(), screen_h()}, {47, 64, 91, 255});
    for (Zone z : {ZONE_CHARGENCHAR, ZONE_CHARGENMENU, ZONE_CHARGENDESC, ZONE_CHARGENPROMPT,
                   ZONE_CHARGENCAPTION})
        INFOBOX(GETRECT(z));
}

void SETUPMEMODISPLAY() {
    INFOBOX(GETRECT(ZONE_MEMOTOTAL));
}

// Built like DRAWBPBORDER, but the caller chooses the colour that remains between the panels.
void SETUPINTERACTDISPLAY(SDL_Color c) {
    Rect t = GETRECT(ZONE_INTERACTTOTAL);
    box_face(GROWRECT(t, 1, 1));
    CLEAREXTENDEDBORDER(t);
    fill_rect(t, c);
    for (Zone z : {ZONE_INTERACTSTATUS, ZONE_INTERACTMSG, ZONE_INTERACTMENU, ZONE_INTERACTPHOTO,
                   ZONE_INTERACTINFO, ZONE_INTERACTPHOTOFRAME})
        CLEAREXTENDEDBORDER(GETRECT(z));
}

// ---- Text -----------------------------------------------------------------------------
TTF_Font* font_of(FontKind kind) {
    return kind == FontKind::Game ? GAME_FONT : INFO_FONT;
}
int line_skip(TTF_Font* font) {
    // Never below 1, because callers divide heights by it; without a font it is 16.
    return font ? std::max(1, TTF_FontLineSkip(font)) : 16;
}

namespace {

// The string as UTF-16 for the font library (at most 288 units, as the converter cuts);
// false when the converter is not open, and the text is then taken as UTF-8.
bool to_uni16(const std::string& msg, std::vector<uint16_t>& out) {
    uint16_t buf[288];
    // The capacity is passed in bytes, while the result counts 16-bit units.
    uint16_t n = CONV_TOUNI16(msg.data(), msg.size(), buf, sizeof buf);
    if (n == 0) return false;
    out.assign(buf, buf + n);
    // SDL_ttf reads up to a zero unit, so one is added after the copied text.
    out.push_back(0);
    return true;
}

} // namespace

// Converts the text as I18N_TTF_RENDERTEXT does, so wrapping measures the same encoding that is
// drawn. A missing font, an empty text or a library error counts as width 0.
int32_t TEXTLENGTH(TTF_Font* font, const std::string& msg) {
    int w = 0, h = 0;
    if (!font || msg.empty()) return 0;
    std::vector<uint16_t> u;
    int rc = to_uni16(msg, u) ? TTF_SizeUNICODE(font, u.data(), &w, &h)
                              : TTF_SizeUTF8(font, msg.c_str(), &w, &h);
    return rc == 0 ? w : 0;
}

// Returns a new surface that the caller frees, or null for an empty text or a failure.
// Right-to-left reordering comes before the conversion, so both encodings get the same order.
SDL_Surface* I18N_TTF_RENDERTEXT(TTF_Font* font, const std::string& msg, SDL_Color c) {
    if (!font || msg.empty()) return nullptr;
    const std::string s = TERMINAL_BIDIRTL ? CONV_BIDIRTL(msg) : msg;
    std::vector<uint16_t> u;
    const bool uni = to_uni16(s, u);
    if (!SDL_AAFONT && !SDL_AAFONT_SHADED)
        return uni ? TTF_RenderUNICODE_Solid(font, u.data(), c)
                   : TTF_RenderUTF8_Solid(font, s.c_str(), c);
    // Shaded text needs a background colour, and shading wins when both smoothing settings are on.
    // Black matches the colour key that PRETTYPRINT sets.
    const SDL_Color black{0, 0, 0, 255};
    if (SDL_AAFONT_SHADED)
        return uni ? TTF_RenderUNICODE_Shaded(font, u.data(), c, black)
                   : TTF_RenderUTF8_Shaded(font, s.c_str(), c, black);
    return uni ? TTF_RenderUNICODE_Blended(font, u.data(), c)
               : TTF_RenderUTF8_Blended(font, s.c_str(), c);
}

// Wraps the text to the width and renders each line onto one new surface, which the caller frees.
// Its height is the line skip times the number of lines: 3 lines at 18 give 54. It returns null
// when there is nothing to show.
SDL_Surface* PRETTYPRINT(const std::string& msg, int width, SDL_Color c, bool centre,
                         TTF_Font* font) {
    if (width <= 0) return nullptr;
    auto lines =
        wrap_text(msg, width, [font](const std::string& s) { return TEXTLENGTH(font, s); });
    if (lines.empty()) return nullptr;
    int skip = line_skip(font);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, skip * int(lines.size()), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Blended text keeps its smooth edges through alpha, so the surface starts fully transparent.
    // The other modes start on opaque black, which the colour key then leaves out.
    bool blended = SDL_AAFONT && !SDL_AAFONT_SHADED;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, blended ? 0 : 255));
    SDL_SetSurfaceBlendMode(out, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (!blended) SDL_SetColorKey(out, SDL_TRUE, SDL_MapRGB(out->format, 0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* l = I18N_TTF_RENDERTEXT(font, lines[i], c);
        // An empty line renders to nothing but still takes up its row, because the position comes
        // from the index.
        if (!l) continue;
        // A 150-pixel line centred in 200 starts at 25; uncentred right-to-left text is set flush
        // right, starting at 50.
        int x = centre ? (width - l->w) / 2 : TERMINAL_BIDIRTL ? width - l->w : 0;
        SDL_Rect d{x, int(i) * skip, l->w, l->h};
        // The line's own alpha is copied, not blended.
        SDL_SetSurfaceBlendMode(l, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(l, nullptr, out, &d);
        SDL_FreeSurface(l);
    }
    return out;
}

void QUICKTEXT(const std::string& msg, int x, int y, SDL_Color c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(GAME_FONT, msg, c);
    blit(s, x, y);
    if (s) SDL_FreeSurface(s);
}

// Unlike QUICKTEXT, x is the middle of the text, so the surface is needed before its position is
// known.
void QUICKTINYTEXT(const std::string& msg, int x, int y, SDL_Color c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(INFO_FONT, msg, c);
    if (s) blit(s, x - s->w / 2, y);
    if (s) SDL_FreeSurface(s);
}

void CMESSAGE(const std::string& msg, Rect z, SDL_Color c) {
    SDL_Surface* s = PRETTYPRINT(msg, z.w, c, true, GAME_FONT);
    if (!s) return;
    // A text too tall for its box is cut at both ends, unreadable; the small font
    // keeps it whole where it fits.
    if (s->h > z.h && INFO_FONT != GAME_FONT) {
        SDL_Surface* small = PRETTYPRINT(msg, z.w, c, true, INFO_FONT);
        // After the swap, small holds the taller surface; without one it still holds the rejected
        // small-font version. Either way the next line frees the one not used.
        if (small && small->h < s->h) std::swap(s, small);
        if (small) SDL_FreeSurface(small);
    }
    set_clip(&z);
    // The offset turns negative for a text that is still too tall: 60 pixels in a box of 40 start
    // 10 above it, and the clip cuts both ends equally.
    blit(s, z.x, z.y + (z.h - s->h) / 2);
    set_clip(nullptr);
    SDL_FreeSurface(s);
}

// Pads the left and top only and starts at the top, so a text that is too long loses its end.
void GAMEMSG(const std::string& msg, Rect z, SDL_Color c, TTF_Font* font) {
    Rect in{z.x + PAD_LEFT, z.y + PAD_TOP, z.w - PAD_LEFT, z.h - PAD_TOP};
    SDL_Surface* s = PRETTYPRINT(msg, in.w, c, false, font);
    if (!s) return;
    set_clip(&in);
    blit(s, in.x, in.y);
    set_clip(nullptr);
    SDL_FreeSurface(s);
}

void gfx_DIALOGMSG(const std::string& msg) {
    if (DEBUG_TRACEMACRO) ERRORMESSAGE_FORK("TRACE: DialogMSG() \"" + msg + "\"");
    // Leading blanks are dropped so that the text follows the prompt mark directly; a message of
    // nothing but blanks or tabs adds no entry.
    size_t start = msg.find_first_not_of(" \t");
    if (start == std::string::npos) return;
    add_console_history("> " + msg.substr(start));
    // The screen shows it at its next frame, which is handed out at once.
    KEYS.request_frame();
}

void REDRAWCONSOLE() {
    draw_console(GETRECT(ZONE_DIALOG));
}

void draw_console(Rect z) {
    int skip = line_skip(GAME_FONT);
    // Enough entries to fill the zone if each takes one line, plus one. At height 90 and skip 18
    // that is 6, so of 100 entries the first 94 are passed over without the cost of wrapping them.
    int n = z.h / skip + 1;
    int total = NUMSATTS(CONSOLE_HISTORY);
    std::vector<std::string> lines;
    auto measure = [](const std::string& s) { return TEXTLENGTH(GAME_FONT, s); };
    int i = 0;
    for (SATT* l = CONSOLE_HISTORY; l; l = l->NEXT, ++i) {
        if (i < total - n) continue;
        for (auto& piece : wrap_text(l->INFO, z.w, measure))
            if (!piece.empty()) lines.push_back(piece);
    }
    set_clip(&z);
    // Whole lines only: a line the frame would cut shows as a row of stray pixels.
    int shown = std::min<int>(z.h / skip, int(lines.size()));
    for (int k = 0; k < shown; ++k) {
        const std::string& line = lines[lines.size() - shown + k];
        QUICKTEXT(line, z.x, z.y + z.h - skip * (shown - k), sdl_colour(ColourName::INFOGREEN));
    }
    set_clip(nullptr);
}

std::string MSGSTRING(const std::string& label) {
    return SATTVALUE(TEXT_MESSAGES, label);
}

void ENDOFGAMEMOREKEY(const Redraw& redraw) {
    gfx_DIALOGMSG(I18N_MSGSTRING("EndOfGameMoreKey", "Hit space bar"));
    // As in the text builds, keys typed ahead for the screen before do not answer it.
    KEYS.discard_keys();
    for (;;) {
        int a = RPGKEY();
        // Space, Escape (27), Backspace (8) and the right button end the wait; other keys are
        // ignored.
        if (a == ' ' || a == 27 || a == 8 || a == RPK_RIGHTBUTTON) return;
        if (redraw && (a == RPK_TIMEEVENT || a == RPK_MOUSEMOTION)) {
            redraw();
            ZKFLIP();
        }
    }
}

// Shows a list as scrolling text, either through a menu with a scroll bar or through its own
// pager. first_line counts wrapped lines from 1, and -1 asks for the last page.
void MORETEXT(SATT* list, int first_line, const Redraw& redraw) {
    auto measure = [](const std::string& s) { return TEXTLENGTH(GAME_FONT, s); };
    int skip = line_skip(GAME_FONT);
    std::vector<std::string> lines;
    for (SATT* l = list; l; l = l->NEXT) {
        auto pieces = wrap_text(l->INFO, GETRECT(ZONE_MORETEXT).w, measure);
        // An empty entry wraps to no pieces, so a blank line is added to keep the paragraph gap.
        if (pieces.empty()) lines.emplace_back();
        for (auto& p : pieces)
            lines.push_back(p);
    }
    if (SDL_SHOW_MENUSCROLLBAR) {
        RPGMENU* menu =
            CREATERPGMENU(ColourName::NEUTRALGREY, ColourName::MENUSELECT, ZONE_MORETEXT);
        for (size_t i = 0; i < lines.size(); ++i)
            ADDRPGMENUITEM(menu, lines[i], -1);
        // With 50 lines and 10 to a page this gives 41. A list shorter than a page gives a value
        // below 1, which the clamp raises to 1.
        if (first_line == -1) first_line = menu->NUMITEM - GETRECT(ZONE_MORETEXT).h / skip + 1;
        first_line = std::clamp(first_line, 1, std::max<int>(1, menu->NUMITEM));
        menu->TOPITEM = int16_t(first_line);
        SETITEMBYPOSITION(menu, first_line);
        // The menu serves for scrolling alone, so the choice it returns is not used.
        if (menu->NUMITEM > 0)
            SELECTMENU(*menu, [] {
                INFOBOX(GETRECT(ZONE_MORETEXT));
                INFOBOX(GETRECT(ZONE_MOREPROMPT));
                CMESSAGE(I18N_MSGSTRING("MoreText", "Prompt"), GETRECT(ZONE_MOREPROMPT),
                         sdl_colour(ColourName::INFOGREEN));
            });
        DISPOSERPGMENU(menu);
        return;
    }
    int count = int(lines.size());
    auto page = [&] { return std::max(1, int(ZONES[ZONE_MORETEXT].H) / skip); };
    // Captures by reference and settles first_line: the first call turns -1 into a real line
    // number, which the key handling below relies on.
    auto draw = [&] {
        Rect t = GETRECT(ZONE_MORETEXT), p = GETRECT(ZONE_MOREPROMPT);
        if (redraw) redraw();
        INFOBOX(t);
        INFOBOX(p);
        CMESSAGE(MSGSTRING("MORETEXT_Prompt"), p, sdl_colour(ColourName::INFOGREEN));
        set_clip(&t);
        if (first_line == -1) first_line = count - page() + 1;
        first_line = std::clamp(first_line, 1, std::max(1, count));
        int x = t.x + PAD_LEFT, w = t.w - PAD_LEFT;
        for (int i = 0; i < t.h / skip && first_line - 1 + i < count; ++i) {
            const std::string& l = lines[first_line - 1 + i];
            int lx = TERMINAL_BIDIRTL ? x + w - TEXTLENGTH(GAME_FONT, l) : x;
            QUICKTEXT(l, lx, t.y + i * skip, sdl_colour(ColourName::NEUTRALGREY));
        }
        const bool marks = first_line > 1 || first_line - 1 + t.h / skip < count;
        // Asks for timer keys only while there is something to blink, so a text that fits on one
        // page leaves the screen idle.
        if (marks) KEYS.animates(10);
        // The plus signs are hidden in phases 0 to 9 and shown in 10 to 19, marking more text
        // above or below.
        if (marks && (KEYS.ANIMATION_PHASE / 10) % 2 == 1) {
            if (first_line > 1)
                QUICKTEXT("+", t.x + t.w - 16, t.y, sdl_colour(ColourName::MENUSELECT));
            if (first_line - 1 + t.h / skip < count)
                QUICKTEXT("+", t.x + t.w - 16, t.y + t.h - skip,
                          sdl_colour(ColourName::MENUSELECT));
        }
        set_clip(nullptr);
        ZKFLIP();
    };
    draw();
    auto is = [](int a, int cmd) { return a == KEYMAP[cmd].KCODE; };
    for (;;) {
        int a = RPGKEY();
        if (a == RPK_RIGHTBUTTON) a = 8;
        if (a == 27 || a == 'Q' || a == 8) return;
        if (a == RPK_TIMEEVENT) {
            draw();
        } else if (is(a, KMC_MENUUP)) {
            // A single step does not paint: a returned key makes the next tick due, and that tick
            // draws the new position. Page steps below draw at once.
            first_line = std::max(1, first_line - 1);
        } else if (is(a, KMC_MENUDOWN)) {
            first_line = std::min(std::max(1, count), first_line + 1);
        } else if (is(a, KMC_PAGEUP) || is(a, KMC_BUTTONWLEFT) || is(a, KMC_BUTTONWBACK) ||
                   is(a, KMC_MENULEFT) || is(a, KMC_SCROLLUP) || is(a, KMC_BUTTONWUP)) {
            first_line = std::max(1, first_line - page());
            draw();
        } else if (is(a, KMC_PAGEDOWN) || is(a, KMC_BUTTONWRIGHT) || is(a, KMC_BUTTONWFORWARD) ||
                   is(a, KMC_MENURIGHT) || is(a, KMC_SCROLLDOWN) || is(a, KMC_BUTTONWDOWN)) {
            first_line = std::min(std::max(1, count), first_line + page());
            draw();
        }
    }
}

// ---- Sound ----------------------------------------------------------------------------
void LOAD_SOUNDEFFECT() {
    // Without an audio device the game is silent; one line says so instead of one
    // alert per sample.
    if (!g_mixer_open) {
        ERRORMESSAGE_FORK(std::string("SDL_mixer error at Mix_OpenAudio : ") + Mix_GetError());
        return;
    }
    for (const FileName& f : list_files("Sound/*.*")) {
        const std::string& name = f.raw;
        if (name.size() < 3) continue;
        // The comparison is case sensitive and covers the last four characters; a three-character
        // name is compared whole and so matches neither ending.
        std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
        if (tail == ".txt" || tail == ".bak") continue;
        Mix_Chunk* chunk = Mix_LoadWAV(("Sound/" + name).c_str());
        if (!chunk) {
            ERRORMESSAGE("SDL_mixer error at Mix_LoadWAV(" + name + ") : " + Mix_GetError());
            continue;
        }
        // Inserted at the head, so the list runs opposite to the loading order; the node takes
        // over the chunk.
        SOUNDEFFECTLIST = new SENSIBLESOUNDEFFECTLIST{name, chunk, SOUNDEFFECTLIST};
    }
}

void DISPOSE_SOUNDEFFECT() {
    while (SOUNDEFFECTLIST) {
        // Saved first, because the node is deleted before the list moves on.
        SENSIBLESOUNDEFFECTLIST* n = SOUNDEFFECTLIST->NEXT;
        Mix_FreeChunk(SOUNDEFFECTLIST->CHUNK);
        delete SOUNDEFFECTLIST;
        SOUNDEFFECTLIST = n;
    }
}

// The name must match the file name exactly, extension included. Without a mixer the list is
// empty, so a request ends in the log entry below.
void PLAYSOUNDEFFECT_DIRECT(const std::string& name) {
    if (name.size() < 3) return;
    for (SENSIBLESOUNDEFFECTLIST* s = SOUNDEFFECTLIST; s; s = s->NEXT)
        if (s->NAME == name) {
            // Channel -1 takes the first free one, and 0 loops means played once. With every
            // channel busy the sound is simply not played.
            Mix_PlayChannel(-1, s->CHUNK, 0);
            return;
        }
    ERRORMESSAGE_FORK("A sound effect file \"" + name + "\" was not found.");
}

} // namespace zk::sdl
