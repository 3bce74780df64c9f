// The SDL character grid. The grid is drawn onto the window's surface when the game
// waits and shown at once; the key reader sleeps in SDL's event wait instead of
// polling. The window's close button is ignored: the game quits from its menus.
#include "text/screens/sdlgrid.h"

#include "core/colors.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "gfx/alert_box.h"
#include "gfx/keys.h"
#include "gfx/mixer.h"
#include "gfx/textfield.h"
#include "text/text_frontend.h"
#include "text/text_module.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace zk {

// Draws a grid of character cells with SDL_ttf on a window surface and turns SDL events into
// single-byte game keys. use_sdlgrid_screen() registers open_sdlgrid(), which hands a screen over
// only when its open() succeeded. Callers change the grid through grid(); present() redraws it
// only when its generation differs from drawn_, so code that spoils the surface sets drawn_ to all
// ones to force a redraw. read_key() and get_line() take events from the same SDL queue.
// suppress_text_ ties a keypad press to the text event that follows it.
int sdl_grid_key(int32_t keycode, uint16_t mods) {
    // The graphical front end's table; on the grid Control makes its letter code even
    // with Alt held.
    return special_key_code(keycode, static_cast<uint16_t>(mods & ~KMOD_ALT));
}

int sdl_grid_text_key(const std::string& text) {
    // The size is in bytes: "é" arrives as two UTF-8 bytes and a word from an input method as
    // several, so both give -1, as does an empty string.
    if (text.size() != 1) return -1; // characters beyond ASCII give no key
    const auto c = static_cast<uint8_t>(text[0]);
    return c >= 1 && c <= 127 ? c : -1;
}

bool is_sound_file_name(const std::string& name) {
    auto ends = [&name](const char* tail) {
        const size_t n = std::char_traits<char>::length(tail);
        // The length test comes first, so that name.size() - n cannot wrap below zero for a name
        // shorter than the tail.
        return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    // Names of one or two characters are left out, in step with play_sound(), which ignores them.
    // The endings are compared case by case: "door.wav" is loaded, "notes.txt" is not.
    return name.size() > 2 && !ends(".txt") && !ends(".bak");
}

namespace {

// Keypad keys type their character as text too; that text is not a second key.
bool is_keypad(int32_t keycode) {
    // SDL numbers these keys consecutively. The range includes keypad Enter, which types no text;
    // the next key press clears its suppression.
    return keycode >= SDLK_KP_DIVIDE && keycode <= SDLK_KP_PERIOD;
}

class SdlGridScreen : public TextScreen {
  public:
    SdlGridScreen(int cols, int rows) : grid_(cols, rows, UTF8, GridStyle::Free) {}
    ~SdlGridScreen() override { close(); }

    bool open();
    ScreenKind kind() const override { return ScreenKind::SdlGrid; }
    CellGrid& grid() override { return grid_; }
    void present() override;
    int read_key() override;
    // The range takes in key, text and mouse events. Window events have lower numbers and stay
    // queued, so an expose or a close request is not lost.
    void discard_keys() override { SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL); }
    std::string get_line(const std::string& initial, int max_cells, bool& cancelled) override;
    void play_sound(const std::string& name) override;
    // The grid is shown before the sleep, so that each step of an animation is seen. A negative
    // time becomes 0; cast to Uint32, -1 would sleep for about 49 days.
    void delay(int ms) override {
        present();
        SDL_Delay(Uint32(std::max(0, ms)));
    }

  private:
    TTF_Font* open_font();
    void load_sounds();
    SDL_Surface* glyph(const std::string& text, CellColour fg);
    SDL_Color rgb(CellColour c) const;
    void draw();
    void close();

    CellGrid grid_;
    SDL_Window* window_ = nullptr;
    TTF_Font* font_ = nullptr;
    // Cell size in pixels. open() measures it from the font before it makes the window.
    int cw_ = 8, ch_ = 16;
    // Set only when both the audio subsystem and the mixer opened; close() stops and closes the
    // mixer only then.
    bool audio_ = false;
    bool ttf_ = false;
    // The grid generation last drawn on the surface; all ones stands for none, so the next
    // present() draws.
    uint64_t drawn_ = ~uint64_t(0);
    int32_t suppress_text_ = 0; // the keypad character whose text follows
    // Rendered characters by text and foreground colour. The map owns the surfaces until close(),
    // and an entry may be null.
    std::map<std::pair<std::string, CellColour>, SDL_Surface*> glyphs_;
    // The name is the bare file name without the folder; the chunk is owned here and freed in
    // close().
    struct Sound {
        std::string name;
        Mix_Chunk* chunk;
    };
    std::vector<Sound> sounds_; // newest first
};

// The grid's cells are measured from the font, so it takes a fixed-pitch face: the
// player's own FONTFILEBIG as it is, else the first fixed-pitch face of the list (a
// proportional face's wide "M" spread the glyphs far apart and made an 80 x 25 window
// wider than a 1024 x 768 screen), else the first face that opens.
TTF_Font* SdlGridScreen::open_font() {
    const int size = FONTSIZE_BIG;
    TTF_Font* proportional = nullptr;
    for (int i = 1; i <= MAXFONTSEARCHNAMENUM; ++i) {
        const FONTSEARCHNAMEDESC& entry = FONTSEARCHNAME_BIG[i];
        if (entry.FONTFILE.empty()) continue;
        for (int d = 1; d <= MAXFONTSEARCHDIRNUM; ++d) {
            const std::string& dir = FONTSEARCHDIR[d];
            // An absolute font path is used as it is; any other is tried in each font folder in
            // turn.
            const std::string path =
                entry.FONTFILE[0] == '/' ? entry.FONTFILE : dir + entry.FONTFILE;
            if (!std::filesystem::is_regular_file(path)) continue;
            ERRORMESSAGE_FORK("[Name:" + std::to_string(i - 1) + ";Dir:" + std::to_string(d) +
                              "]=" + path);
            // A configured size below 1 leaves the choice to the list entry's own size.
            const int pt = size >= 1 ? size : entry.FONTSIZE;
            TTF_Font* f = TTF_OpenFontIndex(path.c_str(), std::max(pt, 1), entry.FONTFACE);
            if (!f) continue;
            // The first entry is taken whatever its pitch. A later one must be fixed-pitch, and
            // the proportional face held in reserve is then closed.
            if (i == 1 || TTF_FontFaceIsFixedWidth(f)) {
                if (proportional) TTF_CloseFont(proportional);
                return f;
            }
            if (proportional)
                TTF_CloseFont(f);
            else
                proportional = f;
            // A proportional face ends the folder search for this entry, while a file that fails
            // to open only moves on to the next folder.
            break; // the next entry
        }
    }
    return proportional;
}

// The hints must precede SDL_Init, and the font must precede the window, whose size comes from the
// cells. On false the parts already started stay as they are; the destructor releases them through
// close().
bool SdlGridScreen::open() {
    // The window's close request is ignored, so SDL must not turn SIGINT and SIGTERM
    // into one: they end the program as they end any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The grid goes to the screen as it is, without an OpenGL texture: loading the GL
    // driver alone took longer than the whole start-up may.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        ERRORMESSAGE(std::string("SDL video cannot start: ") + SDL_GetError());
        return false;
    }
    if (TTF_Init() != 0) {
        ERRORMESSAGE(std::string("SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    ttf_ = true;
    font_ = open_font();
    if (!font_) {
        ERRORMESSAGE("No font for the SDL grid was found.");
        return false;
    }
    // Sound is optional: without it the screen still opens, and sounds_ stays empty.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && sdl::open_mixer(AUDIO_S16SYS)) {
        audio_ = true;
        load_sounds();
    } else {
        ERRORMESSAGE_FORK(std::string("The SDL grid plays no sounds: ") + SDL_GetError());
    }

    // The cell fits both the ASCII sample and the wide sample.
    const std::string ascii = I18N_SETTINGS("SDLGFX_ASCII_WIDTH_OF_ONE_CHARACTER", "M");
    const std::string wide = I18N_SETTINGS("SDLGFX_I18N_WIDTH_OF_ONE_CHARACTER", "MM");
    int w = 0, h = 0;
    // The sample's pixel width is divided by its cell count, rounding down: an "M" 10 pixels wide
    // gives 10. The inner maximum keeps an empty sample from dividing by zero.
    if (TTF_SizeUTF8(font_, ascii.c_str(), &w, &h) == 0)
        cw_ = std::max(1, w / std::max(1, text_cells(ascii, UTF8)));
    ch_ = std::max(h, TTF_FontLineSkip(font_));
    if (TTF_SizeUTF8(font_, wide.c_str(), &w, &h) == 0) {
        // The wide sample can only widen the cell: "MM" at 24 pixels over two cells gives 12 and
        // replaces 10. Its height, when measured, takes the place of the line skip.
        cw_ = std::max(cw_, w / std::max(1, text_cells(wide, UTF8)));
        ch_ = std::max(1, h);
    }

    // An 80 x 25 grid of 10 x 20 cells makes an 800 x 500 window. No resize flag is given, so the
    // cell size stays valid.
    window_ = SDL_CreateWindow("Zonderak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               grid_.cols() * cw_, grid_.rows() * ch_, 0);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        ERRORMESSAGE(std::string("The SDL grid's window cannot open: ") + SDL_GetError());
        return false;
    }
    // Letters reach read_key() as text events, which SDL sends only while text input is on.
    SDL_StartTextInput();
    present();
    return true;
}

void SdlGridScreen::load_sounds() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a missing Sound folder gives an empty loop instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator("Sound", ec))
        if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to load in the same order each time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!is_sound_file_name(name)) continue;
        Mix_Chunk* chunk = Mix_LoadWAV(("Sound/" + name).c_str());
        if (!chunk) {
            ERRORMESSAGE("SDL_mixer error at Mix_LoadWAV(" + name + ") : " + Mix_GetError());
            continue;
        }
        // Inserting at the front reverses the order: "a.wav" and "b.wav" end up as b, a.
        sounds_.insert(sounds_.begin(), Sound{name, chunk});
    }
}

void SdlGridScreen::play_sound(const std::string& name) {
    if (name.size() < 3) return;
    for (const Sound& s : sounds_) {
        if (s.name == name) {
            // Channel -1 picks a free channel and 0 means no repeats. When all channels are busy
            // the sound is dropped.
            Mix_PlayChannel(-1, s.chunk, 0);
            return;
        }
    }
    ERRORMESSAGE_FORK("A sound effect file \"" + name + "\" was not found.");
}

// The order matters: surfaces and font go before TTF_Quit, playback stops before its chunks are
// freed, and the chunks go before the mixer. Each handle is tested and reset, so a half-opened
// screen can be closed too.
void SdlGridScreen::close() {
    for (auto& [key, surface] : glyphs_)
        SDL_FreeSurface(surface);
    glyphs_.clear();
    if (font_) TTF_CloseFont(font_);
    font_ = nullptr;
    if (ttf_) TTF_Quit();
    ttf_ = false;
    if (audio_) Mix_HaltChannel(-1);
    for (Sound& s : sounds_)
        Mix_FreeChunk(s.chunk);
    sounds_.clear();
    if (audio_) sdl::close_mixer();
    audio_ = false;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

SDL_Color SdlGridScreen::rgb(CellColour c) const {
    // The casts keep eight bits each, so 0xFF8000 gives 255, 128, 0 and higher marker bits fall
    // away. Other colours are palette numbers, masked to 0 to 15.
    if (is_rgb_cell(c)) return SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255};
    const PaletteRGB& p = CELL_PALETTE[c & 15];
    return SDL_Color{p.r, p.g, p.b, 255};
}

SDL_Surface* SdlGridScreen::glyph(const std::string& text, CellColour fg) {
    const auto key = std::make_pair(text, fg);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const SDL_Color c = rgb(fg);
    SDL_Surface* s = nullptr;
    if (SDL_AAFONT_SHADED)
        s = TTF_RenderUTF8_Shaded(font_, text.c_str(), c, SDL_Color{0, 0, 0, 255});
    else if (SDL_AAFONT)
        s = TTF_RenderUTF8_Blended(font_, text.c_str(), c);
    else
        s = TTF_RenderUTF8_Solid(font_, text.c_str(), c);
    // A failed rendering is stored as null too, so the same character is not tried again at every
    // redraw.
    glyphs_[key] = s;
    return s;
}

void SdlGridScreen::draw() {
    // The surface is asked for at each draw, because SDL may replace it when the window changes.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    for (int y = 0; y < grid_.rows(); ++y) {
        for (int x = 0; x < grid_.cols(); ++x) {
            const Cell& c = grid_.at(x, y);
            // The head's rectangle already covers this tail; filling it now would wipe out the
            // right half of the character. A tail without a head falls through and gets its
            // background.
            if (c.wide_tail && x > 0 && !grid_.at(x - 1, y).empty() &&
                !grid_.at(x - 1, y).wide_tail)
                continue;
            const bool wide = x + 1 < grid_.cols() && grid_.at(x + 1, y).wide_tail && !c.empty();
            SDL_Rect cell{x * cw_, y * ch_, cw_ * (wide ? 2 : 1), ch_};
            const SDL_Color bg = rgb(c.bg);
            SDL_FillRect(screen, &cell, SDL_MapRGB(screen->format, bg.r, bg.g, bg.b));
            if (c.empty() || c.wide_tail) continue;
            const std::string text = c.text();
            if (text == " ") continue;
            SDL_Surface* g = glyph(text, c.fg);
            if (!g) continue;
            // A narrow glyph is centred: 6 pixels in a 10-pixel cell start 2 pixels in. A wide one
            // starts at the left edge of its two cells.
            SDL_Rect at{cell.x + (wide ? 0 : (cw_ - g->w) / 2), cell.y + (ch_ - g->h) / 2, 0, 0};
            SDL_Rect clip = cell;
            // The clip keeps an overhanging glyph out of neighbouring cells; it is lifted
            // afterwards so that the next fill is not cut.
            SDL_SetClipRect(screen, &clip);
            SDL_BlitSurface(g, nullptr, screen, &at);
            SDL_SetClipRect(screen, nullptr);
        }
    }
}

void SdlGridScreen::present() {
    if (!window_) return;
    if (drawn_ != grid_.generation()) {
        draw();
        drawn_ = grid_.generation();
    }
    // The surface is sent even when the grid is unchanged; only the drawing is saved.
    SDL_UpdateWindowSurface(window_);
}

int SdlGridScreen::read_key() {
    present();
    for (;;) {
        SDL_Event ev;
        // A failed wait gives no event to read, so the loop waits again.
        if (!SDL_WaitEvent(&ev)) continue;
        int key = -1;
        switch (ev.type) {
        case SDL_KEYDOWN: {
            key = sdl_grid_key(ev.key.keysym.sym, ev.key.keysym.mod);
            // Set afresh at each press, so a keypad key that types nothing cannot swallow a later
            // key's text. For keypad 5, the text "5" that follows is dropped below.
            suppress_text_ = is_keypad(ev.key.keysym.sym) ? ev.key.keysym.sym : 0;
            break;
        }
        case SDL_TEXTINPUT:
            if (suppress_text_) {
                suppress_text_ = 0;
                break;
            }
            key = sdl_grid_text_key(ev.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            switch (ev.button.button) {
            case SDL_BUTTON_LEFT:
                key = RPK_MOUSEBUTTON;
                break;
            case SDL_BUTTON_RIGHT:
                key = RPK_RIGHTBUTTON;
                break;
            case SDL_BUTTON_MIDDLE:
                key = KEYMAP[KMC_BUTTONMIDDLE].KCODE;
                break;
            case SDL_BUTTON_X1:
                key = KEYMAP[KMC_BUTTONWLEFT].KCODE;
                break;
            case SDL_BUTTON_X2:
                key = KEYMAP[KMC_BUTTONWRIGHT].KCODE;
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT) key = RPK_MOUSEBUTTONRELEASE;
            break;
        case SDL_MOUSEWHEEL:
            // Vertical movement wins: a diagonal turn gives only the up or down key.
            if (ev.wheel.y > 0)
                key = KEYMAP[KMC_BUTTONWUP].KCODE;
            else if (ev.wheel.y < 0)
                key = KEYMAP[KMC_BUTTONWDOWN].KCODE;
            else if (ev.wheel.x < 0)
                key = KEYMAP[KMC_BUTTONWLEFT].KCODE;
            else if (ev.wheel.x > 0)
                key = KEYMAP[KMC_BUTTONWRIGHT].KCODE;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // Marks the surface as out of date, so present() redraws every cell instead of
                // sending what is there.
                drawn_ = ~uint64_t(0);
                present();
            }
            if (sdl::is_close_request(ev)) sdl::refuse_window_close(window_, font_);
            break;
        default:
            break;
        }
        // The single way out: -1 keeps waiting, anything else is cut to a byte and passed through
        // the alias table.
        if (key >= 0) return apply_kcode_alias(static_cast<uint8_t>(key));
    }
}

// The line is edited in the graphical front end's text field, laid over the input
// zone, so that the input method works as in the graphical build.
std::string SdlGridScreen::get_line(const std::string& initial, int, bool& cancelled) {
    const CellGrid::Box clip = grid_.clip();
    // The clip's corners are inclusive, hence the + 1: columns 0 to 79 at 10 pixels make 800.
    SDL_Rect box{clip.x1 * cw_, clip.y1 * ch_, (clip.x2 - clip.x1 + 1) * cw_,
                 (clip.y2 - clip.y1 + 1) * ch_};
    const SDL_Color fg = rgb(grid_.textcolor());
    TextField field(initial);
    begin_text_entry(box);
    // present() first restores the grid under the field, since drawn_ was reset; without that, the
    // old text and caret would show through.
    auto show = [&] {
        present();
        if (SDL_Surface* screen = SDL_GetWindowSurface(window_)) {
            field.draw(screen, font_, box, fg, SDL_Color{0, 0, 0, 255}, true);
            SDL_UpdateWindowSurface(window_);
        }
        drawn_ = ~uint64_t(0); // the field covers the grid until the next repaint
    };
    show();
    TextField::Outcome outcome = TextField::Outcome::Editing;
    while (outcome == TextField::Outcome::Editing) {
        SDL_Event ev;
        if (!SDL_WaitEvent(&ev)) continue;
        if (sdl::is_close_request(ev)) sdl::refuse_window_close(window_, font_);
        outcome = field.handle(ev);
        show();
    }
    end_text_entry();
    // A keypad press from before the entry must not swallow the first character typed after it.
    suppress_text_ = 0;
    cancelled = outcome == TextField::Outcome::Cancelled;
    return cancelled ? std::string() : field.text();
}

std::unique_ptr<TextScreen> open_sdlgrid(int cols, int rows) {
    auto screen = std::make_unique<SdlGridScreen>(cols, rows);
    // On failure the pointer goes out of scope, and the destructor frees what open() had started.
    if (!screen->open()) return nullptr;
    return screen;
}

} // namespace

void use_sdlgrid_screen() {
    use_text_screen(open_sdlgrid, ScreenKind::SdlGrid);
}

} // namespace zk
