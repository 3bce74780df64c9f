// The text field by itself: typing, the initial selection, editing keys, the filter,
// the 255-byte limit, composition, accept and cancel.
#include "gfx/textfield.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

SDL_Event key(SDL_Keycode sym, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
// Both kinds of event hold 32 bytes of text, so one size bounds either copy; a piece over 31 bytes
// would be cut short without notice.
SDL_Event text(const char* t, bool editing = false) {
    SDL_Event e{};
    e.type = editing ? SDL_TEXTEDITING : SDL_TEXTINPUT;
    SDL_strlcpy(editing ? e.edit.text : e.text.text, t, sizeof e.text.text);
    return e;
}

TEST(TextField, TypingEditingAndAccepting) {
    TextField f("old name");
    EXPECT_TRUE(f.all_selected());
    // The initial text is still wholly selected, so the first typed piece replaces "old name"
    // instead of joining it.
    f.handle(text("Ny"));
    EXPECT_EQ(f.text(), "Ny");
    // Every character here is filtered out, so the event must leave the text as it was.
    f.handle(text("%<>"));
    EXPECT_EQ(f.text(), "Ny");
    f.handle(text("\xe6\x97\xa5")); // a multibyte character is kept whole
    EXPECT_EQ(f.text(), "Ny\xe6\x97\xa5");
    f.handle(key(SDLK_BACKSPACE)); // and removed whole
    EXPECT_EQ(f.text(), "Ny");
    f.handle(key(SDLK_HOME));
    f.handle(text("A"));
    f.handle(key(SDLK_END));
    f.handle(text("x"));
    EXPECT_EQ(f.text(), "ANyx");
    // The caret stands after the "x"; Left puts it before that letter, so Delete takes the "x" and
    // leaves "ANy".
    f.handle(key(SDLK_LEFT));
    f.handle(key(SDLK_DELETE));
    EXPECT_EQ(f.text(), "ANy");
    f.handle(key(SDLK_u, KMOD_LCTRL));
    EXPECT_EQ(f.text(), "");
    f.handle(text("Vera"));
    EXPECT_EQ(f.handle(key(SDLK_RETURN)), TextField::Outcome::Accepted);
    EXPECT_EQ(f.text(), "Vera");
}

TEST(TextField, CompositionOwnsTheKeysUntilItIsCommitted) {
    TextField f;
    f.handle(text("ka", true));
    EXPECT_EQ(f.composition(), "ka");
    // While a composition is open, Return must not accept the field; the committed text below
    // empties the composition, and only then does Enter accept.
    EXPECT_EQ(f.handle(key(SDLK_RETURN)), TextField::Outcome::Editing); // confirms the IME
    f.handle(text("\xe3\x81\x8b"));
    EXPECT_EQ(f.composition(), "");
    EXPECT_EQ(f.text(), "\xe3\x81\x8b");
    EXPECT_EQ(f.handle(key(SDLK_KP_ENTER)), TextField::Outcome::Accepted);
}

TEST(TextField, EscapeCancelsWithAnEmptyText) {
    TextField f("keep?");
    f.handle(text("typed"));
    EXPECT_EQ(f.handle(key(SDLK_ESCAPE)), TextField::Outcome::Cancelled);
    // Neither the typed text nor the initial "keep?" survives a cancel.
    EXPECT_EQ(f.text(), "");
}

TEST(TextField, CleanAndLimit) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain text", "plain text"},
        {"a%b<c>d", "abcd"},
        {"tab\there\x01", "tabhere"},
        {"broken \xe3\x81 sequence", "broken  sequence"},
        {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextField::clean(c.in), c.out);
    TextField f;
    // Nine pieces of 30 bytes make 270: eight fill 240, and the ninth can add only 15 before the
    // limit. Each piece also fits a single event.
    for (int i = 0; i < 9; ++i)
        f.handle(text(std::string(30, char('a' + i)).c_str()));
    EXPECT_EQ(f.text().size(), 255u);
    // One byte is left below the limit, too few for the three-byte character, so it is dropped
    // whole and 254 bytes remain.
    std::string longer(254, 'z');
    longer += "\xe6\x97\xa5";
    EXPECT_EQ(TextField::clean(longer), std::string(254, 'z')); // never half a character
}

} // namespace
} // namespace zk
