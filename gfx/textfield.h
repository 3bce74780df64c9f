// A one-line text field drawn in an SDL window, fed by SDL's text input: typed and
// pasted text, the input method's composition (shown at the cursor, with the input
// method's candidate window placed over the field), editing keys, Return to accept and
// Escape to cancel. It depends on nothing else of the graphical front end, so the SDL
// character grid's line input uses it too.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace zk {

class TextField {
  public:
    enum class Outcome { Editing, Accepted, Cancelled };
    static constexpr size_t MAXTEXTBUF = 255;

    // The initial text starts fully selected, so typing replaces it.
    explicit TextField(std::string initial = "");

    Outcome handle(const SDL_Event& event);

    // The text as entered so far (UTF-8, at most 255 bytes).
    const std::string& text() const { return text_; }
    // The input method's unfinished composition, shown but not yet part of the text.
    const std::string& composition() const { return composition_; }
    bool all_selected() const { return selected_; }

    // Draws the field into the box: background, text, composition and cursor, the text
    // centred while it fits and scrolled to keep the cursor in view otherwise.
    void draw(SDL_Surface* target, TTF_Font* font, SDL_Rect box, SDL_Color fg, SDL_Color bg,
              bool cursor_on) const;

    // Keeps printable ASCII except "%", "<" and ">", and whole multibyte characters;
    // drops every other byte (control characters, broken sequences).
    static std::string clean(const std::string& text);

  private:
    void insert(const std::string& s);
    void erase_before();
    void erase_at();

    std::string text_;
    std::string composition_;
    size_t cursor_ = 0;
    bool selected_ = false;
};

// Starts SDL text input with the input method's window placed over the field's box.
void begin_text_entry(SDL_Rect field_box);
void end_text_entry();

} // namespace zk
