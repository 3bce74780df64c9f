// Key translation from SDL events: named keys, the keypad, function keys, control
// letters, characters that arrive as text, mouse buttons and the wheel; then the key
// reader's repeat, timer, frame pacing and alias rules over a queue of pushed events.
#include "gfx/keys.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/keycodes.h"
#include "core/keymap.h"

#include <gtest/gtest.h>

#include <functional>

namespace zk {
namespace {

SDL_Event key(SDL_EventType type, SDL_Keycode sym, uint16_t mod = 0, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    // Without a video driver SDL has no key map; any distinct scancode identifies the key.
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sym & 0x1FF);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
SDL_Event text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, t, sizeof e.text.text);
    return e;
}
SDL_Event button(SDL_EventType type, uint8_t b) {
    SDL_Event e{};
    e.type = type;
    e.button.button = b;
    return e;
}
SDL_Event wheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    return e;
}

class Keys : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_keymap_defaults(true);
        reset_config_defaults();
    }
    // The settings a case changed (SDL_NOTIMEEVENT, say) must not reach later tests.
    void TearDown() override { reset_config_defaults(); }
};

TEST_F(Keys, KeyPressesByTable) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        int code;
    } cases[] = {
        {SDLK_BACKSPACE, 0, 8},       {SDLK_TAB, 0, 9},
        {SDLK_RETURN, 0, 13},         {SDLK_ESCAPE, 0, 27},
        {SDLK_DELETE, 0, KBD_DELETE}, {SDLK_KP_PERIOD, 0, KBD_DELETE},
        {SDLK_KP_0, 0, KBD_INSERT},   {SDLK_KP_1, 0, KBD_END},
        {SDLK_KP_2, 0, KBD_DOWN},     {SDLK_KP_3, 0, KBD_PGDN},
        {SDLK_KP_4, 0, KBD_LEFT},     {SDLK_KP_5, 0, KBD_KP5},
        {SDLK_KP_6, 0, KBD_RIGHT},    {SDLK_KP_7, 0, KBD_HOME},
        {SDLK_KP_8, 0, KBD_UP},       {SDLK_KP_9, 0, KBD_PGUP},
        {SDLK_UP, 0, KBD_UP},         {SDLK_PAGEDOWN, 0, KBD_PGDN},
        {SDLK_INSERT, 0, KBD_INSERT}, {SDLK_HOME, 0, KBD_HOME},
        {SDLK_KP_DIVIDE, 0, '/'},     {SDLK_KP_MULTIPLY, 0, '*'},
        {SDLK_KP_MINUS, 0, '-'},      {SDLK_KP_PLUS, 0, '+'},
        {SDLK_KP_EQUALS, 0, '='},     {SDLK_KP_ENTER, 0, 13},
        {SDLK_F1, 0, KBD_F1},         {SDLK_F12, 0, KBD_F12},
        {SDLK_F15, 0, KBD_F15},       {SDLK_f, KMOD_LCTRL, KBD_CTRL_F},
        {SDLK_b, KMOD_RCTRL, 2},      {SDLK_u, KMOD_LCTRL, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        KeyTranslator t;
        EXPECT_EQ(t.translate(key(SDL_KEYDOWN, c.sym, c.mod)).code, c.code);
        // The text the system sends for the same press gives nothing more.
        EXPECT_EQ(t.translate(text("8")).code, -1);
    }
}

TEST_F(Keys, PrintableKeysTakeTheirCharacterFromTheText) {
    KeyTranslator t;
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT)).code, -1);
    KeyEvent k = t.translate(text("A"));
    EXPECT_EQ(k.code, 'A');
    EXPECT_EQ(k.held, static_cast<SDL_Scancode>(SDLK_a));
    // Shift alone gives nothing; text beyond ASCII gives nothing.
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_LSHIFT)).code, -1);
    EXPECT_EQ(t.translate(text("\xc3\xa9")).code, -1);
    // The system's auto-repeat and its text are dropped.
    EXPECT_EQ(t.translate(key(SDL_KEYDOWN, SDLK_a, 0, 1)).code, -1);
    EXPECT_EQ(t.translate(text("a")).code, -1);
}

TEST_F(Keys, MouseButtonsAndWheelByTable) {
    struct Case {
        SDL_Event event;
        int code;
    } cases[] = {
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), RPK_MOUSEBUTTON},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), RPK_RIGHTBUTTON},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), '5'},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1), -1},
        {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), RPK_MOUSEBUTTONRELEASE},
        {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), -1},
        {wheel(0, 1), '['},
        {wheel(0, -1), ']'},
        {wheel(-1, 0), '-'},
        {wheel(1, 0), '='},
    };
    for (const Case& c : cases) {
        KeyTranslator t;
        EXPECT_EQ(t.translate(c.event).code, c.code);
    }
}

TEST_F(Keys, ResizeIsRaisedToTheDesignSize) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 900;
    KeyEvent k = KeyTranslator().translate(e);
    EXPECT_TRUE(k.resized);
    EXPECT_TRUE(k.mouse_moved);
    EXPECT_EQ(k.width, 800);
    EXPECT_EQ(k.height, 900);
}

// The key reader over SDL's own queue, with a fake clock.
class Reader : public Keys {
  protected:
    void SetUp() override {
        Keys::SetUp();
        SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        r.now = [this] { return clock; };
        r.sleep = [this](uint32_t ms) { clock += ms; };
        r.wait_event = [this](uint32_t ms) {
            clock += ms;
            ++waits;
            if (on_wait) on_wait();
        };
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        Keys::TearDown();
    }
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    uint32_t clock = 1000;
    int waits = 0;
    std::function<void()> on_wait; // after each wait: events arriving meanwhile
    KeyReader r;
};

TEST_F(Reader, AliasesTurnCursorKeysIntoDigits) {
    push(key(SDL_KEYDOWN, SDLK_UP));
    push(key(SDL_KEYUP, SDLK_UP));
    push(key(SDL_KEYDOWN, SDLK_PAGEDOWN));
    EXPECT_EQ(r.RPGKEY(), '8');
    EXPECT_EQ(r.RPGKEY(), '3');
}

TEST_F(Reader, HeldKeyRepeatsAfterTheDelayAtTheInterval) {
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(r.RPGKEY(), 27);
    uint32_t pressed = clock;
    // Ticks come first while waiting; the repeat arrives once the delay has passed.
    int a;
    while ((a = r.RPGKEY()) == RPK_TIMEEVENT) {
    }
    EXPECT_EQ(a, 27);
    EXPECT_GE(clock - pressed, ZK_REPEAT_DELAY);
    uint32_t first = clock;
    while ((a = r.RPGKEY()) == RPK_TIMEEVENT) {
    }
    EXPECT_EQ(a, 27);
    EXPECT_GE(clock - first, ZK_REPEAT_INTERVAL - 1);
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    for (int i = 0; i < 20; ++i) {
        r.animates(1); // a picture that changes every tick keeps the ticks coming
        EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    }
}

TEST_F(Reader, TicksAndMouseMotion) {
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT); // the first wait ticks at once
    r.animates(1);
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT); // two due ticks in a row are both returned
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    push(m);
    EXPECT_EQ(r.RPGKEY(), RPK_MOUSEMOTION); // in place of the repeated tick
    SDL_NOTIMEEVENT = true;
    push(key(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_EQ(r.RPGKEY(), 9);
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    push(key(SDL_KEYUP, SDLK_TAB));
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(r.RPGKEY(), 13); // the second tick was swallowed, the key comes
}

SDL_Event pointer(SDL_EventType type, int x, int y, uint8_t b = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = b;
        e.button.x = x, e.button.y = y;
    }
    return e;
}

// One movement of the mouse after a key is reported at the next frame, where it went;
// a click tells where it was made before any frame has shown the pointer there.
TEST_F(Reader, OneMoveAfterAKeyIsReportedAndAClickCarriesItsPlace) {
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    push(key(SDL_KEYDOWN, SDLK_TAB));
    push(key(SDL_KEYUP, SDLK_TAB));
    EXPECT_EQ(r.RPGKEY(), 9);
    push(pointer(SDL_MOUSEMOTION, 120, 45));
    EXPECT_EQ(r.RPGKEY(), RPK_MOUSEMOTION);
    EXPECT_EQ(r.MOUSE_X, 120);
    EXPECT_EQ(r.MOUSE_Y, 45);
    push(pointer(SDL_MOUSEBUTTONDOWN, 300, 200));
    EXPECT_EQ(r.RPGKEY(), RPK_MOUSEBUTTON);
    EXPECT_EQ(r.MOUSE_X, 300);
    EXPECT_EQ(r.MOUSE_Y, 200);
    // A movement during a key's call waits for the next frame; the key comes first.
    push(pointer(SDL_MOUSEMOTION, 10, 20));
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(r.RPGKEY(), 13);
    EXPECT_EQ(r.RPGKEY(), RPK_MOUSEMOTION);
    EXPECT_EQ(r.MOUSE_X, 10);
}

// The window's close button is answered by its handler; the wait goes on.
TEST_F(Reader, TheCloseButtonIsHandedToItsHandler) {
    int asked = 0;
    r.on_close = [&] { ++asked; };
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    push(key(SDL_KEYDOWN, SDLK_TAB));
    int a = RPK_TIMEEVENT;
    while (a == RPK_TIMEEVENT)
        a = r.RPGKEY();
    EXPECT_EQ(a, 9);
    EXPECT_EQ(asked, 1);
}

// A first wait within one frame of SDL's start still ticks; a stalled clock would
// wait for ever (the key pushed after many waits ends the test instead).
TEST_F(Reader, TheClockTicksWhenTheFirstWaitComesRightAfterStartUp) {
    on_wait = [this] {
        if (waits == 500) push(key(SDL_KEYDOWN, SDLK_TAB));
    };
    for (uint32_t start : {0u, 1u, 20u}) {
        r.LAST_CLOCK_UPDATE = 0;
        clock = start;
        waits = 0;
        r.request_frame();
        EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT) << "clock started at " << start;
    }
}

// An unchanged screen gets no ticks: the wait sleeps on the queue in long stretches
// until a key comes.
TEST_F(Reader, IdleWaitHandsOutNoTicks) {
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    const uint32_t start = clock;
    on_wait = [&] {
        if (clock - start >= 5000 && clock - start < 5000 + ZK_IDLE_WAIT)
            push(key(SDL_KEYDOWN, SDLK_TAB));
    };
    EXPECT_EQ(r.RPGKEY(), 9);
    EXPECT_LE(waits, int(5000 / ZK_IDLE_WAIT) + 2);
}

// What may change the screen hands out the next tick, within one frame interval.
TEST_F(Reader, ChangesAskForTheNextFrame) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a requested frame", [this] { r.request_frame(); }},
        {"a key",
         [this] {
             push(key(SDL_KEYDOWN, SDLK_TAB));
             EXPECT_EQ(r.RPGKEY(), 9);
         }},
        {"the mouse moving", [&] { push(motion); }},
    };
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    for (const auto& c : cases) {
        c.change();
        const uint32_t before = clock;
        const int a = r.RPGKEY();
        EXPECT_TRUE(a == RPK_TIMEEVENT || a == RPK_MOUSEMOTION) << c.what << ": " << a;
        EXPECT_LE(clock - before, uint32_t(FRAMEINTERVAL)) << c.what;
    }
}

// A picture with an animation gets a tick at each step of it, and no tick between.
TEST_F(Reader, AnimationsGetATickAtEachStep) {
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    for (int i = 0; i < 4; ++i) {
        r.animates(5);
        const int16_t painted = r.ANIMATION_PHASE;
        EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
        EXPECT_EQ(r.ANIMATION_PHASE / 5, painted / 5 + 1) << i;
        EXPECT_EQ(r.ANIMATION_PHASE % 5, 0) << i;
    }
}

// Without frame skipping a tick that nobody painted on does not stop the clock.
TEST_F(Reader, UnpaintedTickDoesNotStallTheClockWithoutFrameSkip) {
    FRAMESKIP = false;
    for (int i = 0; i < 3; ++i) {
        r.request_frame();
        EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT) << i;
    }
    EXPECT_LE(waits, 10);
}

// Keys and clicks typed before a prompt appears do not answer it; the next one does.
TEST_F(Reader, DiscardedKeysAreNotRead) {
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    push(text(" "));
    r.discard_keys();
    push(key(SDL_KEYDOWN, SDLK_TAB));
    int a = RPK_TIMEEVENT;
    while (a == RPK_TIMEEVENT)
        a = r.RPGKEY();
    EXPECT_EQ(a, 9);
}

TEST_F(Reader, AnimationPhaseWraps) {
    r.ANIMATION_PHASE = 5999;
    EXPECT_EQ(r.RPGKEY(), RPK_TIMEEVENT);
    EXPECT_EQ(r.ANIMATION_PHASE, 0);
}

} // namespace
} // namespace zk
