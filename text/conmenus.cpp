// Menus on the character screen: the page, the keys that redraw only what changed, and
// the selection loop.
#include "core/config.h"
#include "core/errmsg.h"
#include "core/keymap.h"
#include "text/text_frontend.h"

#include <algorithm>

namespace zk {

// The cells an item may use. The scroll bar takes the box's last column when it is on: columns 10
// to 29 give 20, or 19 with the bar. The minimum of 1 keeps narrow boxes usable.
int CellFrontEnd::MENUWIDTH(const RPGMENU& menu) {
    const CellBox b = box_of(menu.MENU_ZONE);
    return std::max(1, b.X2 - b.X1 + 1 - (SHOW_MENUSCROLLBAR ? 1 : 0));
}

// The rows of items on one page, less the bottom row when the page counter is shown. Paging,
// repositioning and drawing all use this value and so agree on what is visible.
int CellFrontEnd::MENUHEIGHT(const RPGMENU& menu) {
    const CellBox b = box_of(menu.MENU_ZONE);
    return std::max(1, b.Y2 - b.Y1 + 1 - (SHOW_MENUPAGE ? 1 : 0));
}

void CellFrontEnd::menu_position_missing() {
    // Waits for a key after presenting the message, so that it can be read before the program goes
    // on.
    ERRORMESSAGE("ERROR: RPMLocateByPosition asked to find a message that doesnt exist.");
    screen_.present();
    screen_.read_key();
}

void CellFrontEnd::refresh_desc(RPGMENU& menu) {
    if (menu.DESC_ZONE.is_empty()) return;
    RPGMENUITEM* item = RPMLOCATEBYPOSITION(&menu, menu.SELECTITEM);
    const CellBox d = box_of(menu.DESC_ZONE);
    // When no item is found, an empty text is sent in place of a description.
    GAMEMSG(item ? item->DESC : std::string(), d.X1, d.Y1, d.X2, d.Y2, menu.DTEXCOLOR);
}

// Writes the item at position pos on its row of the page (the window is the box).
void CellFrontEnd::write_menu_row(RPGMENU& menu, int pos, bool selected) {
    RPGMENUITEM* item = RPMLOCATEBYPOSITION(&menu, pos);
    // A position outside the list draws nothing.
    if (!item) return;
    const int width = MENUWIDTH(menu);
    const int height = MENUHEIGHT(menu);
    // The row counts from the top of the box: with TOPITEM 11, position 13 goes on row 3. The
    // caller must have clipped to the menu zone.
    const int row = pos - menu.TOPITEM + 1;
    grid().textcolor(cell_colour(selected ? menu.SELCOLOR : menu.ITEMCOLOR));
    grid().textbackground(CI_BLACK);
    grid().gotoxy(1, row);
    std::string msg = item->MSG;
    // A leading zero byte is dropped so that it is neither measured nor written.
    if (!msg.empty() && msg[0] == '\0') msg.erase(0, 1);
    // The box's last cell is never written, so that the window never scrolls.
    msg.resize(display_fit(msg, row == height ? width - 1 : width));
    WRITEMBCHARSTR(msg, 0);
}

// The rows of the message log that a menu box lies over across the log's width but for
// the lines' "> " marks (the headquarters' lower menu does): 0 when none.
std::pair<int, int> CellFrontEnd::log_rows_under(const RPGMENU& menu) const {
    const CellBox b = box_of(menu.MENU_ZONE), d = zones_[7];
    // A menu in the log's own zone does not count as lying over it, nor does one wholly above or
    // below it.
    if (menu.MENU_ZONE == Area(ZONE_DIALOG) || b.Y2 < d.Y1 || b.Y1 > d.Y2) return {0, 0};
    // Up to two columns may stay free on either side. Over a log in columns 1 to 80, a box from 3
    // to 78 counts and one from 4 to 78 does not.
    if (b.X1 > d.X1 + 2 || b.X2 < d.X2 - 2) return {0, 0};
    return {std::max(b.Y1, d.Y1), std::min(b.Y2, d.Y2)};
}

// Paints the whole page from TOPITEM on and then the description. The cursor keys avoid this call
// while the highlight stays on the page.
void CellFrontEnd::DISPLAYMENU(RPGMENU& menu, const Redraw&) {
    if (menu.NUMITEM < 1) return;
    // With an empty list the upper bound would be below the lower one, which std::clamp does not
    // allow; the return above rules that out.
    menu.SELECTITEM = std::clamp<int16_t>(menu.SELECTITEM, 1, menu.NUMITEM);
    menu.TOPITEM = std::clamp<int16_t>(menu.TOPITEM, 1, menu.NUMITEM);
    // Log lines cut by the box would stand beside its items like marks: those rows go
    // whole while the menu is shown, and the log comes back when it is cleaned up.
    if (const auto [top, bottom] = log_rows_under(menu); top > 0) {
        const CellBox d = zones_[7];
        grid().window(d.X1, top, d.X2, bottom);
        grid().textbackground(CI_BLACK);
        grid().clrscr();
    }
    // Clipped after the log rows are blanked, since that step sets a window of its own.
    CLIPZONE(menu.MENU_ZONE);
    grid().textbackground(CI_BLACK);
    grid().clrscr();
    const int width = MENUWIDTH(menu);
    const int height = MENUHEIGHT(menu);
    for (int t = 1; t <= height && menu.TOPITEM + t - 1 <= menu.NUMITEM; ++t) {
        const int pos = menu.TOPITEM + t - 1;
        // A menu that is not active is drawn without a highlight, so it can be shown while
        // something else takes the keys.
        write_menu_row(menu, pos, pos == menu.SELECTITEM && menu.ACTIVE);
    }
    // Writes in the column to the right of the items, which MENUWIDTH leaves free when the scroll
    // bar is on.
    auto mark = [&](int row, const char* text) {
        grid().textcolor(cell_colour(menu.SELCOLOR));
        grid().gotoxy(width + 1, row);
        WRITEMBCHARSTR(text, 0);
    };
    if (SHOW_MENUSCROLLBAR) {
        if (menu.TOPITEM > 1) mark(1, MOREMARK);
        if (menu.TOPITEM + height - 1 < menu.NUMITEM) mark(height, MOREMARK);
        if (menu.NUMITEM > height) {
            // Places the page mark by the middle of the page, between the end rows kept for the
            // "more" marks. With 40 items, height 10 and TOPITEM 11 it is 15 * 8 / 40 + 2 = 5. The
            // first page is then set to row 2 and the last to height - 1.
            int r = ((menu.TOPITEM + height / 2 - 1) * (height - 2)) / menu.NUMITEM + 2;
            if (menu.TOPITEM <= 1) r = 2;
            if (menu.TOPITEM + height - 1 >= menu.NUMITEM) r = height - 1;
            mark(r, CURRENTPAGEMARK);
        }
    }
    if (SHOW_MENUPAGE) {
        // A last page that is not full ends at the last item: TOPITEM 21 with 25 items and height
        // 10 shows "(21-25/25)".
        const int last = std::min(menu.TOPITEM + height - 1, int(menu.NUMITEM));
        std::string counter = '(' + std::to_string(menu.TOPITEM) + "-" + std::to_string(last) +
                              "/" + std::to_string(menu.NUMITEM) + ")";
        // Kept one cell short of the width, so that writing it cannot fill the bottom row and
        // scroll the box.
        counter.resize(display_fit(counter, std::max(0, width - 1)));
        grid().textcolor(cell_colour(menu.ITEMCOLOR));
        grid().gotoxy(1, height + 1);
        WRITEMBCHARSTR(counter, 0);
    }
    MAXCLIPZONE();
    refresh_desc(menu);
}

// Chooses a new page once the highlight has left the old one. With height 10 and 40 items, moving
// up from 11 to 10 makes 10 the bottom row and the top 1; moving down to 11 makes 11 the top. A
// wrap from 1 to 40 gives 31, a full last page.
void CellFrontEnd::reposition(RPGMENU& menu) {
    const int h = MENUHEIGHT(menu);
    int top;
    if (menu.SELECTITEM < menu.TOPITEM)
        top = menu.SELECTITEM - h + 1;
    else if (menu.SELECTITEM + h - 1 > menu.NUMITEM)
        top = menu.NUMITEM - h + 1;
    else
        top = menu.SELECTITEM;
    menu.TOPITEM = static_cast<int16_t>(std::max(1, top));
}

namespace {
// Up and down share everything but the direction.
void step(CellFrontEnd& fe, RPGMENU& menu, int delta,
          void (CellFrontEnd::*row)(RPGMENU&, int, bool)) {
    if (menu.NUMITEM < 1) return;
    // The row writer places text relative to the menu box, so the window is set before either row
    // is drawn.
    fe.CLIPZONE(menu.MENU_ZONE);
    (fe.*row)(menu, menu.SELECTITEM, false);
    int sel = menu.SELECTITEM + delta;
    // The highlight wraps at both ends: up from the first item goes to the last, and down from the
    // last to the first.
    if (sel < 1) sel = menu.NUMITEM;
    if (sel > menu.NUMITEM) sel = 1;
    menu.SELECTITEM = static_cast<int16_t>(sel);
    const int h = fe.MENUHEIGHT(menu);
    if (sel < menu.TOPITEM || sel - menu.TOPITEM >= h) {
        fe.MAXCLIPZONE();
        return; // the caller repositions and redraws the page
    }
    (fe.*row)(menu, sel, true);
    fe.MAXCLIPZONE();
}
} // namespace

// Finishes a cursor step: a highlight still on the page needs its description refreshed, while one
// off the page needs a new top and a full redraw.
void CellFrontEnd::settle_menu(RPGMENU& menu) {
    const int h = MENUHEIGHT(menu);
    if (menu.SELECTITEM < menu.TOPITEM || menu.SELECTITEM - menu.TOPITEM >= h) {
        reposition(menu);
        DISPLAYMENU(menu, {});
    } else {
        refresh_desc(menu);
    }
}

void CellFrontEnd::RPMUPKEY(RPGMENU& menu) {
    step(*this, menu, -1, &CellFrontEnd::write_menu_row);
    if (menu.NUMITEM > 0) settle_menu(menu);
}

void CellFrontEnd::RPMDOWNKEY(RPGMENU& menu) {
    step(*this, menu, 1, &CellFrontEnd::write_menu_row);
    if (menu.NUMITEM > 0) settle_menu(menu);
}

// Moves the highlight up by one page height, then takes the top back in whole pages until it
// shows. With height 10, item 15 and top 11 become item 5 and top 1.
void CellFrontEnd::RPMPGUPKEY(RPGMENU& menu) {
    const int h = MENUHEIGHT(menu);
    menu.SELECTITEM = static_cast<int16_t>(std::max(1, menu.SELECTITEM - h));
    while (menu.SELECTITEM < menu.TOPITEM) {
        const int top = menu.TOPITEM - h;
        if (top <= 0) {
            menu.TOPITEM = 1;
            break;
        }
        menu.TOPITEM = static_cast<int16_t>(top);
    }
    DISPLAYMENU(menu, {});
}

// The counterpart going down, stopping at the last item. The top moves in whole pages, so the last
// page may be short: with 25 items and height 10, item 15 and top 11 become item 25 and top 21.
void CellFrontEnd::RPMPGDOWNKEY(RPGMENU& menu) {
    const int h = MENUHEIGHT(menu);
    menu.SELECTITEM = static_cast<int16_t>(std::min<int>(menu.SELECTITEM + h, menu.NUMITEM));
    while (menu.SELECTITEM >= menu.TOPITEM + h) {
        const int top = menu.TOPITEM + h;
        if (top > menu.NUMITEM) {
            menu.TOPITEM = menu.NUMITEM;
            break;
        }
        menu.TOPITEM = static_cast<int16_t>(top);
    }
    DISPLAYMENU(menu, {});
}

// Moves the highlight and the page together, so the highlight keeps its row until the top reaches
// 1; after that the highlight alone moves up.
void CellFrontEnd::RPMSCROLLUPKEY(RPGMENU& menu) {
    menu.SELECTITEM = static_cast<int16_t>(std::max(1, menu.SELECTITEM - 1));
    menu.TOPITEM = static_cast<int16_t>(std::max(1, menu.TOPITEM - 1));
    DISPLAYMENU(menu, {});
}

// Runs the menu until a choice, a cancel or a hot key. Returns the item's or hot key's value, or
// -1 on cancel; an item may itself hold -1, and the caller cannot tell the two apart.
int32_t CellFrontEnd::SELECTMENU(RPGMENU& menu, const Redraw& redraw) {
    RPMREPOSITION_CENTER(&menu);
    // Set before the first page is drawn, because DISPLAYMENU highlights the selected item of an
    // active menu and no other.
    menu.ACTIVE = true;
    // A redraw given here paints what goes with the highlighted item (a shop describes
    // the highlighted ware): before the page, and again each time the highlight moves,
    // with the page painted over it.
    if (redraw) redraw();
    DISPLAYMENU(menu, {});
    if (screen_.kind() == ScreenKind::SdlGrid)
        screen_.present();
    else
        screen_.discard_keys();

    bool hot = false;
    int32_t hot_value = -1;
    int k = 0;
    auto bound = [&k](int command) { return k == KEYMAP[command].KCODE; };
    for (;;) {
        k = RPGKEY();
        // Hot keys are tested before the menu's own commands and so win over them. The loop runs
        // to the end, so if two entries share a key the later one gives the value. The cast keeps
        // characters above 127 comparable with the int k.
        for (RPGMENUKEY* key = menu.FIRSTKEY; key; key = key->NEXT) {
            if (static_cast<uint8_t>(key->K) == k) {
                hot = true;
                hot_value = key->VALUE;
            }
        }
        if (hot) break;
        if (k == 0) continue;
        // Remembered so that the caller's redraw runs when the highlight has really moved, and not
        // after every key.
        const int16_t highlighted = menu.SELECTITEM;
        if (bound(KMC_MENUUP)) {
            RPMUPKEY(menu);
        } else if (bound(KMC_MENUDOWN)) {
            RPMDOWNKEY(menu);
        } else if (bound(KMC_PAGEUP)) {
            RPMPGUPKEY(menu);
        } else if (bound(KMC_PAGEDOWN)) {
            RPMPGDOWNKEY(menu);
        } else if (bound(KMC_SCROLLUP)) {
            RPMSCROLLUPKEY(menu);
        } else if (bound(KMC_SCROLLDOWN)) {
            RPMSCROLLDOWNKEY(&menu);
            DISPLAYMENU(menu, {});
        } else if (bound(KMC_SEARCHPARENT)) {
            RPMSEARCHPARENTKEY(&menu);
            DISPLAYMENU(menu, {});
        } else if (bound(KMC_SEARCHBACKWARD)) {
            RPMSEARCHBACKWARDKEY(&menu);
            DISPLAYMENU(menu, {});
        } else if (bound(KMC_SEARCHFORWARD)) {
            RPMSEARCHFORWARDKEY(&menu);
            DISPLAYMENU(menu, {});
        }
        if (redraw && menu.SELECTITEM != highlighted) {
            redraw();
            DISPLAYMENU(menu, {});
        }
        // Folds the keys into two endings, space for a choice and escape for a cancel. In a menu
        // that cannot be cancelled, backspace is left alone and escape becomes 'Q', which does not
        // end the loop.
        if (k == KBD_BS && menu.MODE != RPMNOCANCEL) k = KBD_ESC;
        if (k == KBD_LF || k == KBD_RET) k = ' ';
        if (k == KBD_ESC && menu.MODE == RPMNOCANCEL) k = 'Q';
        if (k == ' ' || k == KBD_ESC) break;
    }
    menu.ACTIVE = false;
    int32_t result = -1;
    if (hot) {
        result = hot_value;
    } else if (k == ' ') {
        RPGMENUITEM* item = RPMLOCATEBYPOSITION(&menu, menu.SELECTITEM);
        result = item ? item->VALUE : -1;
    }
    // With RPMNOCLEANUP the page stays on the screen as last drawn. Otherwise the box and its
    // description are blanked, and the log is drawn again if DISPLAYMENU had blanked rows of it.
    if (menu.MODE != RPMNOCLEANUP) {
        CLRZONE(menu.MENU_ZONE);
        if (!menu.DESC_ZONE.is_empty()) CLRZONE(menu.DESC_ZONE);
        if (log_rows_under(menu).first > 0) REDRAWCONSOLE();
    }
    MAXCLIPZONE();
    return result;
}

} // namespace zk
