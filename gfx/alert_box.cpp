#include "gfx/alert_box.h"

#include "core/colors.h"
#include "core/messages.h"
#include "gfx/sdlgfx.h"

#include <algorithm>
#include <vector>

namespace zk::sdl {

namespace {

constexpr const char* CAPTION = "ERROR";
constexpr const char* BUTTON = "OK";
constexpr int MARGIN = 16;
constexpr int MAX_WIDTH = 480;
constexpr SDL_Color TEXT_COLOUR{255, 255, 255, 255};
constexpr SDL_Color CAPTION_COLOUR{255, 255, 127, 255};
constexpr SDL_Color BACKDROP{16, 40, 80, 255};
constexpr SDL_Color EDGE{127, 191, 255, 255};

// The rendered pieces of a box and its size.
struct Box {
    SDL_Surface* caption = nullptr;
    SDL_Surface* body = nullptr;
    SDL_Surface* button = nullptr;
    int skip = 0;
    int w = 0, h = 0;

    Box(TTF_Font* font, const std::string& title, const std::string& message, int width)
        : caption(I18N_TTF_RENDERTEXT(font, title, CAPTION_COLOUR)),
          body(PRETTYPRINT(message, width - 2 * MARGIN, TEXT_COLOUR, false, font)),
          button(I18N_TTF_RENDERTEXT(font, BUTTON, TEXT_COLOUR)), skip(line_skip(font)), w(width),
          h(2 * MARGIN + 3 * skip + (body ? body->h : skip)) {}
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;
    ~Box() {
        SDL_FreeSurface(caption);
        SDL_FreeSurface(body);
        SDL_FreeSurface(button);
    }
    bool complete() const { return caption && button; }

    // Paints the box centred on the surface.
    void paint(SDL_Surface* target) const {
        const int x = (target->w - w) / 2, y = (target->h - h) / 2;
        SDL_Rect edge{x, y, w, h}, inside{x + 1, y + 1, w - 2, h - 2};
        SDL_FillRect(target, &edge, SDL_MapRGB(target->format, EDGE.r, EDGE.g, EDGE.b));
        SDL_FillRect(target, &inside,
                     SDL_MapRGB(target->format, BACKDROP.r, BACKDROP.g, BACKDROP.b));
        auto put = [target](SDL_Surface* s, int px, int py) {
            SDL_Rect d{px, py, s->w, s->h};
            SDL_BlitSurface(s, nullptr, target, &d);
        };
        put(caption, x + (w - caption->w) / 2, y + MARGIN);
        if (body) put(body, x + MARGIN, y + MARGIN + skip + skip / 2);
        put(button, x + (w - button->w) / 2, y + h - MARGIN - skip);
    }
};

// Waits until the player dismisses the box, painting it again whenever the window needs
// it. Quitting, releases and changes of the window are handed back to the game afterwards,
// and a resized game window's surface is fetched again at once, so that nothing is drawn
// on a freed one.
void wait_for_dismissal(SDL_Window* window, const Box& box, bool game_window) {
    std::vector<SDL_Event> for_the_game;
    SDL_Event e;
    bool done = false;
    while (!done && SDL_WaitEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
            done = true;
            break;
        case SDL_QUIT:
            for_the_game.push_back(e);
            done = true;
            break;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
            // The game holds a key down until it sees it released: the key that opened
            // the box would repeat for ever.
            for_the_game.push_back(e);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                done = true;
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_Surface* s = SDL_GetWindowSurface(window);
                if (game_window) {
                    for_the_game.push_back(e);
                    GAME_SCREEN = s;
                    SPRITE_TARGET = s;
                }
                if (s) box.paint(s);
                SDL_UpdateWindowSurface(window);
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                SDL_UpdateWindowSurface(window);
            }
            break;
        default:
            break;
        }
    }
    // The dismissing key types no letter into what comes next.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_TEXTINPUT);
    for (SDL_Event& kept : for_the_game)
        SDL_PushEvent(&kept);
}

bool over_the_window(SDL_Window* window, TTF_Font* font, const std::string& title,
                     const std::string& message) {
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!font || !screen) return false;
    Box box(font, title, message, std::min(MAX_WIDTH, screen->w - 2 * MARGIN));
    if (!box.complete()) return false;
    SDL_Surface* behind = SDL_ConvertSurface(screen, screen->format, 0);
    box.paint(screen);
    SDL_UpdateWindowSurface(window);
    wait_for_dismissal(window, box, window == GAME_WINDOW);
    // A resized window is painted anew by its owner; the old picture no longer fits.
    if (behind && SDL_GetWindowSurface(window) == screen) {
        SDL_BlitSurface(behind, nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(window);
    }
    SDL_FreeSurface(behind);
    return true;
}

bool in_a_window_of_its_own(const std::string& message) {
    const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!video_was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool ttf_was_up = TTF_WasInit() > 0;
    bool shown = false;
    if (ttf_was_up || TTF_Init() == 0) {
        TTF_Font* font = nullptr;
        for (const FontCandidate& c : font_candidates(false)) {
            font = TTF_OpenFontIndex(c.path.c_str(), c.size > 0 ? c.size : 14, c.face);
            if (font) break;
        }
        if (font) {
            {
                Box box(font, CAPTION, message, MAX_WIDTH);
                SDL_Window* window = box.complete()
                                         ? SDL_CreateWindow(CAPTION, SDL_WINDOWPOS_CENTERED,
                                                            SDL_WINDOWPOS_CENTERED, box.w, box.h, 0)
                                         : nullptr;
                if (SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr) {
                    box.paint(s);
                    SDL_UpdateWindowSurface(window);
                    wait_for_dismissal(window, box, false);
                    shown = true;
                }
                if (window) SDL_DestroyWindow(window);
            }
            TTF_CloseFont(font);
        }
        if (!ttf_was_up) TTF_Quit();
    }
    if (!video_was_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

} // namespace

bool show_own_alert_box(const std::string& message) {
    if (GAME_WINDOW && GAME_SCREEN)
        return over_the_window(GAME_WINDOW, INFO_FONT ? INFO_FONT : GAME_FONT, CAPTION, message);
    return in_a_window_of_its_own(message);
}

bool is_close_request(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
}

void refuse_window_close(SDL_Window* window, TTF_Font* font) {
    // Closing the last window also asks the program to quit; that is the same request.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_QUIT);
    over_the_window(window, font, I18N_MSGSTRING("CloseWindow", "Sorry"),
                    I18N_MSGSTRING("CloseWindow", "Please Quit from a game menu"));
}

} // namespace zk::sdl
