/*
 * Edits one line of UTF-8 text from SDL events and draws it. The handler turns an event into a
 * change of the text, the cursor or the composition and reports whether editing goes on; drawing
 * shows that state without changing it. The cursor is a byte offset kept on a character boundary,
 * so steps and deletions walk over continuation bytes. The full selection lasts from construction
 * until the first edit or cursor key.
 */
#include "gfx/textfield.h"

#include "core/texutil.h"

#include <algorithm>

namespace zk {

namespace {

bool is_trail(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a whole character.
size_t sequence_length(const std::string& s, size_t i) {
    unsigned char c = s[i];
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The length is checked before the trail bytes are read, so a character cut off at the end of
    // the string gives 0 instead of a read past it.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if (!is_trail(s[i + k])) return 0;
    return n;
}

} // namespace

// Members are initialised in declaration order, so text_ is already cleaned when cursor_ and
// selected_ are derived from it. Empty text starts unselected.
TextField::TextField(std::string initial)
    : text_(clean(initial)), cursor_(text_.size()), selected_(!text_.empty()) {}

std::string TextField::clean(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (TEXTISO646_ALLOWABLECHECK(text[i])) {
            out += text[i++];
        } else if (size_t n = sequence_length(text, i)) {
            out.append(text, i, n);
            i += n;
        } else {
            // Just one byte is dropped, so a good character right after a broken lead byte
            // survives: C3 41 becomes "A".
            ++i;
        }
    }
    // Cut to the longest text at a character boundary.
    size_t cut = std::min(out.size(), MAXTEXTBUF);
    // out[cut] is the first byte to be lost; if it is a trail byte, its character straddles the
    // limit. After 254 ASCII bytes and a two-byte character, cut goes from 255 to 254.
    while (cut > 0 && cut < out.size() && is_trail(out[cut]))
        --cut;
    out.resize(cut);
    return out;
}

void TextField::insert(const std::string& s) {
    // The selection goes before s is looked at, so the length limit below counts from an empty
    // text.
    if (selected_) {
        text_.clear();
        cursor_ = 0;
        selected_ = false;
    }
    std::string add;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        size_t n = c < 0x80 ? 1 : sequence_length(s, i);
        if (n == 0) {
            ++i;
            continue;
        }
        // Refused characters never reach the field; control characters come as keys.
        if (n == 1 && !TEXTISO646_ALLOWABLECHECK(char(c))) {
            ++i;
            continue;
        }
        // Stops at the first character that does not fit, so what is added is an unbroken
        // beginning of s. With 253 bytes held, a three-byte character would make 256 and ends the
        // loop.
        if (text_.size() + add.size() + n > MAXTEXTBUF) break;
        add.append(s, i, n);
        i += n;
    }
    text_.insert(cursor_, add);
    cursor_ += add.size();
}

void TextField::erase_before() {
    if (selected_) {
        text_.clear(), cursor_ = 0, selected_ = false;
        return;
    }
    if (cursor_ == 0) return;
    size_t start = cursor_ - 1;
    // Back up to the lead byte, so the whole character is erased and not just its last byte.
    while (start > 0 && is_trail(text_[start]))
        --start;
    text_.erase(start, cursor_ - start);
    cursor_ = start;
}

void TextField::erase_at() {
    if (selected_) {
        text_.clear(), cursor_ = 0, selected_ = false;
        return;
    }
    if (cursor_ >= text_.size()) return;
    size_t end = cursor_ + 1;
    while (end < text_.size() && is_trail(text_[end]))
        ++end;
    text_.erase(cursor_, end - cursor_);
}

TextField::Outcome TextField::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_TEXTINPUT:
        // Committed text replaces the composition; leaving it set would block the keys below.
        composition_.clear();
        insert(e.text.text);
        break;
    case SDL_TEXTEDITING:
        composition_ = e.edit.text;
        break;
    case SDL_KEYDOWN: {
        // While the input method composes, it owns the keys.
        if (!composition_.empty()) break;
        SDL_Keycode k = e.key.keysym.sym;
        bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
            text_ = clean(text_);
            return Outcome::Accepted;
        }
        if (k == SDLK_ESCAPE) {
            text_.clear();
            cursor_ = 0;
            return Outcome::Cancelled;
        }
        if (ctrl && k == SDLK_u) {
            text_.clear(), cursor_ = 0, selected_ = false;
        } else if (ctrl && k == SDLK_v) {
            // SDL hands over a copy that must be released with SDL_free; insert filters it like
            // typed text.
            if (char* clip = SDL_GetClipboardText()) {
                insert(clip);
                SDL_free(clip);
            }
        } else if (k == SDLK_BACKSPACE) {
            erase_before();
        } else if (k == SDLK_DELETE) {
            erase_at();
        } else if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_HOME || k == SDLK_END) {
            // Dropping the selection does not use up the key. The cursor is at the end while all
            // is selected, so Left also steps back one character.
            if (selected_) selected_ = false;
            if (k == SDLK_HOME)
                cursor_ = 0;
            else if (k == SDLK_END)
                cursor_ = text_.size();
            else if (k == SDLK_LEFT && cursor_ > 0) {
                do
                    --cursor_;
                while (cursor_ > 0 && is_trail(text_[cursor_]));
            } else if (k == SDLK_RIGHT && cursor_ < text_.size()) {
                do
                    ++cursor_;
                while (cursor_ < text_.size() && is_trail(text_[cursor_]));
            }
        }
        break;
    }
    default:
        break;
    }
    return Outcome::Editing;
}

void TextField::draw(SDL_Surface* target, TTF_Font* font, SDL_Rect box, SDL_Color fg, SDL_Color bg,
                     bool cursor_on) const {
    if (!target) return;
    SDL_FillRect(target, &box, SDL_MapRGB(target->format, bg.r, bg.g, bg.b));
    if (!font) return;
    // The composition is spliced in at the cursor, so the width of this part is also the cursor's
    // offset.
    std::string before = text_.substr(0, cursor_) + composition_;
    std::string shown = before + text_.substr(cursor_);
    int w = 0, h = 0, cx = 0;
    if (!shown.empty()) TTF_SizeUTF8(font, shown.c_str(), &w, &h);
    if (!before.empty()) TTF_SizeUTF8(font, before.c_str(), &cx, &h);
    // The font's height replaces the measured one, so the line stays put whatever is typed, even
    // nothing.
    h = TTF_FontHeight(font);
    int x = box.x + (box.w - w) / 2;
    // With a box 100 wide, text 150 wide and the cursor at 120, the text shifts left by 26 and the
    // cursor lands 96 pixels into the box. Up to a cursor offset of 94 there is no shift.
    if (w > box.w - 4) x = box.x + 2 - std::max(0, cx - (box.w - 6)); // keep the cursor in view
    int y = box.y + (box.h - h) / 2;
    SDL_Rect clip = box;
    SDL_SetClipRect(target, &clip);
    if (!shown.empty()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, shown.c_str(), fg)) {
            SDL_Rect d{x, y, s->w, s->h};
            // The bar is filled before the text is blitted, or it would cover the letters.
            if (selected_) {
                SDL_Rect sel{x, y, s->w, h};
                SDL_FillRect(target, &sel,
                             SDL_MapRGB(target->format, fg.r / 3, fg.g / 3, fg.b / 3));
            }
            SDL_BlitSurface(s, nullptr, target, &d);
            SDL_FreeSurface(s);
        }
    }
    Uint32 line = SDL_MapRGB(target->format, fg.r, fg.g, fg.b);
    if (!composition_.empty()) {
        int pw = 0, ph = 0;
        // The width up to the cursor is where the composition starts; the underline runs from
        // there to the cursor.
        TTF_SizeUTF8(font, (text_.substr(0, cursor_)).c_str(), &pw, &ph);
        SDL_Rect under{x + pw, y + h - 1, cx - pw, 1};
        SDL_FillRect(target, &under, line);
    }
    if (cursor_on) {
        SDL_Rect c{x + cx, y, 1, h};
        SDL_FillRect(target, &c, line);
    }
    SDL_SetClipRect(target, nullptr);
}

void begin_text_entry(SDL_Rect field_box) {
    SDL_SetTextInputRect(&field_box);
    SDL_StartTextInput();
}

void end_text_entry() {
    // Text input stays on for the key reader's characters; only the candidate window's
    // place is given back.
    SDL_Rect none{0, 0, 0, 0};
    SDL_SetTextInputRect(&none);
}

} // namespace zk
