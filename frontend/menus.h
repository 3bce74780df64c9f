// The menu model shared by every front end: a menu is a linked list of items and
// hot keys built by the game logic; the front end draws it and runs the selection
// loop (FrontEnd::DISPLAYMENU, FrontEnd::SELECTMENU).
#pragma once

#include "frontend/frontend.h"

#include <cstdint>
#include <string>

namespace zk {

struct RPGMENUITEM {
    // Nesting level for the parent search; negative: derived from the text.
    int16_t INDENT = -1;
    // Shown text. A leading byte 0 marks a continuation line of the item above.
    std::string MSG;
    int32_t VALUE = 0;
    std::string DESC; // shown in the description area while highlighted
    RPGMENUITEM* NEXT = nullptr;
};

struct RPGMENUKEY {
    char K = 0;
    int16_t VALUE = 0;
    RPGMENUKEY* NEXT = nullptr; // newest first
};

constexpr uint8_t RPMNORMAL = 0;
constexpr uint8_t RPMNOCANCEL = 1;  // the cancel keys do not leave the menu
constexpr uint8_t RPMNOCLEANUP = 2; // the caller keeps the menu area as drawn

struct RPGMENU {
    bool ACTIVE = false; // true while SELECTMENU runs it
    Colour ITEMCOLOR;
    Colour SELCOLOR;
    Colour DTEXCOLOR;
    Area MENU_ZONE;
    Area DESC_ZONE; // empty: no description area
    uint8_t MODE = RPMNORMAL;
    int16_t TOPITEM = 1;
    int16_t SELECTITEM = 1;
    int16_t NUMITEM = 0;
    RPGMENUITEM* FIRSTITEM = nullptr;
    RPGMENUKEY* FIRSTKEY = nullptr;
};

// The continuation marker: a string holding the single byte 0.
inline const std::string SUBITEM_MARK(1, '\0');

// Model state read by redraw callbacks and searches.
extern bool ISMENUACTIVE;
extern RPGMENUITEM* TEMPORARY_SELECTITEM;
extern std::string SEARCHPATTERN;
inline constexpr const char* MOREMARK = "*";
inline constexpr const char* CURRENTPAGEMARK = "-";

RPGMENU* CREATERPGMENU(Colour item_colour, Colour select_colour, const Area& zone);
void ATTACHMENUDESC(RPGMENU* menu, const Area& zone);

RPGMENUITEM* ADDRPGMENUITEM(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                            const std::string& desc);
RPGMENUITEM* ADDRPGMENUITEM(RPGMENU* menu, const std::string& msg, int32_t value,
                            const std::string& desc);
RPGMENUITEM* ADDRPGMENUITEM(RPGMENU* menu, const std::string& msg, int32_t value);
RPGMENUITEM* ADDRPGMENUITEM_TOP(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                                const std::string& desc);
RPGMENUITEM* PUSHRPGMENUITEMFRONT(RPGMENU* menu, int indent, const std::string& msg, int32_t value,
                                  const std::string& desc);
void ADDRPGMENUKEY(RPGMENU* menu, char key, int16_t value);

void REMOVERPGMENUITEM(RPGMENU* menu, RPGMENUITEM* item);
void CLEARMENU(RPGMENU* menu);
void DISPOSERPGMENU(RPGMENU*& menu);
void DISPOSERPGMENUITEM(RPGMENUITEM*& items);
RPGMENUITEM* LASTMENUITEM(RPGMENUITEM* items);

RPGMENUITEM* RPMLOCATEBYPOSITION(RPGMENU* menu, int n);
// Visible rows of the page, as the installed front end counts them (1 without one).
int MENUHEIGHT(const RPGMENU* menu);
int MENUWIDTH(const RPGMENU* menu);
// The highlighted item's value, 0 when there is none.
int32_t CURRENTMENUITEMVALUE(RPGMENU* menu);
RPGMENUITEM* SETITEMBYVALUE(RPGMENU* menu, int32_t value);
void SETITEMBYPOSITION(RPGMENU* menu, int n);

void RPMSORTALPHA(RPGMENU* menu);
void RPMSORTALPHA_WITHSUBITEM(RPGMENU* menu);

// Page arithmetic shared by the front ends' loops.
void RPMREPOSITION_CENTER(RPGMENU* menu);
// Brings the selection onto the page after a move; with full_scroll a whole page.
void RPMREPOSITION(RPGMENU* menu, bool full_scroll);
void RPMSCROLLDOWNKEY(RPGMENU* menu, bool full_scroll = false);
void RPMSEARCHFORWARDKEY(RPGMENU* menu);
void RPMSEARCHBACKWARDKEY(RPGMENU* menu);
void RPMSEARCHPARENTKEY(RPGMENU* menu);

// The nesting level the parent search uses for an item.
int menu_item_level(const RPGMENUITEM& item);

// One item per file matching the pattern (sorted listing), values from first_value
// on; returns the value after the last one used.
int32_t BUILDFILEMENU(RPGMENU* menu, const std::string& pattern, int32_t first_value = 1);
// Runs the menu; the chosen item's text, empty when cancelled.
std::string SELECTFILE(RPGMENU* menu, const Redraw& redraw = {});

// Commands whose keys are never given as letter hot keys (menu and map movement).
constexpr int MENUKEY_TABLE_MAX = 20;
extern const int MENUKEY_TABLE[MENUKEY_TABLE_MAX];
// Gives the items the labels "a) ", "b) " ... with matching hot keys; continuation
// lines get three blanks and no key; past "Z" every item reads "*) " without a key.
void ALPHAKEYMENU(RPGMENU* menu);

// Runs the menu through the installed front end (-1 without one).
void DISPLAYMENU(RPGMENU* menu, const Redraw& redraw = {});
int32_t SELECTMENU(RPGMENU* menu, const Redraw& redraw = {});

} // namespace zk
