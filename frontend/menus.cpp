/*
 * Maintains the menu model that the front ends draw and run: a linked list of items, a linked list
 * of hot keys, and the 1-based positions SELECTITEM and TOPITEM. Items are added, sorted or
 * removed here, then DISPLAYMENU and SELECTMENU pass the menu to the installed front end, which
 * also supplies the page height used for scrolling. NUMITEM must match the list at all times,
 * because the navigation code takes its limits from it instead of counting. Code that changes the
 * list or the selection has to bring the two positions back into range before the menu is shown.
 */
#include "frontend/menus.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/messages.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zk {

bool ISMENUACTIVE = false;
// Shared pointer into some menu's item list; the routines that free items reset it when it points
// at the one being freed, so it does not dangle.
RPGMENUITEM* TEMPORARY_SELECTITEM = nullptr;
// The last text that found something, offered as the initial input of the next search.
std::string SEARCHPATTERN;

namespace {

// Limit in bytes for an item's text and description; ALPHAKEYMENU cuts to the same length after
// adding its label.
constexpr size_t MAX_TEXT = 255;

std::string cut(const std::string& s) {
    return s.size() > MAX_TEXT ? s.substr(0, MAX_TEXT) : s;
}

// Freed records are cleared from the watched-pointer registry and overwritten, so
// a stale reference shows up at once in a debugger.
void free_item(RPGMENUITEM* item) {
    CHECKANDNIL_POINTER("RPGMenuItem", item, true);
    item->INDENT = -32767;
    item->VALUE = -32767;
    item->MSG.clear();
    item->DESC.clear();
    item->NEXT = nullptr;
    delete item;
}

// The list head is taken by reference and moves along with the loop, so the owner's pointer ends
// up null. The next link is saved first because the record is overwritten before it is deleted.
void free_keys(RPGMENUKEY*& keys) {
    while (keys) {
        RPGMENUKEY* next = keys->NEXT;
        CHECKANDNIL_POINTER("RPGMenuKey", keys, true);
        keys->K = 126;
        keys->VALUE = -32767;
        keys->NEXT = nullptr;
        delete keys;
        keys = next;
    }
}

RPGMENUITEM* new_item(int indent, const std::string& msg, int32_t value, const std::string& desc) {
    auto* item = new RPGMENUITEM;
    // Clamping keeps a large indent from wrapping round to a negative one, which menu_item_level
    // would read as "count the blanks".
    item->INDENT = static_cast<int16_t>(std::clamp(indent, -32768, 32767));
    item->MSG = cut(msg);
    item->VALUE = value;
    item->DESC = cut(desc);
    return item;
}

// Positions and the item count are 16-bit: a full menu takes no more items.
bool has_room(const RPGMENU* menu) {
    // A null menu counts as full, so the adding routines need only this one test before they
    // allocate.
    return menu && menu->NUMITEM < INT16_MAX;
}

RPGMENUITEM* push_front(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                        const std::string& desc) {
    if (!has_room(menu)) return nullptr;
    RPGMENUITEM* item = new_item(indent, msg, value, desc);
    item->NEXT = menu->FIRSTITEM;
    menu->FIRSTITEM = item;
    ++menu->NUMITEM;
    return item;
}

// Only the ASCII letters are folded, byte by byte, as the sorts and searches do.
std::string upper_ascii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool is_continuation(const RPGMENUITEM* item) {
    // A leading zero byte marks a line that belongs to the item above. Such a text must be built
    // as a std::string with an explicit length, since a plain C string would end at that byte.
    return !item->MSG.empty() && item->MSG[0] == '\0';
}

// The items of a list as a vector and back; the sorts below are stable, as the
// insertion sorts that define the order ("after the last item not greater").
std::vector<RPGMENUITEM*> to_vector(RPGMENUITEM* list) {
    std::vector<RPGMENUITEM*> v;
    for (; list; list = list->NEXT)
        v.push_back(list);
    return v;
}

RPGMENUITEM* relink(const std::vector<RPGMENUITEM*>& v) {
    // Every link is rewritten, the last one to null; a link left over from the old order could
    // turn the list into a loop.
    for (size_t i = 0; i < v.size(); ++i)
        v[i]->NEXT = i + 1 < v.size() ? v[i + 1] : nullptr;
    return v.empty() ? nullptr : v.front();
}

bool visible(const RPGMENU* menu, int h) {
    // The page covers TOPITEM to TOPITEM + h - 1: with top 5 and height 10, rows 5 to 14.
    return menu->SELECTITEM >= menu->TOPITEM && menu->SELECTITEM < menu->TOPITEM + h;
}

int16_t narrow(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

void search(RPGMENU* menu, bool forward) {
    if (!menu || menu->NUMITEM < 1) return;
    bool cancelled = false;
    const std::string prompt = forward ? I18N_MSGSTRING("RPMSearchForwardKey", "SearchForward")
                                       : I18N_MSGSTRING("RPMSearchBackwardKey", "SearchBackward");
    std::string text = GETSTRINGFROMUSER(prompt, {}, SEARCHPATTERN, &cancelled);
    // Giving up is treated like an empty text: no search runs, and SEARCHPATTERN keeps its earlier
    // value.
    if (cancelled) text.clear();
    if (!text.empty()) {
        const std::string needle = upper_ascii(text);
        const int n = menu->NUMITEM;
        const int start = std::clamp<int>(menu->SELECTITEM, 1, n);
        for (int step = 1; step <= n; ++step) {
            // Both directions wrap round. With 5 items and start 4, forward visits 5, 1, 2, 3, 4;
            // with start 2, backward visits 1, 5, 4, 3, 2. The extra + n is needed because % keeps
            // the sign of a negative left side in C++. The current item comes last, so it is found
            // only when no other matches.
            int pos = forward ? (start - 1 + step) % n + 1 : ((start - 1 - step) % n + n) % n + 1;
            RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, pos);
            if (item && upper_ascii(item->MSG).find(needle) != std::string::npos) {
                menu->SELECTITEM = narrow(pos);
                SEARCHPATTERN = text;
                break;
            }
        }
    }
    // This also runs after a cancel or a failed search, so the positions are always left in range.
    RPMREPOSITION_CENTER(menu);
}

} // namespace

RPGMENU* CREATERPGMENU(Colour item_colour, Colour select_colour, const Area& zone) {
    auto* menu = new RPGMENU;
    menu->ITEMCOLOR = item_colour;
    menu->SELCOLOR = select_colour;
    menu->DTEXCOLOR = item_colour;
    menu->MENU_ZONE = zone;
    return menu;
}

void ATTACHMENUDESC(RPGMENU* menu, const Area& zone) {
    if (menu) menu->DESC_ZONE = zone;
}

RPGMENUITEM* ADDRPGMENUITEM(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                            const std::string& desc) {
    if (!has_room(menu)) return nullptr;
    RPGMENUITEM* item = new_item(indent, msg, value, desc);
    // Appending walks the whole list to find its end, while ADDRPGMENUITEM_TOP links in at the
    // head without a walk.
    if (!menu->FIRSTITEM)
        menu->FIRSTITEM = item;
    else
        LASTMENUITEM(menu->FIRSTITEM)->NEXT = item;
    ++menu->NUMITEM;
    return item;
}

RPGMENUITEM* ADDRPGMENUITEM(RPGMENU* menu, const std::string& msg, int32_t value,
                            const std::string& desc) {
    // Indent -1 means none was given, and menu_item_level then works out the level from the
    // leading blanks.
    return ADDRPGMENUITEM(menu, -1, msg, value, desc);
}

RPGMENUITEM* ADDRPGMENUITEM(RPGMENU* menu, const std::string& msg, int32_t value) {
    return ADDRPGMENUITEM(menu, -1, msg, value, "");
}

RPGMENUITEM* ADDRPGMENUITEM_TOP(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                                const std::string& desc) {
    return push_front(menu, indent, msg, value, desc);
}

RPGMENUITEM* PUSHRPGMENUITEMFRONT(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                                  const std::string& desc) {
    return push_front(menu, indent, msg, value, desc);
}

void ADDRPGMENUKEY(RPGMENU* menu, char key, int16_t value) {
    if (!menu) return;
    auto* k = new RPGMENUKEY;
    k->K = key;
    k->VALUE = value;
    // New keys go to the front, so the list runs from newest to oldest; a key that is already
    // present is not rejected.
    k->NEXT = menu->FIRSTKEY;
    menu->FIRSTKEY = k;
}

void REMOVERPGMENUITEM(RPGMENU* menu, RPGMENUITEM* item) {
    if (!menu || !item) return;
    // `link` is the address of the pointer that leads to the item, so the first item and a later
    // one are unlinked by the same assignment. SELECTITEM and TOPITEM are not adjusted;
    // RPMREPOSITION_CENTER brings them back into range.
    RPGMENUITEM** link = &menu->FIRSTITEM;
    while (*link && *link != item)
        link = &(*link)->NEXT;
    // An item that is not in this menu is reported and neither freed nor counted off.
    if (!*link) {
        ERRORMESSAGE_FORK("ERROR- RemoveLink asked to remove a link that doesnt exist.");
        return;
    }
    *link = item->NEXT;
    if (TEMPORARY_SELECTITEM == item) TEMPORARY_SELECTITEM = nullptr;
    free_item(item);
    --menu->NUMITEM;
}

void DISPOSERPGMENUITEM(RPGMENUITEM*& items) {
    RPGMENUITEM* item = items;
    // The caller's head is cleared before anything is freed. Only the list is known here, so a
    // caller that goes on using the menu must reset NUMITEM itself, as CLEARMENU does.
    items = nullptr;
    while (item) {
        RPGMENUITEM* next = item->NEXT;
        if (TEMPORARY_SELECTITEM == item) TEMPORARY_SELECTITEM = nullptr;
        free_item(item);
        item = next;
    }
}

void CLEARMENU(RPGMENU* menu) {
    if (!menu) return;
    // Only the items go; the hot keys stay in the menu until DISPOSERPGMENU frees them.
    DISPOSERPGMENUITEM(menu->FIRSTITEM);
    menu->NUMITEM = 0;
    menu->SELECTITEM = 1;
    menu->TOPITEM = 1;
}

void DISPOSERPGMENU(RPGMENU*& menu) {
    if (!menu) {
        ERRORMESSAGE("ERROR: DisposeRPGMenu was passed a null pointer.");
        return;
    }
    RPGMENU* m = menu;
    menu = nullptr;
    DISPOSERPGMENUITEM(m->FIRSTITEM);
    free_keys(m->FIRSTKEY);
    CHECKANDNIL_POINTER("RPGMenu", m, true);
    m->MODE = 126;
    m->TOPITEM = m->SELECTITEM = m->NUMITEM = -32767;
    delete m;
}

RPGMENUITEM* LASTMENUITEM(RPGMENUITEM* items) {
    if (!items) return nullptr;
    while (items->NEXT)
        items = items->NEXT;
    return items;
}

RPGMENUITEM* RPMLOCATEBYPOSITION(RPGMENU* menu, int n) {
    if (!menu) return nullptr;
    RPGMENUITEM* item = menu->FIRSTITEM;
    // Counting starts at 2 because the first item is already in hand: n = 3 takes two steps, and n
    // of 1 or less gives the first item.
    for (int i = 2; i <= n && item; ++i)
        item = item->NEXT;
    // Only a position past the end of a menu that has items is reported; an empty menu just yields
    // null.
    if (!item && menu->NUMITEM > 0 && n > menu->NUMITEM) {
        if (frontend()) frontend()->menu_position_missing();
    }
    return item;
}

int MENUHEIGHT(const RPGMENU* menu) {
    if (!menu || !frontend()) return 1;
    // The floor of 1 keeps the page from being empty, which the scrolling arithmetic relies on.
    return std::max(1, frontend()->MENUHEIGHT(*menu));
}

int MENUWIDTH(const RPGMENU* menu) {
    if (!menu || !frontend()) return 1;
    return std::max(1, frontend()->MENUWIDTH(*menu));
}

int32_t CURRENTMENUITEMVALUE(RPGMENU* menu) {
    // An empty menu gives 0, which a caller cannot tell from an item whose value is 0.
    if (!menu || menu->NUMITEM < 1) return 0;
    RPGMENUITEM* item =
        RPMLOCATEBYPOSITION(menu, std::clamp<int>(menu->SELECTITEM, 1, menu->NUMITEM));
    return item ? item->VALUE : 0;
}

namespace {
// After a new selection: clamp the top and move the page when the selection is off it.
void show_selection(RPGMENU* menu) {
    const int h = MENUHEIGHT(menu);
    menu->TOPITEM = narrow(std::clamp<int>(menu->TOPITEM, 1, std::max<int>(1, menu->NUMITEM)));
    if (!visible(menu, h)) RPMREPOSITION(menu, true);
}
} // namespace

RPGMENUITEM* SETITEMBYVALUE(RPGMENU* menu, int32_t value) {
    if (!menu) return nullptr;
    int pos = 1;
    for (RPGMENUITEM* item = menu->FIRSTITEM; item; item = item->NEXT, ++pos) {
        // With duplicate values the first item wins. If none matches, the selection and the page
        // stay as they were.
        if (item->VALUE == value) {
            menu->SELECTITEM = narrow(pos);
            show_selection(menu);
            return item;
        }
    }
    return nullptr;
}

void SETITEMBYPOSITION(RPGMENU* menu, int n) {
    if (!menu) return;
    // The inner max keeps the upper bound at 1 for an empty menu; std::clamp with bounds 1 and 0
    // would be undefined.
    menu->SELECTITEM = narrow(std::clamp(n, 1, std::max<int>(1, menu->NUMITEM)));
    show_selection(menu);
}

// The selection is a position, so after sorting it stays on the same row and may stand on a
// different item.
void RPMSORTALPHA(RPGMENU* menu) {
    if (!menu) return;
    std::vector<RPGMENUITEM*> items = to_vector(menu->FIRSTITEM);
    std::vector<std::pair<std::string, RPGMENUITEM*>> keyed;
    keyed.reserve(items.size());
    for (RPGMENUITEM* item : items)
        keyed.emplace_back(upper_ascii(item->MSG), item);
    // Only the texts are compared. Comparing whole pairs would order equal texts by pointer and
    // lose their original order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = keyed[i].second;
    menu->FIRSTITEM = relink(items);
}

void RPMSORTALPHA_WITHSUBITEM(RPGMENU* menu) {
    if (!menu) return;
    // A group is a head and the continuation lines right after it; a continuation
    // line at the very start heads a group of its own.
    std::vector<std::vector<RPGMENUITEM*>> groups;
    for (RPGMENUITEM* item : to_vector(menu->FIRSTITEM)) {
        if (groups.empty() || !is_continuation(item))
            groups.push_back({item});
        else
            groups.back().push_back(item);
    }
    // Only the heads are compared, and their lines move with them. Case is not folded here, so
    // "Zeta" comes before "alpha", while RPMSORTALPHA puts "alpha" first.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.front()->MSG < b.front()->MSG; });
    std::vector<RPGMENUITEM*> items;
    for (const auto& g : groups)
        items.insert(items.end(), g.begin(), g.end());
    menu->FIRSTITEM = relink(items);
}

void RPMREPOSITION_CENTER(RPGMENU* menu) {
    if (!menu) return;
    const int h = MENUHEIGHT(menu);
    int sel = menu->SELECTITEM;
    int top = menu->TOPITEM;
    // An empty menu keeps its selection on 1, so that items added later start there.
    if (sel > menu->NUMITEM) sel = menu->NUMITEM;
    if (sel < 1) sel = 1;
    // A top below 1 means no page has been set, and the selection is centred: selection 10 with
    // height 6 gives top 7.
    if (top < 1) {
        top = std::max(1, sel - h / 2);
    } else if (top > menu->NUMITEM || sel < top) {
        // The selection goes to the bottom row: selection 12 with height 5 gives top 8, showing 8
        // to 12.
        top = std::max(1, sel - h + 1);
    } else if (sel >= top + h) {
        // A selection below the page becomes its top row.
        top = std::min<int>(sel, menu->NUMITEM);
    }
    menu->SELECTITEM = narrow(sel);
    menu->TOPITEM = narrow(top);
}

void RPMREPOSITION(RPGMENU* menu, bool full_scroll) {
    if (!menu) return;
    const int h = MENUHEIGHT(menu);
    const int sel = menu->SELECTITEM;
    const int n = menu->NUMITEM;
    int top = menu->TOPITEM;
    if (sel < top) {
        // A full scroll puts the selection on the bottom row, so selection 9 with height 5 shows 5
        // to 9; otherwise it becomes the top row.
        top = full_scroll ? sel - h + 1 : sel;
        top = std::max(1, top);
    } else if (sel >= top + h) {
        // With 20 items and height 5, selection 8 becomes the top row, but selection 18 gives top
        // 16 so that the last page stays full. Without full_scroll the page moves one row per
        // call, which suits a selection that moves one item at a time.
        if (full_scroll)
            top = sel + h - 1 <= n ? sel : std::max(1, n - h + 1);
        else if (top + h - 1 < n)
            ++top;
    }
    menu->TOPITEM = narrow(top);
}

void RPMSCROLLDOWNKEY(RPGMENU* menu, bool) {
    if (!menu) return;
    const int h = MENUHEIGHT(menu);
    const int n = menu->NUMITEM;
    int sel = std::min(menu->SELECTITEM + 1, n);
    int top = menu->TOPITEM + 1;
    // The page stops once its last row is the last item: 20 items with height 5 give top 16 at
    // most. From there on only the selection moves.
    if (h < n && top > n - h + 1) top = n - h + 1;
    if (h >= n) top = 1;
    menu->SELECTITEM = narrow(std::max(sel, 1));
    menu->TOPITEM = narrow(top);
}

void RPMSEARCHFORWARDKEY(RPGMENU* menu) {
    search(menu, true);
}
void RPMSEARCHBACKWARDKEY(RPGMENU* menu) {
    search(menu, false);
}

int menu_item_level(const RPGMENUITEM& item) {
    // An explicit indent wins; only a negative one leads to counting blanks in the text.
    if (item.INDENT >= 0) return item.INDENT;
    std::string text = item.MSG;
    // The marker byte or the "a)" label is removed before counting. The blank after the label
    // still counts, so "a)   Arm" has level 3 and "a) Body" level 1; the order among labelled
    // items is unchanged.
    if (!text.empty() && text[0] == '\0')
        text.erase(0, 1);
    else if (text.size() >= 3 && text[1] == ')' && text[2] == ' ')
        text.erase(0, 2);
    int level = 0;
    while (level < static_cast<int>(text.size()) && (text[level] == ' ' || text[level] == '\t'))
        ++level;
    return level;
}

void RPMSEARCHPARENTKEY(RPGMENU* menu) {
    if (!menu || menu->NUMITEM < 1) return;
    const int sel = std::clamp<int>(menu->SELECTITEM, 1, menu->NUMITEM);
    RPGMENUITEM* current = RPMLOCATEBYPOSITION(menu, sel);
    if (current) {
        const int level = menu_item_level(*current);
        // The nearest item above with a smaller level: the last such before `sel`.
        int found = 0;
        int pos = 1;
        // The list has no backward links, so the scan runs from the top and later hits replace
        // earlier ones. With levels 0, 1, 2, 1 and selection 4, the parent is item 1. An item with
        // nothing shallower above it keeps the selection.
        for (RPGMENUITEM* item = menu->FIRSTITEM; item && pos < sel; item = item->NEXT, ++pos)
            if (menu_item_level(*item) < level) found = pos;
        if (found > 0) menu->SELECTITEM = narrow(found);
    }
    RPMREPOSITION_CENTER(menu);
}

int32_t BUILDFILEMENU(RPGMENU* menu, const std::string& pattern, int32_t first_value) {
    if (!menu) return first_value;
    int32_t n = first_value;
    for (const FileName& f : list_files(pattern))
        ADDRPGMENUITEM(menu, -1, f.shown, n++, f.raw);
    // The result is the next unused value, so another pattern can be added without clashes:
    // starting at 0, three files return 3.
    return n;
}

std::string SELECTFILE(RPGMENU* menu, const Redraw& redraw) {
    if (!menu || menu->NUMITEM < 1) return "";
    // A menu run again keeps the labels it got the first time.
    auto has_labels = [menu] {
        const std::string& first = menu->FIRSTITEM->MSG;
        return menu->FIRSTKEY && first.size() >= 3 && first[1] == ')' && first[2] == ' ';
    };
    // Labels are added only when the first item's text has no blank in it. Reading that item here
    // relies on the empty-menu test above.
    if (CHEAT_RESTORE_ADDMENUKEY && !has_labels() &&
        menu->FIRSTITEM->MSG.find(' ') == std::string::npos)
        ALPHAKEYMENU(menu);
    const bool labelled = CHEAT_RESTORE_ADDMENUKEY && has_labels();
    const int32_t n = SELECTMENU(menu, redraw);
    // -1 means cancelled, so no item in such a menu may carry it as its value.
    if (n == -1) return "";
    // This also leaves the selection on the chosen file for the next run of the menu.
    RPGMENUITEM* item = SETITEMBYVALUE(menu, n);
    if (!item) return "";
    if (!labelled) return item->MSG;
    // The label is cut off up to the first blank: "a) save.txt" has it at index 2, and the name
    // starts at 3.
    const size_t blank = item->MSG.find(' ');
    return blank == std::string::npos ? item->MSG : item->MSG.substr(blank + 1);
}

void DISPLAYMENU(RPGMENU* menu, const Redraw& redraw) {
    if (menu && frontend()) frontend()->DISPLAYMENU(*menu, redraw);
}

int32_t SELECTMENU(RPGMENU* menu, const Redraw& redraw) {
    // Without a front end the answer is the same as a cancel, so callers need no separate case for
    // it.
    if (!menu || !frontend()) return -1;
    return frontend()->SELECTMENU(*menu, redraw);
}

} // namespace zk
