// The player's commands and the keys bound to them, the names under which keys are
// written in the configuration file, the screen-relative direction aliases, the
// key-code alias list the front ends translate every key through, and the help texts
// of the commands.
#pragma once

#include "core/gears.h"
#include "core/keycodes.h"
#include "core/onebased.h"

#include <cstdint>
#include <string>

namespace zk {

// ---- Key map ----------------------------------------------------------------------------
constexpr int NUMMAPPEDKEYS = 76;

struct KEYMAPDESC {
    std::string CMDNAME;
    std::string CMDDESC;
    uint8_t KCODE = 0;
};

constexpr int KMC_NORMSPEED = 1;
constexpr int KMC_FULLSPEED = 2;
constexpr int KMC_TURNLEFT = 3;
constexpr int KMC_TURNRIGHT = 4;
constexpr int KMC_STOP = 5;
constexpr int KMC_SOUTHWEST = 6;
constexpr int KMC_SOUTH = 7;
constexpr int KMC_SOUTHEAST = 8;
constexpr int KMC_WEST = 9;
constexpr int KMC_EAST = 10;
constexpr int KMC_NORTHWEST = 11;
constexpr int KMC_NORTH = 12;
constexpr int KMC_NORTHEAST = 13;
constexpr int KMC_SHIFTGEARS = 14;
constexpr int KMC_EXAMINEMAP = 15;
constexpr int KMC_ATTACKMENU = 16;
constexpr int KMC_QUITGAME = 17;
constexpr int KMC_TALK = 18;
constexpr int KMC_HELP = 19;
constexpr int KMC_SWITCHWEAPON = 20;
constexpr int KMC_CALLEDSHOT = 21;
constexpr int KMC_RECENTER = 22;
constexpr int KMC_GET = 23;
constexpr int KMC_INVENTORY = 24;
constexpr int KMC_EQUIPMENT = 25;
constexpr int KMC_ENTER = 26;
constexpr int KMC_PARTBROWSER = 27;
constexpr int KMC_LEARNSKILLS = 28;
constexpr int KMC_ATTACK = 29;
constexpr int KMC_USEPROP = 30;
constexpr int KMC_VIEWMEMO = 31;
constexpr int KMC_SAVEGAME = 32;
constexpr int KMC_ENTER2 = 33;
constexpr int KMC_CHARINFO = 34;
constexpr int KMC_APPLYSKILL = 35;
constexpr int KMC_EJECT = 36;
constexpr int KMC_REST = 37;
constexpr int KMC_HISTORY = 38;
constexpr int KMC_FIELDHQ = 39;
constexpr int KMC_SEARCH = 40;
constexpr int KMC_TELEPHONE = 41;
constexpr int KMC_SWITCHBV = 42;
constexpr int KMC_REVERSE = 43;
constexpr int KMC_SWITCHTARGET = 44;
constexpr int KMC_RUNTOGGLE = 45;
constexpr int KMC_ADDRESSBOOK = 46;
constexpr int KMC_TOGGLEDRAWWALL = 47;
constexpr int KMC_TOGGLESKIPANIM = 48;
constexpr int KMC_FORCEPLOT = 49;
constexpr int KMC_MECHAPARTBROWSER = 50;
constexpr int KMC_SHOWREP = 51;
constexpr int KMC_DIRECTSCRIPT = 52;
constexpr int KMC_BUTTONMIDDLE = 53;
constexpr int KMC_BUTTONWUP = 54;
constexpr int KMC_BUTTONWDOWN = 55;
constexpr int KMC_BUTTONWLEFT = 56;
constexpr int KMC_BUTTONWRIGHT = 57;
constexpr int KMC_BUTTONWBACK = 58;
constexpr int KMC_BUTTONWFORWARD = 59;
constexpr int KMC_MENUUP = 60;
constexpr int KMC_MENUDOWN = 61;
constexpr int KMC_MENULEFT = 62;
constexpr int KMC_MENURIGHT = 63;
constexpr int KMC_PAGEUP = 64;
constexpr int KMC_PAGEDOWN = 65;
constexpr int KMC_SCROLLUP = 66;
constexpr int KMC_SCROLLDOWN = 67;
constexpr int KMC_SEARCHPARENT = 68;
constexpr int KMC_SEARCHFORWARD = 69;
constexpr int KMC_SEARCHBACKWARD = 70;
constexpr int KMC_SELECTPORTRAIT = 71;
constexpr int KMC_RENAMEMECHA = 72;
constexpr int KMC_EDITMENUORDER = 73;
constexpr int KMC_TRANSFORMATION = 74;
constexpr int KMC_PURGEPARTS = 75;
constexpr int KMC_CANSEEALL = 76;

// The compass command that each screen direction means. The graphical map is drawn
// turned by 45 degrees, so these differ between the graphical and the text builds and
// are set by reset_keymap_defaults().
extern int KMC_UPLEFT;
extern int KMC_UP;
extern int KMC_UPRIGHT;
extern int KMC_LEFT;
extern int KMC_RIGHT;
extern int KMC_DOWNLEFT;
extern int KMC_DOWN;
extern int KMC_DOWNRIGHT;

extern OneBasedTable<KEYMAPDESC, NUMMAPPEDKEYS> KEYMAP;

// ---- Screen-relative names of the direction commands -------------------------------------
constexpr int KEYMAPALIASMAX = 9;
struct KEYMAPALIASDESC {
    std::string CMDALIAS;
    std::string CMDNAME;
};
extern OneBasedTable<KEYMAPALIASDESC, KEYMAPALIASMAX> KEYMAPALIAS;
// Whether the configuration file names the eight direction commands by their aliases.
extern bool USE_KEYMAPALIAS;

// ---- Key-code aliases: one key read as another -------------------------------------------
constexpr int KCODEALIASMAX = 128;
constexpr uint8_t KCODEALIAS_END = 255; // a KCODE_FROM of 255 ends the list
struct KCodeAliasPair {
    uint8_t KCODE_FROM = KCODEALIAS_END;
    uint8_t KCODE_TO = 0;
};
extern OneBasedTable<KCodeAliasPair, KCODEALIASMAX + 1> KCODEALIAS;

// Empties the list (the first entry becomes the end mark).
void clear_kcode_aliases();
// Number of pairs before the end mark.
int kcode_alias_count();
// Appends a pair before the end mark; false when the list is full.
bool add_kcode_alias(uint8_t from, uint8_t to);
// The key as the game sees it: the first pair whose source is the key gives its target.
uint8_t apply_kcode_alias(uint8_t code);

// ---- Key names ---------------------------------------------------------------------------
struct T_KCODENAME {
    const char* KCODENAME;
    uint8_t KCODE;
};
constexpr int NUMKCODENAMES = 68; // the last entry, with an empty name, ends the list
extern const T_KCODENAME KCODENAME[NUMKCODENAMES];

// The keys written as themselves: "!" to "~" except the apostrophe.
bool is_allowable_key_character(uint8_t code);

// The configuration text of a key: the printable character itself, else the prefix and
// the key's name, else "#" and its decimal code.
std::string KEYMAPENCODE(const std::string& prefix, uint8_t code);
// The key a configuration word names; KBD_ERROR (255), with a report, when it names none.
uint8_t KEYMAPDECODE(const std::string& word);

// ---- Defaults ------------------------------------------------------------------------------
// Restores the built-in key map, direction aliases and key-code aliases for the running
// build (graphical builds use the turned keypad).
void reset_keymap_defaults();
void reset_keymap_defaults(bool graphical);

// ---- Help texts ----------------------------------------------------------------------------
// Translated names and descriptions of the commands, labelled by command name.
extern SATT* I18N_HELP_KEYMAP_NAME;
extern SATT* I18N_HELP_KEYMAP_DESC;
void load_keymap_help_tables();
void free_keymap_help_tables();
std::string I18N_HELP_KEYMAP_NAME_STRING(const std::string& command);
std::string I18N_HELP_KEYMAP_DESC_STRING(const std::string& command);

} // namespace zk
