/*
 * Holds the live key bindings and converts key codes to configuration words and back.
 * reset_keymap_defaults copies the built-in rows into KEYMAP, points the eight screen directions
 * at compass commands for the chosen layout and refills the key-code alias list; a static
 * initializer runs it once with the text layout. Raw keys are translated by apply_kcode_alias,
 * while KEYMAPENCODE and KEYMAPDECODE share KCODENAME for the written form. The tables are plain
 * globals, so a change to a binding is seen by every later reader.
 */
#include "core/keymap.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/textlist.h"

namespace zk {

namespace {

// One row of the built-in map. Row i - 1 fills KEYMAP[i], so the rows must stand in the order of
// the KMC_ constants: the sixth row, Dir-SouthWest, is KMC_SOUTHWEST = 6. A new command needs a
// row, a constant and a larger NUMMAPPEDKEYS together; a missing row would leave null pointers for
// reset_keymap_defaults to build strings from.
struct DefaultBinding {
    const char* name;
    const char* desc;
    // Keys need not be unique: '.' is both ShiftGears and SwitchWeapon, so a key alone does not
    // identify a command.
    uint8_t graphical_key;
    uint8_t text_key;
};

// The built-in map. Only the eight compass commands differ between the builds: the
// graphical map is isometric, so its keypad is turned by 45 degrees (8, straight up
// on screen, moves north-west).
constexpr DefaultBinding DEFAULT_KEYMAP[NUMMAPPEDKEYS] = {
    {"NormSpeed", "Travel foreword at normal speed.", '=', '='},
    {"FullSpeed", "Travel foreword at maximum speed", '+', '+'},
    {"TurnLeft", "Turn to the left.", '[', '['},
    {"TurnRight", "Turn to the right.", ']', ']'},
    {"Stop", "Stop moving, wait in place.", '5', '5'},
    {"Dir-SouthWest", "Move southwest.", '4', '1'},
    {"Dir-South", "Move south.", '1', '2'},
    {"Dir-SouthEast", "Move southeast.", '2', '3'},
    {"Dir-West", "Move west.", '7', '4'},
    {"Dir-East", "Move east.", '3', '6'},
    {"Dir-NorthWest", "Move northwest.", '8', '7'},
    {"Dir-North", "Move north.", '9', '8'},
    {"Dir-NorthEast", "Move northeast.", '6', '9'},
    {"ShiftGears", "Change movement mode.", '.', '.'},
    {"Look", "Look around the map.", 'l', 'l'},
    {"AttackMenu", "Access the attack menu.", 'A', 'A'},
    {"QuitGame", "Exit the game.", 'Q', 'Q'},
    {"Talk", "Initiate conversation with a NPC.", 't', 't'},
    {"Help", "View these helpful messages.", 'h', 'h'},
    {"SwitchWeapon", "Change the active weapon while selecting a target.", '.', '.'},
    {"CalledShot", "Toggle the Called Shot option while selecting a target.", '/', '/'},
    {"Recenter", "Recenter the display on the currently active character.", 'R', 'R'},
    {"Get", "Pick up an item lying on the ground.", ',', ','},
    {"Inventory", "Access all carried items.", 'i', 'i'},
    {"Equipment", "Access all equipped items.", 'e', 'e'},
    {"Enter", "Use a stairway or portal.", '>', '>'},
    {"PartBrowser", "Examine the individual components of your PC.", 'B', 'B'},
    {"LearnSkills", "Spend accumulated experience points.", 'L', 'L'},
    {"Attack", "Perform an attack.", 'a', 'a'},
    {"UseScenery", "Activate a stationary item, such as a door or a computer.", 'u', 'u'},
    {"Messages", "Review all current adventure memos, email, and news.", 'm', 'm'},
    {"SaveGame", "Write the game data to disk, so you can come back and waste time later.", 'X',
     'X'},
    {"Enter2", "Use a stairway or portal.", '<', '<'},
    {"CharInfo", "View detailed information about your character, access option menus.", 'C', 'C'},
    {"ApplySkill", "Select and use a skill that the PC knows.", 's', 's'},
    {"Eject", "Eject from your mecha and abandon it on the field.", 'E', 'E'},
    {"Rest", "Take a break for one hour of game time.", 'Z', 'Z'},
    {"History", "Display past messages.", 'V', 'V'},
    {"FieldHQ", "Examine and edit your personal wargear.", 'H', 'H'},
    {"Search", "Check the area for enemies and secrets.", 'S', 'S'},
    {"Telephone", "Place a telephone call to a local NPC.", 'T', 'T'},
    {"SwitchBV", "Switch the Burst Fire option while selecting a target.", '>', '>'},
    {"Reverse", "Travel backward at normal speed.", '-', '-'},
    {"SwitchTarget", "Switch to next visible enemy when selecting a target.", ';', ';'},
    {"RunToggle", "Toggle running on or off.", 'r', 'r'},
    {"AddressBook", "Use AddressBook.", 'b', 'b'},
    {"ToggleDrawWall", "Toggle Draw Wall.", '0', '0'},
    {"ToggleSkipAnim", "Toggle Skip Animation.", KBD_F9, KBD_F9},
    {"ForcePlot", "", 'P', 'P'},
    {"MechaPartBrowser", "", '!', '!'},
    {"ShowRep", "", '@', '@'},
    {"DirectScript", "", '#', '#'},
    {"WheelClick", "Do the key event when a mouse wheel is clicked.", '5', '5'},
    {"WheelUp", "Do the key event when a mouse wheel is rolled to up.", '[', '['},
    {"WheelDown", "Do the key event when a mouse wheel is rolled to down.", ']', ']'},
    {"WheelLeft", "Do the key event when a mouse wheel is rolled to left.", '-', '-'},
    {"WheelRight", "Do the key event when a mouse wheel is rolled to right.", '=', '='},
    {"WheelBack", "Do the key event when a mouse wheel is rolled to back.", '-', '-'},
    {"WheelForward", "Do the key event when a mouse wheel is rolled to forward.", '=', '='},
    {"Menu-Up", "Move up.", '8', '8'},
    {"Menu-Down", "Move down.", '2', '2'},
    {"Menu-Left", "Move left.", '4', '4'},
    {"Menu-Right", "Move right.", '6', '6'},
    {"Menu-PageUp", "Page up.", '9', '9'},
    {"Menu-PageDown", "Page down.", '3', '3'},
    {"Menu-ScrollUp", "Scroll Up.", '7', '7'},
    {"Menu-ScrollDown", "Scroll down.", '1', '1'},
    {"SearchParent", "Search Parent", '@', '@'},
    {"SearchForward", "Search Forward", KBD_CTRL_F, KBD_CTRL_F},
    {"SearchBackward", "Search Backward", KBD_CTRL_B, KBD_CTRL_B},
    {"SelectPortrait", "", '/', '/'},
    {"RenameMecha", "", '@', '@'},
    {"EditMenuOrder", "", '\\', '\\'},
    {"Transformation", "Change form mode.", '*', '*'},
    {"PurgeParts", "Purge parts form mecha.", '*', '*'},
    {"CanSeeAll", "", '~', '~'},
};

// Screen direction -> compass command, in the order UpLeft, Up, UpRight, Left, Right,
// DownLeft, Down, DownRight.
constexpr const char* ALIAS_NAMES[8] = {"Dir-UpLeft", "Dir-Up",       "Dir-UpRight",
                                        "Dir-Left",   "Dir-Right",    "Dir-DownLeft",
                                        "Dir-Down",   "Dir-DownRight"};
// Must agree with the graphical_key column: Up is KMC_NORTHWEST because Dir-NorthWest has '8', the
// top middle key of the keypad. If only one of them changed, the alias Dir-Up would name a command
// bound to another key.
constexpr int GRAPHICAL_DIRECTIONS[8] = {KMC_WEST,      KMC_NORTHWEST, KMC_NORTH,     KMC_SOUTHWEST,
                                         KMC_NORTHEAST, KMC_SOUTH,     KMC_SOUTHEAST, KMC_EAST};
// The unturned layout, which must match text_key in the same way: Up is KMC_NORTH, whose key is
// '8'.
constexpr int TEXT_DIRECTIONS[8] = {KMC_NORTHWEST, KMC_NORTH,     KMC_NORTHEAST, KMC_WEST,
                                    KMC_EAST,      KMC_SOUTHWEST, KMC_SOUTH,     KMC_SOUTHEAST};

// Cursor keys become keypad digits by screen position, not by compass, so one list serves both
// layouts: KBD_UP becomes '8', which is Dir-NorthWest in the graphical map and Dir-North in the
// text map.
constexpr KCodeAliasPair DEFAULT_KCODEALIAS[] = {
    {KBD_PGUP, '9'}, {KBD_UP, '8'},   {KBD_HOME, '7'}, {KBD_LEFT, '4'}, {KBD_RIGHT, '6'},
    {KBD_PGDN, '3'}, {KBD_DOWN, '2'}, {KBD_END, '1'},  {KBD_KP5, '5'},
};

// A whole decimal number from 0 to 255, or -1.
int small_decimal(const std::string& s) {
    // Three digits at most keep v below 1000, so it cannot overflow. Leading zeros pass within
    // that length: "007" is 7, but "0007" is refused.
    if (s.empty() || s.size() > 3) return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    // Values from 256 to 999 get this far and are refused here; cast to a byte, 256 would turn
    // into key 0.
    return v <= 255 ? v : -1;
}

} // namespace

// The start values are the text layout. They are constants, so they are in place before any
// dynamic initialization; reset_keymap_defaults later sets all eight together.
int KMC_UPLEFT = KMC_NORTHWEST;
int KMC_UP = KMC_NORTH;
int KMC_UPRIGHT = KMC_NORTHEAST;
int KMC_LEFT = KMC_WEST;
int KMC_RIGHT = KMC_EAST;
int KMC_DOWNLEFT = KMC_SOUTHWEST;
int KMC_DOWN = KMC_SOUTH;
int KMC_DOWNRIGHT = KMC_SOUTHEAST;

// These tables must be defined above the static initializer that fills them, because objects of
// one translation unit are initialized in order of definition.
OneBasedTable<KEYMAPDESC, NUMMAPPEDKEYS> KEYMAP;
OneBasedTable<KEYMAPALIASDESC, KEYMAPALIASMAX> KEYMAPALIAS;
bool USE_KEYMAPALIAS = true;
// One slot more than KCODEALIASMAX, so that a full list of 128 pairs still has room for its end
// mark in slot 129.
OneBasedTable<KCodeAliasPair, KCODEALIASMAX + 1> KCODEALIAS;

SATT* I18N_HELP_KEYMAP_NAME = nullptr;
SATT* I18N_HELP_KEYMAP_DESC = nullptr;

// Order matters where codes repeat: KEYMAPENCODE takes the first match, so 8 is written Backspace
// and not Ctrl_h, 9 Tab and 13 Return. Decoding accepts either name. The empty name must stay
// last, since both searches stop there.
const T_KCODENAME KCODENAME[NUMKCODENAMES] = {
    {"F1", KBD_F1},         {"F2", KBD_F2},         {"F3", KBD_F3},         {"F4", KBD_F4},
    {"F5", KBD_F5},         {"F6", KBD_F6},         {"F7", KBD_F7},         {"F8", KBD_F8},
    {"F9", KBD_F9},         {"F10", KBD_F10},       {"F11", KBD_F11},       {"F12", KBD_F12},
    {"F13", KBD_F13},       {"F14", KBD_F14},       {"F15", KBD_F15},       {"F16", KBD_F16},
    {"F17", KBD_F17},       {"F18", KBD_F18},       {"F19", KBD_F19},       {"F20", KBD_F20},
    {"LWin", KBD_LWIN},     {"RWin", KBD_RWIN},     {"Apps", KBD_APPS},     {"Home", KBD_HOME},
    {"Up", KBD_UP},         {"PgUp", KBD_PGUP},     {"Left", KBD_LEFT},     {"Middle", KBD_KP5},
    {"Right", KBD_RIGHT},   {"End", KBD_END},       {"Down", KBD_DOWN},     {"PgDn", KBD_PGDN},
    {"Insert", KBD_INSERT}, {"Delete", KBD_DELETE}, {"Backspace", KBD_BS},  {"Tab", KBD_TAB},
    {"Return", KBD_RET},    {"ESC", KBD_ESC},       {"Space", ' '},         {"Ctrl_a", KBD_CTRL_A},
    {"Ctrl_b", KBD_CTRL_B}, {"Ctrl_c", KBD_CTRL_C}, {"Ctrl_d", KBD_CTRL_D}, {"Ctrl_e", KBD_CTRL_E},
    {"Ctrl_f", KBD_CTRL_F}, {"Ctrl_g", KBD_CTRL_G}, {"Ctrl_h", KBD_CTRL_H}, {"Ctrl_i", KBD_CTRL_I},
    {"Ctrl_j", KBD_CTRL_J}, {"Ctrl_k", KBD_CTRL_K}, {"Ctrl_l", KBD_CTRL_L}, {"Ctrl_m", KBD_CTRL_M},
    {"Ctrl_n", KBD_CTRL_N}, {"Ctrl_o", KBD_CTRL_O}, {"Ctrl_p", KBD_CTRL_P}, {"Ctrl_q", KBD_CTRL_Q},
    {"Ctrl_r", KBD_CTRL_R}, {"Ctrl_s", KBD_CTRL_S}, {"Ctrl_t", KBD_CTRL_T}, {"Ctrl_u", KBD_CTRL_U},
    {"Ctrl_v", KBD_CTRL_V}, {"Ctrl_w", KBD_CTRL_W}, {"Ctrl_x", KBD_CTRL_X}, {"Ctrl_y", KBD_CTRL_Y},
    {"Ctrl_z", KBD_CTRL_Z}, {"none", KBD_NONE},     {"error", KBD_ERROR},   {"", 0},
};

// Later pairs stay in memory but are out of reach, because every reader stops at the first end
// mark.
void clear_kcode_aliases() {
    KCODEALIAS[1] = KCodeAliasPair{};
}

int kcode_alias_count() {
    int n = 0;
    // The bound keeps the count at 128 or less and stops the scan before slot 129.
    while (n < KCODEALIASMAX && KCODEALIAS[n + 1].KCODE_FROM != KCODEALIAS_END)
        ++n;
    return n;
}

// Duplicates are not checked: the first pair for a key wins in apply_kcode_alias, so a second one
// has no effect. The source must not be 255, which would read as the end mark.
bool add_kcode_alias(uint8_t from, uint8_t to) {
    const int n = kcode_alias_count();
    if (n >= KCODEALIASMAX) return false;
    KCODEALIAS[n + 1] = {from, to};
    // Moves the end mark behind the new pair, since this slot may hold an old pair from before a
    // clear. With 127 pairs stored it lands in slot 129, the last.
    KCODEALIAS[n + 2] = KCodeAliasPair{};
    return true;
}

// Translates once and does not follow chains: with 1 to 2 and 2 to 3 in the list, key 1 gives 2. A
// key without a pair comes back unchanged.
uint8_t apply_kcode_alias(uint8_t code) {
    for (const KCodeAliasPair& pair : KCODEALIAS) {
        // Tested before the key, so that code 255 (KBD_ERROR) passes through and does not match
        // the end mark.
        if (pair.KCODE_FROM == KCODEALIAS_END) break;
        if (pair.KCODE_FROM == code) return pair.KCODE_TO;
    }
    return code;
}

bool is_allowable_key_character(uint8_t code) {
    return code >= 33 && code <= 126 && code != 39;
}

// With the prefix "#", code 160 gives "#F1", which KEYMAPDECODE reads back; a name without the "#"
// would not be recognised there.
std::string KEYMAPENCODE(const std::string& prefix, uint8_t code) {
    if (is_allowable_key_character(code)) return std::string(1, static_cast<char>(code));
    for (const T_KCODENAME& entry : KCODENAME) {
        if (entry.KCODENAME[0] == '\0') break;
        if (entry.KCODE == code) return prefix + entry.KCODENAME;
    }
    // Reached by codes with neither a character nor a name, such as the apostrophe, written "#39".
    return '#' + std::to_string(code);
}

uint8_t KEYMAPDECODE(const std::string& word) {
    if (word.empty()) {
        ERRORMESSAGE_FORK("ERROR: KeyName not found.");
        return KBD_ERROR;
    }
    // Comes before the "#" test so that a lone "#" means that key itself. A lone digit is a
    // character too: "5" is code 53, while "#5" is code 5.
    if (word.size() == 1) return static_cast<uint8_t>(word[0]);
    if (word[0] == '#') {
        const std::string rest = word.substr(1);
        // -1 means no match; 0 cannot serve, because it is the code of the valid name "none".
        int found = -1;
        for (const T_KCODENAME& entry : KCODENAME) {
            if (entry.KCODENAME[0] == '\0') break;
            // Case is ignored, so "#f1" and "#F1" both give 160.
            if (equal_nocase(rest, entry.KCODENAME)) found = entry.KCODE;
        }
        if (found < 0) found = small_decimal(rest);
        // "#255" and "#error" also return 255 but without a report, so the value alone does not
        // prove that a word was unknown.
        if (found >= 0) return static_cast<uint8_t>(found);
    }
    ERRORMESSAGE_FORK("ERROR: Unknown KeyName : " + word);
    return KBD_ERROR;
}

// Discards all changes made to the bindings and aliases. KEYMAP has to be filled first, because
// the direction aliases below copy their command names from it.
void reset_keymap_defaults(bool graphical) {
    for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
        const DefaultBinding& d = DEFAULT_KEYMAP[i - 1];
        KEYMAP[i] = {d.name, d.desc, graphical ? d.graphical_key : d.text_key};
    }
    const int* dirs = graphical ? GRAPHICAL_DIRECTIONS : TEXT_DIRECTIONS;
    // Must keep the order of ALIAS_NAMES and the two direction arrays, since one index runs
    // through all of them.
    int* const screen_dirs[8] = {&KMC_UPLEFT, &KMC_UP,       &KMC_UPRIGHT, &KMC_LEFT,
                                 &KMC_RIGHT,  &KMC_DOWNLEFT, &KMC_DOWN,    &KMC_DOWNRIGHT};
    for (int i = 0; i < 8; ++i) {
        *screen_dirs[i] = dirs[i];
        // For i = 1 in the graphical layout, KMC_UP becomes 11 and the alias Dir-Up stands for
        // KEYMAP[11], Dir-NorthWest.
        KEYMAPALIAS[i + 1] = {ALIAS_NAMES[i], KEYMAP[dirs[i]].CMDNAME};
    }
    // Eight aliases fill entries 1 to 8; the ninth is left blank.
    KEYMAPALIAS[KEYMAPALIASMAX] = KEYMAPALIASDESC{};
    USE_KEYMAPALIAS = true;

    // Without this the defaults would be appended behind the pairs already there, and the older
    // pairs would win.
    clear_kcode_aliases();
    for (const KCodeAliasPair& pair : DEFAULT_KCODEALIAS)
        add_kcode_alias(pair.KCODE_FROM, pair.KCODE_TO);
}

void reset_keymap_defaults() {
    reset_keymap_defaults(is_graphics_build());
}

// Releases the previous lists before the pointers are overwritten, so that a reload replaces them
// and does not leak them.
void load_keymap_help_tables() {
    free_keymap_help_tables();
    I18N_HELP_KEYMAP_NAME = LOADSTRINGLIST(I18N_HELP_KEYMAP_NAME_FILE);
    I18N_HELP_KEYMAP_DESC = LOADSTRINGLIST(I18N_HELP_KEYMAP_DESC_FILE);
}

void free_keymap_help_tables() {
    DISPOSESATT(I18N_HELP_KEYMAP_NAME);
    DISPOSESATT(I18N_HELP_KEYMAP_DESC);
}

// The label is the command's CMDNAME, such as "Dir-North", not a screen alias such as "Dir-Up".
// The list pointer is null until load_keymap_help_tables has run.
std::string I18N_HELP_KEYMAP_NAME_STRING(const std::string& command) {
    return SATTVALUE(I18N_HELP_KEYMAP_NAME, command);
}

std::string I18N_HELP_KEYMAP_DESC_STRING(const std::string& command) {
    return SATTVALUE(I18N_HELP_KEYMAP_DESC, command);
}

namespace {
// The tables hold the built-in map from the first moment, so that code running before
// the configuration module (tests, tools) sees real bindings.
const bool g_keymap_ready = (reset_keymap_defaults(false), true);
} // namespace

} // namespace zk
