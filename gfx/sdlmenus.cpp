/*
 * Draws a scrolling list menu and runs the loop in which the player picks from it. SELECTMENU
 * reads keys and pointer events, passes them to small functions that move SELECTITEM and TOPITEM,
 * and has DISPLAYMENU paint the page those two describe. Both count items from 1, and MENUHEIGHT,
 * the number of rows on a page, is what scrolling, drawing and pointer handling share. The result
 * is the chosen item's value, a hot key's value, or -1 for a cancelled or empty menu.
 */
#include "gfx/sdlmenus.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/keycodes.h"
#include "core/keymap.h"
#include "gfx/sdlgfx.h"
#include "gfx/zones.h"

#include <algorithm>
#include <string>

namespace zk::sdl {

namespace {

Rect menu_rect(const RPGMENU& m) {
    return area_rect(m.MENU_ZONE);
}

bool visible(const RPGMENU& m) {
    int h = MENUHEIGHT(m);
    return m.TOPITEM <= m.SELECTITEM && m.SELECTITEM < m.TOPITEM + h;
}

// A leading zero byte is an invisible mark on the item and is dropped before the text is measured
// or drawn. A text of that byte alone is left as it is.
void shown_text(std::string& s) {
    if (s.size() > 1 && s[0] == '\0') s.erase(0, 1);
}

void draw_desc(const RPGMENU& m) {
    if (m.DESC_ZONE.is_empty()) return;
    Rect d = area_rect(m.DESC_ZONE);
    if (d.w <= 0) return;
    RPGMENUITEM* it = RPMLOCATEBYPOSITION(const_cast<RPGMENU*>(&m), m.SELECTITEM);
    if (it) CMESSAGE(it->DESC, d, sdl_colour(m.DTEXCOLOR));
}

bool is_cmd(int a, int cmd) {
    return a == KEYMAP[cmd].KCODE;
}

} // namespace

int MENUWIDTH(const RPGMENU& m) {
    return std::max(1, menu_rect(m).w - (SDL_SHOW_MENUSCROLLBAR ? SDL_SCROLLBAR_SIZE : 0));
}

// Counts whole lines of the game font, less one for the page line if that is shown. A zone 200
// high with lines of 20 gives 10 rows, or 9 with the page line. The minimum of 1 protects callers
// that page by this height.
int MENUHEIGHT(const RPGMENU& m) {
    int h = m.MENU_ZONE.is_zone() ? ZONES[m.MENU_ZONE.zone].H : m.MENU_ZONE.rect.h;
    int rows = h / line_skip(GAME_FONT);
    if (SHOW_MENUPAGE) --rows;
    return std::max(1, rows);
}

// Scrolls no further than needed to show the selection. With 5 rows and TOPITEM at 1, selecting
// item 8 moves the top to 8 - 5 + 1 = 4.
void RPMREPOSITION(RPGMENU& m) {
    int h = MENUHEIGHT(m);
    m.SELECTITEM = int16_t(std::clamp<int>(m.SELECTITEM, 1, std::max<int>(1, m.NUMITEM)));
    if (m.SELECTITEM < m.TOPITEM)
        m.TOPITEM = int16_t(std::max<int>(1, m.SELECTITEM));
    else if (m.SELECTITEM >= m.TOPITEM + h)
        m.TOPITEM = int16_t(std::min<int>(m.SELECTITEM - h + 1, m.NUMITEM));
}

// Going up from the first item wraps round to the last, and the page moves only when the selection
// has left it.
void RPMUPKEY(RPGMENU& m, bool full) {
    m.SELECTITEM = int16_t(m.SELECTITEM - 1);
    if (m.SELECTITEM < 1) m.SELECTITEM = m.NUMITEM;
    if (!visible(m)) zk::RPMREPOSITION(&m, full);
}

void RPMDOWNKEY(RPGMENU& m, bool full) {
    m.SELECTITEM = int16_t(m.SELECTITEM + 1);
    if (m.SELECTITEM > m.NUMITEM) m.SELECTITEM = 1;
    if (!visible(m)) zk::RPMREPOSITION(&m, full);
}

// Moves selection and page together, so the highlight keeps its row. With 10 rows, selection 25
// and top 21 become 15 and 11; near the start both stop at 1.
void RPMPGUPKEY(RPGMENU& m) {
    int h = MENUHEIGHT(m), p = m.SELECTITEM - m.TOPITEM;
    int sel = m.SELECTITEM - h, top = sel - p;
    m.SELECTITEM = int16_t(std::max(1, sel));
    m.TOPITEM = int16_t(std::max(1, top));
}

void RPMPGDOWNKEY(RPGMENU& m) {
    int h = MENUHEIGHT(m), p = m.SELECTITEM - m.TOPITEM;
    int sel = m.SELECTITEM + h, top = sel - p;
    m.SELECTITEM = int16_t(std::min<int>(sel, m.NUMITEM));
    // The last page stays full: for 30 items and 10 rows the top goes no further than 21. A list
    // that fits on one page stays at 1.
    m.TOPITEM = int16_t(h < m.NUMITEM ? std::min(top, m.NUMITEM - h + 1) : 1);
}

void RPMSCROLLUPKEY(RPGMENU& m) {
    m.SELECTITEM = int16_t(std::max(1, m.SELECTITEM - 1));
    m.TOPITEM = int16_t(std::max(1, m.TOPITEM - 1));
}

namespace {

// The font of a whole list: the game font, or the small one when any item of the list
// would be cut at the zone's edge in the game font. One font for every row reads
// evenly, and it does not change as the page scrolls.
TTF_Font* list_font(const RPGMENU& m, int tw) {
    // Without a separate small font there is nothing to choose, so the items need not be measured.
    if (!INFO_FONT || INFO_FONT == GAME_FONT) return GAME_FONT;
    for (const RPGMENUITEM* it = m.FIRSTITEM; it; it = it->NEXT) {
        std::string text = it->MSG;
        shown_text(text);
        if (TEXTLENGTH(GAME_FONT, text) > tw) return INFO_FONT;
    }
    return GAME_FONT;
}

// One item's text in its row, which is a line of the game font high.
void draw_row(const std::string& text, TTF_Font* font, int tx, int tw, int y, int skip, bool rtl,
              SDL_Color c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(font, text, c);
    if (!s) return;
    // Right-to-left text ends at the right edge of the row. A smaller font is centred in the row's
    // height: 12 pixels in a line of 20 start 4 lower.
    SDL_Rect d{rtl ? tx + tw - s->w : tx,
               font == GAME_FONT ? y : y + std::max(0, (skip - s->h) / 2), s->w, s->h};
    if (GAME_SCREEN) SDL_BlitSurface(s, nullptr, GAME_SCREEN, &d);
    SDL_FreeSurface(s);
}

} // namespace

void DISPLAYMENU(RPGMENU& m, const Redraw& redraw) {
    if (m.NUMITEM < 1) return;
    m.SELECTITEM = int16_t(std::clamp<int>(m.SELECTITEM, 1, m.NUMITEM));
    m.TOPITEM = int16_t(std::clamp<int>(m.TOPITEM, 1, m.NUMITEM));
    // Set only while the callback runs, so that it can see which item is selected as it draws the
    // background.
    TEMPORARY_SELECTITEM = RPMLOCATEBYPOSITION(&m, m.SELECTITEM);
    if (redraw) redraw();
    TEMPORARY_SELECTITEM = nullptr;
    Rect r = menu_rect(m);
    SDL_Rect clip{r.x, r.y, std::max(0, r.w), std::max(0, r.h)};
    // Clipped after the callback, which may draw outside the menu and change the clip itself.
    if (GAME_SCREEN) SDL_SetClipRect(GAME_SCREEN, &clip);
    const int skip = line_skip(GAME_FONT), h = MENUHEIGHT(m);
    const int tx = r.x + PAD_LEFT, tw = r.w - PAD_LEFT;
    const bool rtl = TERMINAL_BIDIRTL;
    const SDL_Color item = sdl_colour(m.ITEMCOLOR), sel = sdl_colour(m.SELCOLOR);
    TTF_Font* font = list_font(m, tw);
    RPGMENUITEM* it = RPMLOCATEBYPOSITION(&m, m.TOPITEM);
    int row = 1;
    for (; row <= h && it; ++row, it = it->NEXT) {
        std::string text = it->MSG;
        shown_text(text);
        int pos = m.TOPITEM + row - 1;
        // The highlight shows only while the menu is being used; a menu that is merely displayed
        // draws every row in the item colour.
        SDL_Color c = (pos == m.SELECTITEM && m.ACTIVE) ? sel : item;
        int y = r.y + (row - 1) * skip;
        draw_row(text, font, tx, tw, y, skip, rtl, c);
    }
    const bool bar = SDL_SHOW_MENUSCROLLBAR;
    // The more marks tell that items lie beyond the page whatever the options: a menu
    // taller than its zone would otherwise hide them without a sign.
    if (!bar) {
        int mx = rtl ? tx : tx + tw - TEXTLENGTH(GAME_FONT, MOREMARK);
        if (m.TOPITEM > 1) QUICKTEXT(MOREMARK, mx, r.y, sel);
        // The last visible item is TOPITEM + h - 1; the mark appears if any item follows it.
        if (m.TOPITEM + h - 1 < m.NUMITEM) QUICKTEXT(MOREMARK, mx, r.y + (h - 1) * skip, sel);
    }
    if (bar) {
        const int s = SDL_SCROLLBAR_SIZE;
        // The track runs between two end squares of the bar's width, which light up when there is
        // more to see in their direction.
        Rect t{r.x + r.w - s, r.y + s, s, r.h - 2 * s};
        SDL_Color mi = sdl_colour(ColourName::MENUITEM), ms = sdl_colour(ColourName::MENUSELECT);
        fill_rect({r.x + r.w - s + 1, r.y, s - 2, s - 2}, m.TOPITEM > 1 ? ms : mi);
        fill_rect({r.x + r.w - s + 1, r.y + r.h - s + 2, s - 2, s - 2},
                  m.NUMITEM - m.TOPITEM >= h ? ms : mi);
        fill_rect(t, mi);
        // The thumb takes the page's share of the track: 10 of 30 rows on a track of 180 make 60,
        // and a top of 11 puts it 60 down. The clamp keeps it visible in long lists and inside the
        // track in short ones.
        int th = std::clamp(t.h * h / m.NUMITEM, 1, std::max(1, t.h));
        fill_rect({t.x, t.y + (m.TOPITEM - 1) * t.h / m.NUMITEM, t.w, th}, ms);
        fill_rect({r.x + r.w - s / 2, t.y + (m.SELECTITEM - 1) * t.h / m.NUMITEM, 1,
                   std::max(1, t.h / m.NUMITEM)},
                  sdl_colour(ColourName::BORDERBLUE));
    } else if (SHOW_MENUSCROLLBAR && m.NUMITEM > h) {
        int mx = rtl ? tx : tx + tw - TEXTLENGTH(GAME_FONT, CURRENTPAGEMARK);
        QUICKTEXT(CURRENTPAGEMARK, mx,
                  r.y + (h * skip - skip) * (m.SELECTITEM - 1) / (m.NUMITEM - 1), sel);
    }
    if (SHOW_MENUPAGE) {
        int last = std::min<int>(m.TOPITEM + h - 1, m.NUMITEM);
        // Reads as top, selected and last visible item, then the total, for example (11-15-20/30).
        std::string p = '(' + std::to_string(m.TOPITEM) + "-" + std::to_string(m.SELECTITEM) + "-" +
                        std::to_string(last) + "/" + std::to_string(m.NUMITEM) + ")";
        int x = rtl ? tx + tw - TEXTLENGTH(GAME_FONT, p) : bar ? r.x : tx;
        QUICKTEXT(p, x, r.y + h * skip, item);
    }
    // Lifted before the description is drawn, since that has a zone of its own, which the menu's
    // clip would cut off.
    if (GAME_SCREEN) SDL_SetClipRect(GAME_SCREEN, nullptr);
    draw_desc(m);
}

int32_t SELECTMENU(RPGMENU& m, const Redraw& redraw) {
    if (m.NUMITEM < 1) return -1;
    const Rect r = menu_rect(m);
    const int s = SDL_SCROLLBAR_SIZE;
    const bool bar = SDL_SHOW_MENUSCROLLBAR, mouse = MOUSE_ACTIVE;
    bool drag = false;
    RPMREPOSITION_CENTER(&m);
    m.ACTIVE = true;
    // A pointer that rests where it was when the menu opened leaves the highlight to the
    // keys; a movement since, even one made while the first frame was drawn, takes it.
    int old_x = KEYS.MOUSE_X, old_y = KEYS.MOUSE_Y;
    DISPLAYMENU(m, redraw);
    ZKFLIP();
    ISMENUACTIVE = true;
    enum { Going, Select, Cancel, HotKey } outcome = Going;
    int32_t hot = -1;
    // Maps the pointer's height on the track to an item. With a track of 200 starting at 10 and 30
    // items, y = 110 gives 100 * 30 / 200 + 1 = 16. On the end squares the result can leave the
    // list, which RPMREPOSITION corrects. The height test avoids dividing by an empty track.
    auto follow_pointer = [&] {
        int y = KEYS.MOUSE_Y;
        if (r.y <= y && y <= r.y + r.h && r.h > 2 * s) {
            m.SELECTITEM = int16_t((y - (r.y + s)) * m.NUMITEM / (r.h - 2 * s) + 1);
            RPMREPOSITION(m);
        }
    };
    // The item on the row under the pointer becomes the selected one.
    auto point_at_row = [&](int y) {
        int n = (y - r.y) / line_skip(GAME_FONT);
        if (n >= 0 && n < MENUHEIGHT(m)) SETITEMBYPOSITION(&m, m.TOPITEM + n);
    };
    while (outcome == Going) {
        int a = RPGKEY();
        // The menu's own keys are tried before the built-in commands and so override them. If two
        // entries share a key, the later one counts. The cast lets character codes above 127
        // match.
        for (RPGMENUKEY* k = m.FIRSTKEY; k; k = k->NEXT)
            if (uint8_t(k->K) == a) outcome = HotKey, hot = k->VALUE;
        if (outcome == HotKey || a == 0) continue;
        const int mx = KEYS.MOUSE_X, my = KEYS.MOUSE_Y;
        if (is_cmd(a, KMC_MENUUP))
            RPMUPKEY(m, true);
        else if (is_cmd(a, KMC_MENUDOWN))
            RPMDOWNKEY(m, true);
        else if (is_cmd(a, KMC_PAGEUP) || is_cmd(a, KMC_BUTTONWLEFT) || is_cmd(a, KMC_BUTTONWBACK))
            RPMPGUPKEY(m);
        else if (is_cmd(a, KMC_PAGEDOWN) || is_cmd(a, KMC_BUTTONWRIGHT) ||
                 is_cmd(a, KMC_BUTTONWFORWARD))
            RPMPGDOWNKEY(m);
        else if (is_cmd(a, KMC_SCROLLUP) || is_cmd(a, KMC_BUTTONWUP))
            RPMSCROLLUPKEY(m);
        else if (is_cmd(a, KMC_SCROLLDOWN) || is_cmd(a, KMC_BUTTONWDOWN))
            RPMSCROLLDOWNKEY(&m);
        else if (is_cmd(a, KMC_SEARCHPARENT))
            RPMSEARCHPARENTKEY(&m);
        else if (is_cmd(a, KMC_SEARCHBACKWARD))
            RPMSEARCHBACKWARDKEY(&m);
        else if (is_cmd(a, KMC_SEARCHFORWARD))
            RPMSEARCHFORWARDKEY(&m);
        else if (a == KBD_ESC || a == KBD_BS) {
            // A menu that may not be cancelled ignores the key and keeps waiting.
            if (m.MODE != RPMNOCANCEL) outcome = Cancel;
        } else if (a == KBD_RET || a == KBD_LF || a == ' ') {
            outcome = Select;
        } else if (a == RPK_TIMEEVENT) {
            // Key commands only change the selection; the next time event puts the result on the
            // screen.
            DISPLAYMENU(m, redraw);
            ZKFLIP();
        } else if (a == RPK_MOUSEMOTION && mouse) {
            // The frame shows the item under the pointer, so it is chosen first.
            if (drag && bar) {
                follow_pointer();
            } else if (r.x <= mx && mx <= r.x + r.w && (mx != old_x || my != old_y)) {
                // Resting on the scroll bar without dragging changes nothing, so the highlight
                // stays where it is.
                if (bar && mx >= r.x + r.w - s) {
                } else if (my < r.y) {
                    // The remembered position is left alone here, so each further motion event at
                    // the edge scrolls on by one item. It stops at the first item instead of
                    // wrapping.
                    if (SELECTMENU_SCROLL_BY_EDGE && m.SELECTITEM > 1) RPMUPKEY(m, false);
                } else if (my > r.y + r.h) {
                    if (SELECTMENU_SCROLL_BY_EDGE && visible(m) && m.SELECTITEM < m.NUMITEM)
                        RPMDOWNKEY(m, false);
                } else {
                    point_at_row(my);
                    // Remembering the place keeps a resting pointer from taking the highlight back
                    // after the keys have moved it.
                    old_x = mx, old_y = my;
                }
            }
            DISPLAYMENU(m, redraw);
            ZKFLIP();
        } else if (a == RPK_MOUSEBUTTON && mouse) {
            bool inside = r.x <= mx && mx <= r.x + r.w && r.y <= my && my <= r.y + r.h;
            if (inside && bar && mx >= r.x + r.w - s) {
                int h = MENUHEIGHT(m);
                // The end squares scroll by one line, the track above or below the thumb by a
                // page, and a press on the thumb itself starts a drag.
                if (my <= r.y + s)
                    RPMSCROLLUPKEY(m);
                else if (my >= r.y + r.h - s)
                    RPMSCROLLDOWNKEY(&m);
                else if (r.y + s + (m.TOPITEM - 1) * (r.h - 2 * s) / m.NUMITEM > my)
                    RPMPGUPKEY(m);
                else if (r.y + s + (m.TOPITEM - 1 + h) * (r.h - 2 * s) / m.NUMITEM < my)
                    RPMPGDOWNKEY(m);
                else
                    drag = true;
            } else if (inside) {
                // The click chooses the item it was made on, even before a frame has
                // shown the pointer there.
                point_at_row(my);
                outcome = Select;
            } else if (ENABLE_MOUSECLICK_OUTSIDETHEMENUAREA) {
                // Where cancelling is not allowed, a click outside confirms the current selection
                // instead.
                outcome = m.MODE == RPMNOCANCEL ? Select : Cancel;
            }
        } else if (a == RPK_MOUSEBUTTONRELEASE && mouse) {
            // The final position is applied before the drag ends, in case the pointer moved after
            // the last motion event.
            if (drag && bar) follow_pointer();
            drag = false;
        } else if (a == RPK_RIGHTBUTTON && mouse && m.MODE != RPMNOCANCEL) {
            outcome = Cancel;
        }
    }
    ISMENUACTIVE = false;
    m.ACTIVE = false;
    // A hot key returns its own value and leaves the selected item out of account.
    if (outcome == HotKey) return hot;
    if (outcome == Cancel) return -1;
    RPGMENUITEM* it = RPMLOCATEBYPOSITION(&m, m.SELECTITEM);
    return it ? it->VALUE : -1;
}

} // namespace zk::sdl
