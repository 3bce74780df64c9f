/*
 * Turns SDL events into the game's key codes and paces its frames. RPGKEY loops on raw_code, which
 * passes one SDL event through KeyTranslator, else repeats a held key, else lets frame_clock wait
 * and tick. A tick reaches the caller as RPK_TIMEEVENT only when a frame is due: frame_wanted_ was
 * set by input or exposure, or a period noted through animates has passed. That period is cleared
 * with each such event, so painting code must note it again. FRAMEDRAWDONE holds the clock back
 * when frames may not be skipped.
 */
#include "gfx/keys.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/keycodes.h"
#include "core/keymap.h"

#include <algorithm>

namespace zk {

// KEYMAP counts from 1. A command outside it gives -1, which the reader takes as no key.
int wheel_key(int command) {
    return (command >= 1 && command <= NUMMAPPEDKEYS) ? KEYMAP[command].KCODE : -1;
}

// Covers the keys that do not wait for a text event; -1 leaves a key to one. The keypad digits
// give their movement codes whatever Num Lock says, since mod is consulted only for Control with a
// letter.
int special_key_code(SDL_Keycode sym, uint16_t mod) {
    switch (sym) {
    case SDLK_BACKSPACE:
        return KBD_BS;
    case SDLK_TAB:
        return KBD_TAB;
    case SDLK_RETURN:
        return KBD_RET;
    case SDLK_ESCAPE:
        return KBD_ESC;
    case SDLK_DELETE:
    case SDLK_KP_PERIOD:
        return KBD_DELETE;
    case SDLK_KP_0:
    case SDLK_INSERT:
        return KBD_INSERT;
    case SDLK_KP_1:
    case SDLK_END:
        return KBD_END;
    case SDLK_KP_2:
    case SDLK_DOWN:
        return KBD_DOWN;
    case SDLK_KP_3:
    case SDLK_PAGEDOWN:
        return KBD_PGDN;
    case SDLK_KP_4:
    case SDLK_LEFT:
        return KBD_LEFT;
    case SDLK_KP_5:
        return KBD_KP5;
    case SDLK_KP_6:
    case SDLK_RIGHT:
        return KBD_RIGHT;
    case SDLK_KP_7:
    case SDLK_HOME:
        return KBD_HOME;
    case SDLK_KP_8:
    case SDLK_UP:
        return KBD_UP;
    case SDLK_KP_9:
    case SDLK_PAGEUP:
        return KBD_PGUP;
    case SDLK_KP_DIVIDE:
        return '/';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_EQUALS:
        return '=';
    case SDLK_KP_ENTER:
        return KBD_RET;
    default:
        break;
    }
    // Two ranges, because SDL's codes for F13 to F15 do not follow on from F12.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KBD_F1 + (sym - SDLK_F1);
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return KBD_F13 + (sym - SDLK_F13);
    // Control with a letter gives the control character; no text event comes for it.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z)
        return KBD_CTRL_A + (sym - SDLK_a);
    return -1;
}

KeyEvent KeyTranslator::translate(const SDL_Event& ev) {
    KeyEvent k;
    switch (ev.type) {
    case SDL_KEYDOWN: {
        // The system's own auto-repeat (and its text) is dropped: held keys repeat
        // at the game's own rate.
        if (ev.key.repeat) {
            suppress_text_ = true;
            break;
        }
        int code = special_key_code(ev.key.keysym.sym, ev.key.keysym.mod);
        if (code >= 0) {
            // Some of these keys, such as the keypad's plus, also send text; without the flag they
            // would count twice.
            suppress_text_ = true;
            k.code = code;
            k.held = ev.key.keysym.scancode;
        } else {
            // The character comes with the text event, which does not name the physical key, so
            // the scancode waits in pending_ until then.
            suppress_text_ = false;
            pending_ = ev.key.keysym.scancode;
        }
        break;
    }
    case SDL_TEXTINPUT: {
        // One text event uses the flag up. If none follows, as after an arrow key, the next key
        // press sets it afresh.
        if (suppress_text_) {
            suppress_text_ = false;
            break;
        }
        const auto* t = reinterpret_cast<const unsigned char*>(ev.text.text);
        // One character in 1..127; composed or non-ASCII text gives no key.
        if (t[0] >= 1 && t[0] <= 127 && t[1] == 0) {
            k.code = t[0];
            k.held = pending_;
        }
        pending_ = SDL_SCANCODE_UNKNOWN;
        break;
    }
    case SDL_KEYUP:
        k.released = true;
        k.held = ev.key.keysym.scancode;
        break;
    case SDL_MOUSEBUTTONDOWN:
        k.has_pointer = true;
        k.x = ev.button.x, k.y = ev.button.y;
        if (ev.button.button == SDL_BUTTON_LEFT)
            k.code = RPK_MOUSEBUTTON;
        else if (ev.button.button == SDL_BUTTON_MIDDLE)
            k.code = wheel_key(KMC_BUTTONMIDDLE);
        else if (ev.button.button == SDL_BUTTON_RIGHT)
            k.code = RPK_RIGHTBUTTON;
        break;
    case SDL_MOUSEBUTTONUP:
        k.has_pointer = true;
        k.x = ev.button.x, k.y = ev.button.y;
        if (ev.button.button == SDL_BUTTON_LEFT) k.code = RPK_MOUSEBUTTONRELEASE;
        break;
    case SDL_MOUSEWHEEL: {
        int x = ev.wheel.x, y = ev.wheel.y;
        // Flipped scrolling reports reversed signs; undoing that keeps a direction tied to one
        // command. Vertical movement wins when both are present.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) x = -x, y = -y;
        if (y > 0)
            k.code = wheel_key(KMC_BUTTONWUP);
        else if (y < 0)
            k.code = wheel_key(KMC_BUTTONWDOWN);
        else if (x < 0)
            k.code = wheel_key(KMC_BUTTONWLEFT);
        else if (x > 0)
            k.code = wheel_key(KMC_BUTTONWRIGHT);
        break;
    }
    case SDL_MOUSEMOTION:
        k.mouse_moved = k.has_pointer = true;
        k.x = ev.motion.x, k.y = ev.motion.y;
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) k.repaint = true;
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) k.close_requested = true;
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The pointer may now lie over something else without having moved, so a resize counts
            // as motion too. A size of 640 by 700 is reported as 800 by 700.
            k.resized = k.mouse_moved = true;
            k.width = std::max(int(ev.window.data1), 800);
            k.height = std::max(int(ev.window.data2), 600);
        }
        break;
    default:
        break;
    }
    return k;
}

void KeyReader::animates(int period) {
    if (period < 1) return;
    // The shortest period wins: with 10 and 5 noted, frames come due every 5 phases.
    if (anim_period_ == 0 || period < anim_period_) anim_period_ = period;
    anim_phase_ = ANIMATION_PHASE;
}

// Compares whole periods, not phases: with period 5, going from phase 9 to 10 changes the quotient
// from 1 to 2, while 7 to 9 stays at 1.
bool KeyReader::frame_due() const {
    return frame_wanted_ ||
           (anim_period_ > 0 && ANIMATION_PHASE / anim_period_ != anim_phase_ / anim_period_);
}

bool KeyReader::frame_clock() {
    const uint32_t F = uint32_t(std::max<int>(1, FRAMEINTERVAL));
    const int G = SLEEPGRANULARITY;
    uint32_t t = now();
    // Zero means a fresh start; setting the clock one interval back makes the first tick due at
    // once.
    if (LAST_CLOCK_UPDATE == 0) LAST_CLOCK_UPDATE = int64_t(t) - F;
    // With F = 33, G = 0 and the last update at 1000, a wanted frame at time 1010 waits at most 23
    // ms.
    if (int64_t(t) < int64_t(LAST_CLOCK_UPDATE) + F - G) {
        // Until the next tick when a frame may be due then, else until something happens.
        int64_t wait =
            frame_wanted_ || anim_period_ > 0 ? int64_t(LAST_CLOCK_UPDATE) + F - t : ZK_IDLE_WAIT;
        // A held key must be able to repeat in time.
        if (held_ != SDL_SCANCODE_UNKNOWN) wait = std::min<int64_t>(wait, next_repeat_ - t);
        if (wait > 0) wait_event(uint32_t(wait));
        t = now();
    }
    bool ticked = false;
    // Steps in whole intervals to keep the average rate: 100 ms after an update, with F = 33,
    // three steps move the clock on by 99 and one tick is reported. Without FRAMESKIP the cleared
    // FRAMEDRAWDONE ends the loop after one step.
    while (int64_t(t) >= int64_t(LAST_CLOCK_UPDATE) + F - 1 && (FRAMESKIP || FRAMEDRAWDONE)) {
        LAST_CLOCK_UPDATE += F;
        ANIMATION_PHASE = int16_t((ANIMATION_PHASE + 1) % 6000);
        FRAMEDRAWDONE = false;
        ticked = true;
    }
    return ticked;
}

int KeyReader::raw_code() {
    SDL_Event ev;
    // Takes one event per call, ahead of repeats and ticks, so queued input is not held up by the
    // clock.
    if (SDL_PollEvent(&ev)) {
        KeyEvent k = translator_.translate(ev);
        if (k.resized && on_resize) on_resize(k.width, k.height);
        // A click answers for where it was made, not for where the last frame saw the
        // pointer.
        if (k.has_pointer) MOUSE_X = k.x, MOUSE_Y = k.y;
        if (k.close_requested && on_close) {
            on_close();
            frame_wanted_ = true;
        }
        if (k.mouse_moved) {
            mouse_moved_ = true;
            if (MOUSE_ACTIVE) frame_wanted_ = true;
        }
        if (k.repaint || k.resized) frame_wanted_ = true;
        if (k.released) {
            // Letting go of another key does not stop the repeat of the one pressed last.
            if (k.held == held_) held_ = SDL_SCANCODE_UNKNOWN;
        } else if (k.code >= 0 && k.held != SDL_SCANCODE_UNKNOWN) {
            held_ = k.held;
            held_code_ = k.code;
            next_repeat_ = now() + ZK_REPEAT_DELAY;
        }
        return k.code;
    }
    if (held_ != SDL_SCANCODE_UNKNOWN && int32_t(now() - next_repeat_) >= 0) {
        // Counted from the due time and not from now, so a late read does not slow the rate.
        next_repeat_ += ZK_REPEAT_INTERVAL;
        return held_code_;
    }
    if (!frame_clock()) return -1;
    // A skipped tick is marked as drawn, or without frame skipping the clock would wait for a
    // painting that is not coming.
    if (!frame_due()) {
        // The picture on screen is current: this tick needs no frame.
        FRAMEDRAWDONE = true;
        return -1;
    }
    frame_wanted_ = false;
    anim_period_ = 0; // the repaint notes its animations again
    return RPK_TIMEEVENT;
}

int KeyReader::RPGKEY() {
    // Nothing is drawn while the caller waits here: without frame skipping the clock
    // may tick once in this call whether or not the caller painted on its last tick,
    // else a caller that ignores ticks would stop it for good.
    FRAMEDRAWDONE = true;
    for (;;) {
        int a = raw_code();
        if (a < 0) continue;
        // Noted before the swap to RPK_MOUSEMOTION below, so a tick reported as motion still
        // counts as a time event in the next comparison.
        const bool repeated = a == RPGKEY_LASTEVENT;
        RPGKEY_LASTEVENT = a;
        if (a == RPK_TIMEEVENT) {
            if (mouse_moved_) {
                // Several motions between two ticks reach the caller as one.
                mouse_moved_ = false;
                a = RPK_MOUSEMOTION;
            } else if (repeated && SDL_NOTIMEEVENT) {
                continue;
            }
        }
        // Whatever the caller does with a key may change the screen.
        if (a != RPK_TIMEEVENT) frame_wanted_ = true;
        // Codes have to fit in 0..255, since the cast drops higher bits.
        return apply_kcode_alias(uint8_t(a));
    }
}

void KeyReader::discard_keys() {
    // SDL_FlushEvents drops only what is already queued, so the pump comes first. The two ranges
    // leave mouse motion and window events in place.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL);
    // The text or key release that the old state waited for may just have been dropped; a key
    // still marked as held would go on repeating.
    translator_ = KeyTranslator();
    forget_held();
}

void KeyReader::CHECKSLEEPGRANULARITY() {
    // A value of 0 or more is kept as given. Below -1 the measured result is also reported.
    if (SLEEPGRANULARITY >= 0) return;
    int64_t overshoot = 0;
    // Only the second pass counts, as it overwrites the first. Each asks for 0 + 2 + ... + 38 =
    // 380 ms of sleep.
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t requested = 0, start = now();
        for (uint32_t ms = 0; ms < 40; ms += 2) {
            sleep(ms);
            requested += ms;
        }
        overshoot = int64_t(now() - start) - requested;
    }
    if (overshoot < 0) overshoot = 0;
    if (SLEEPGRANULARITY < -1) {
        int64_t thousandths = overshoot * 1000 / 40;
        std::string frac = std::to_string(thousandths % 1000);
        // Padded to three digits, so 1050 thousandths reads 1.050 and not 1.50.
        while (frac.size() < 3)
            frac = "0" + frac;
        ERRORMESSAGE("Granularity of SDL_Delay is " + std::to_string(thousandths / 1000) + "." +
                     frac + " [ms] .");
    }
    SLEEPGRANULARITY = int(overshoot / 40);
    // Restarts the frame clock, so the time spent measuring is not counted as overdue ticks.
    LAST_CLOCK_UPDATE = 0;
}

} // namespace zk
