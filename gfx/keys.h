// Key input of the graphical front end: SDL events become the game's one-byte key codes,
// a frame clock produces timer keys while the game waits, and held keys repeat.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

constexpr uint32_t ZK_REPEAT_DELAY = 200;
constexpr uint32_t ZK_REPEAT_INTERVAL = 50;
// The longest wait on the event queue while no frame can become due.
constexpr uint32_t ZK_IDLE_WAIT = 500;

// What one SDL event means to the key reader.
struct KeyEvent {
    int code = -1;            // the key code, -1 for none
    bool mouse_moved = false; // motion (or a resize)
    bool has_pointer = false; // the event tells where the pointer is: at x, y
    int x = 0, y = 0;
    bool resized = false;
    bool close_requested = false;             // the window's close button
    bool repaint = false;                     // the window must be shown again (it was uncovered)
    int width = 0, height = 0;                // the new window size, raised to 800 by 600
    SDL_Scancode held = SDL_SCANCODE_UNKNOWN; // the key that stays down, for the repeat
    bool released = false;                    // that key went up
};

// Translates events one at a time; remembers what it needs between a key press and the
// text it produces (the character of a printable key comes with the text event, so that
// shift and the keyboard layout apply).
class KeyTranslator {
  public:
    KeyEvent translate(const SDL_Event& event);

  private:
    bool suppress_text_ = false; // the key press already gave its code
    SDL_Scancode pending_ = SDL_SCANCODE_UNKNOWN;
};

// The code of a key that has a fixed meaning whatever the layout (navigation, function,
// keypad and control keys), or -1 for a key whose code comes from its text.
int special_key_code(SDL_Keycode sym, uint16_t mod);

// The key reader with its frame clock. The clock, the sleep and the wait for an event
// are injectable for tests.
//
// Frame pacing: the clock ticks at the frame interval, but a tick is handed to the
// caller (who repaints on it) only when a frame is due: something may have changed
// (a code other than a tick was returned, the mouse moved, a message was added, a
// screen asked for it) or an animation that the last paint showed has reached its next
// step. Otherwise the wait goes on, asleep on the event queue, so an idle screen is
// neither repainted nor polled.
//
// A movement of the mouse is reported as RPK_MOUSEMOTION in place of the next tick,
// whatever code came before it: at most once a frame, and never lost to an idle clock
// that hands out no second tick.
class KeyReader {
  public:
    std::function<uint32_t()> now = [] { return SDL_GetTicks(); };
    std::function<void(uint32_t)> sleep = [](uint32_t ms) { SDL_Delay(ms); };
    // Returns once an event is waiting or after the given milliseconds.
    std::function<void(uint32_t)> wait_event = [](uint32_t ms) {
        SDL_WaitEventTimeout(nullptr, int(ms));
    };
    // Called on a resize with the new (raised) size.
    std::function<void(int, int)> on_resize;
    // Called when the window's close button is pressed.
    std::function<void()> on_close;

    // Waits for the next code: a key, a mouse code or a timer key; aliases applied.
    int RPGKEY();
    // Marks the frame drawn (ZKFLIP).
    void frame_drawn() { FRAMEDRAWDONE = true; }
    void CHECKSLEEPGRANULARITY();
    // Forgets the held key (a modal loop that read the events itself saw it go up).
    void forget_held() { held_ = SDL_SCANCODE_UNKNOWN; }
    // Drops the keys and clicks typed ahead, which were meant for the screen before.
    void discard_keys();

    // The screen changed outside the wait: the next tick is handed out.
    void request_frame() { frame_wanted_ = true; }
    // Called while painting a picture that changes every `period` ticks of
    // ANIMATION_PHASE: a tick is handed out when the phase reaches the next step.
    void animates(int period);

    int16_t ANIMATION_PHASE = 0;
    // Signed: a first wait within one frame of SDL's start puts it before zero.
    int64_t LAST_CLOCK_UPDATE = 0;
    bool FRAMEDRAWDONE = false;
    int RPGKEY_LASTEVENT = -1; // none yet
    // Where the pointer is: set by every event that tells it, and by ZKFLIP.
    int MOUSE_X = 0, MOUSE_Y = 0;

  private:
    bool frame_clock(); // true when the clock ticked
    bool frame_due() const;
    int raw_code(); // one code before repeat and alias handling, or -1

    KeyTranslator translator_;
    SDL_Scancode held_ = SDL_SCANCODE_UNKNOWN;
    int held_code_ = -1;
    uint32_t next_repeat_ = 0;
    bool mouse_moved_ = false; // a movement not yet reported
    bool frame_wanted_ = true;
    int anim_period_ = 0;    // the shortest animation step of the last paint, 0 for none
    int16_t anim_phase_ = 0; // the phase that paint showed
};

// The key-map code of a mouse wheel or middle button, by key-map command.
int wheel_key(int command);

} // namespace zk
