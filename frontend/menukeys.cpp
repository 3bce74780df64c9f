/*
 * Puts a letter in front of each menu item and registers it as a hot key for the item's value,
 * running from a to z, then A to Z, and skipping letters that movement uses. Once the letters run
 * out, items are marked '*' and get no key.
 */
#include "core/config.h"
#include "core/keymap.h"
#include "frontend/menus.h"

#include <algorithm>
#include <cstring>

namespace zk {

const int MENUKEY_TABLE[MENUKEY_TABLE_MAX] = {11, 8,  6,  13, 12, 10, 9,  7,  60, 61,
                                              62, 63, 64, 65, 66, 67, 54, 55, 56, 57};

namespace {

// A letter is no hot key when the movement keys of the menus or the map use it.
bool key_is_taken(char key) {
    if (KEYBIND_ROGUEMOVE && std::strchr("bhjklnuy", key)) return true;
    for (int command : MENUKEY_TABLE)
        if (KEYMAP[command].KCODE == static_cast<uint8_t>(key)) return true;
    return false;
}

char step_key(char key) {
    if (key == 'z') return 'A';
    if (key == 'Z') return '*';
    return static_cast<char>(key + 1);
}

char usable_key(char key) {
    while (key != '*' && key_is_taken(key))
        key = step_key(key);
    return key;
}

} // namespace

void ALPHAKEYMENU(RPGMENU* menu) {
    if (!menu) return;
    char key = usable_key('a');
    for (RPGMENUITEM* item = menu->FIRSTITEM; item; item = item->NEXT) {
        // The marker byte becomes three blanks to line up with "a) ", so RPMSORTALPHA_WITHSUBITEM
        // must run before labelling.
        if (!item->MSG.empty() && item->MSG[0] == '\0') {
            item->MSG = "   " + item->MSG.substr(1);
            continue;
        }
        item->MSG = (std::string(1, key) + ") " + item->MSG).substr(0, 255);
        if (key == '*') continue;
        // Key values are 16-bit: an item valued 40000 would get 32767.
        ADDRPGMENUKEY(menu, key, static_cast<int16_t>(std::clamp(item->VALUE, -32768, 32767)));
        key = usable_key(step_key(key));
    }
}

} // namespace zk
