/*
 * Asks the player for one line of text in a modal box drawn over the current screen. The starting
 * text is converted to the terminal's encoding and handed to a TextField, SDL events are fed to
 * that field until it reports acceptance or cancelling, and accepted text is converted back. The
 * loop redraws on input, window events or a cursor blink. GETSTRINGFROMUSER places the box in its
 * zone and makes the redraw and the cancel flag optional.
 */
#include "gfx/textentry.h"

#include "core/buildinfo.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/mbcs.h"

#include "gfx/alert_box.h"
#include "gfx/sdlgfx.h"
#include "gfx/textfield.h"

#include <algorithm>

namespace zk::sdl {

namespace {

constexpr int BW = 10; // margin inside the box

// The field holds the terminal's encoding (what the input method types); the game's
// strings are in the system encoding. Without open converters the bytes pass as they are.
std::string to_terminal(const std::string& s) {
    char buf[1024];
    return CONV_TOTENC(s.data(), s.size(), buf, sizeof buf) > 0 ? std::string(buf) : s;
}
std::string from_terminal(const std::string& s) {
    char buf[1024];
    std::string out = CONV_FROMTENC(s.data(), s.size(), buf, sizeof buf) > 0 ? std::string(buf) : s;
    // Cut at the last whole character within 255 bytes.
    size_t keep = 0;
    while (keep < out.size()) {
        // At least one byte is taken each time, since a reported length of zero would loop
        // forever. With 254 bytes kept, a two-byte character would make 256, so the cut stays at
        // 254.
        size_t n = std::max<int16_t>(1, LENGTHMBCHAR(uint8_t(out[keep])));
        if (keep + n > TextField::MAXTEXTBUF) break;
        keep += n;
    }
    out.resize(std::min(keep, out.size()));
    return out;
}

void draw_box(const TextField& field, SDL_Rect box, SDL_Rect edit, const std::string& title,
              bool cursor_on) {
    if (!GAME_SCREEN) return;
    SDL_FillRect(GAME_SCREEN, &box, SDL_MapRGB(GAME_SCREEN->format, 0, 101, 151));
    Rect caption{box.x + BW, box.y + BW / 2, box.w - 2 * BW, edit.y - box.y - BW / 2};
    CMESSAGE(title, caption, {255, 255, 255, 255});
    field.draw(GAME_SCREEN, GAME_FONT, edit, {0, 141, 0, 255}, {0, 0, 0, 255}, cursor_on);
    ZKFLIP();
}

} // namespace

std::string EDITBOX(int x, int y, int w, int h, const std::string& title, const std::string& init,
                    bool& cancelled) {
    cancelled = false;
    TextField field(to_terminal(init));
    const int th = line_skip(GAME_FONT) + 1;
    SDL_Rect box{x, y, w, h};
    // The field ends 8 pixels above the box's bottom edge: with h 80 and th 17 it starts at y +
    // 55, which leaves 50 pixels for the caption.
    SDL_Rect edit{x + BW, y + h - th - 8, w - 2 * BW, th};
    begin_text_entry(edit);
    uint32_t blink_start = SDL_GetTicks();
    bool cursor_on = true;
    draw_box(field, box, edit, title, cursor_on);
    TextField::Outcome outcome = TextField::Outcome::Editing;
    while (outcome == TextField::Outcome::Editing) {
        SDL_Event e;
        bool changed = false;
        // The timeout lets the cursor blink while no events arrive.
        if (SDL_WaitEventTimeout(&e, 250)) {
            if (is_close_request(e)) refuse_window_close(GAME_WINDOW, GAME_FONT);
            outcome = field.handle(e);
            changed = e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING ||
                      e.type == SDL_KEYDOWN || e.type == SDL_WINDOWEVENT;
        }
        // The cursor shows from 0 to 499 ms, hides from 500 to 999, and so on.
        bool blink = ((SDL_GetTicks() - blink_start) / 500) % 2 == 0;
        if (changed || blink != cursor_on) {
            cursor_on = blink;
            draw_box(field, box, edit, title, cursor_on);
        }
    }
    end_text_entry();
    KEYS.forget_held();
    // The box goes at the next frame of whatever screen waits next.
    KEYS.request_frame();
    cancelled = outcome == TextField::Outcome::Cancelled;
    // An accepted empty field also gives an empty string, so the flag is what tells it from
    // Escape.
    return cancelled ? std::string() : from_terminal(field.text());
}

std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                              const std::string& init, bool* cancelled) {
    bool c = false;
    if (redraw) {
        redraw();
        ZKFLIP();
    }
    Rect b = GETRECT(ZONE_TEXTINPUTBIGBOX);
    std::string out = EDITBOX(b.x, b.y, b.w, b.h, prompt, init, c);
    if (cancelled) *cancelled = c;
    return out;
}

void w32eb_init() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: w32eb");
}

void w32eb_fini() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: w32eb(finalization)");
}

} // namespace zk::sdl
