/*
 * Reads and writes the configuration file, driven by one table that ties each keyword to a
 * variable, a form, a default and limits. A line read is tried as a key binding, then as a key
 * alias, then against the table; writing walks the key map, the aliases and the same table, so
 * what is saved can be read back. The settings are globals that get their defaults during static
 * initialisation. At start the language defaults must be loaded before the file, so that the
 * player's choices win. A failed read blocks later saves through SAVECONFIG, which keeps the
 * player's file from being overwritten with defaults.
 */
#include "core/config.h"

#include "core/ascii.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/safe_write.h"
#include "core/textlist.h"
#include "core/texutil.h"

#include <climits>
#include <sys/stat.h>

namespace zk {

// Index 1 is written for RLBASEDINPUT and index 0 for anything else. The reader looks only at the
// first letter, so these names must go on starting with M and R.
const char* const CONTROLTYPENAME[2] = {"Menu", "Roguelike"};
// Indexed by the BV_ values. Burst options are both read and written by these names, so replacing
// them changes what the file may say.
std::string BVTYPENAME[5];

int16_t FRAMEDELAY;
uint8_t CONTROLMETHOD, CHARACTERMETHOD, WORLDMAPMETHOD;
uint8_t DEFMISSILEBV, DEFBALLISTICBV, DEFBEAMGUNBV;
uint8_t ALPHA_LEVEL, MAX_PLOTS_PER_ADVENTURE, SCREENROWS, SCREENCOLUMNS;
int16_t PAD_LEFT, PAD_TOP, DRAWWALLMODE, FRAMEINTERVAL, SLEEPGRANULARITY, KEYSAMPLINGINTERVAL;
int16_t CUI_SCREENSIZE_WIDTH, CUI_SCREENSIZE_HEIGHT, SCREENPOS_X, SCREENPOS_Y, SCREENSIZE_WIDTH,
    SCREENSIZE_HEIGHT, SDL_SCROLLBAR_SIZE, SDL_CHANGE_DIALOGHEIGHT;
std::string MSWINGUI_FONTNAME;
int16_t MSWINGUI_FONTWEIGHT, MSWINGUI_FONTSIZE;

bool DIRECT_SKILL_LEARNING, DOAUTOSAVE, ALWAYS_SAVE_CHARACTER, NO_COMBAT_TAUNTS, NAMES_ABOVE_HEADS,
    USE_ALPHA_BLENDING, TRANSPARENT_INTERFACE, LOAD_PLOTS_AT_START, DISPLAY_MINI_MAP,
    DISPLAY_MINI_MAP_WITH_ALL_GEARS, DOFULLSCREEN, MOUSE_ACTIVE, PILLAGE_ON, USETACTICSMODE,
    USEADVANCEDCOLORING, ACCESSIBILITY_ON;

bool I18N_USENAMEORG, SKIPANIM, SDL_NOTIMEEVENT, FRAMESKIP, SDL_MINI, SDL_AAFONT, SDL_AAFONT_SHADED,
    SHOW_MENUPAGE;

#define ZK_CONFIG_DEFINE_SWITCH(name, value) bool name;
#define ZK_CONFIG_SKIP_SWITCH(name, value)
ZK_CONFIG_MENU_SWITCHES(ZK_CONFIG_DEFINE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
ZK_CONFIG_CHEAT_SWITCHES(ZK_CONFIG_DEFINE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
ZK_CONFIG_BACKPORT_SWITCHES(ZK_CONFIG_DEFINE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
ZK_CONFIG_DEBUG_SWITCHES(ZK_CONFIG_DEFINE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
#undef ZK_CONFIG_DEFINE_SWITCH
#undef ZK_CONFIG_SKIP_SWITCH

bool CHEAT_DISPLAY_SW;
// Has no row in the options table: reset_options sets it, and the file neither reads nor writes
// it.
int16_t TACTICSROUNDLENGTH;
bool PC_SHOULD_RUN;

namespace {

constexpr size_t MAX_LINE = 255;
constexpr int MAX_ALIASES_FROM_FILE = 127;

// How a keyword's value is read and written.
enum class Form {
    Number16,   // one number into a 16-bit variable
    Byte,       // one number into a byte
    Pair16,     // two numbers into two 16-bit variables
    Method,     // an input method by its first letter, written as its name
    Burst,      // a burst-value name
    FontFile,   // a font file name and face: entry 1 of a font search list
    Text,       // the rest of the line
    Flag,       // the keyword alone sets a fixed value
    Switch,     // a truth value
    Colours,    // the COLOR lines: one per screen colour
    SdlColours, // the SDL_COLORS lines: one per sprite colour set
};

// Marks an option without a lower limit, so INT_MIN itself cannot serve as one.
constexpr int NO_LIMIT = INT_MIN;

// One option of the file. For numbers, a value below `low` becomes `low_to` and a value
// above `high` becomes `high`.
struct Option {
    const char* keyword;
    Form form;
    // The form alone decides what type this is cast back to. A mismatch would compile and write
    // through the wrong type, so rows are best made with the helpers below, whose parameters fix
    // the type.
    void* var = nullptr;
    // Used by Pair16 alone, for the second number.
    void* var2 = nullptr;
    // For a Flag this is the value without the keyword; reading the keyword stores the opposite.
    int def = 0;
    int def2 = 0;
    int low = NO_LIMIT;
    // Kept apart from the limit because a low value need not move to the nearest allowed one:
    // FONTSIZEBIG has limit 1 and replacement 0, so -5 becomes 0, which means that no override
    // applies.
    int low_to = 0;
    int high = INT_MAX;
    const char* text_def = "";
};

Option number16(const char* kw, int16_t& v, int def, int low = NO_LIMIT, int low_to = 0,
                int high = INT_MAX) {
    return {kw, Form::Number16, &v, nullptr, def, 0, low, low_to, high};
}
// The lower limit is its own replacement: SCREENWIDTH 40 becomes 80, and 300 becomes 255.
Option byte(const char* kw, uint8_t& v, int def, int low, int high) {
    return {kw, Form::Byte, &v, nullptr, def, 0, low, low, high};
}
// Both halves share one default and one limit. The screen position passes false, because its
// default is -1 and a limit at 0 would turn that into 0 on reading.
Option pair16(const char* kw, int16_t& a, int16_t& b, int def, bool negative_to_zero) {
    return {kw, Form::Pair16, &a, &b, def, def, negative_to_zero ? 0 : NO_LIMIT, 0, INT_MAX};
}
Option method(const char* kw, uint8_t& v, int def) {
    return {kw, Form::Method, &v, nullptr, def};
}
Option burst(const char* kw, uint8_t& v, int def) {
    return {kw, Form::Burst, &v, nullptr, def};
}
using FontList = OneBasedTable<FONTSEARCHNAMEDESC, MAXFONTSEARCHNAMENUM>;
// The player's choice: the first entry of the list.
Option font_file(const char* kw, FontList& list) {
    // The option points at the whole list; reading and writing then pick entry 1.
    return {kw, Form::FontFile, &list, nullptr, 0};
}
Option text(const char* kw, std::string& v, const char* def) {
    return {kw, Form::Text, &v, nullptr, 0, 0, NO_LIMIT, 0, INT_MAX, def};
}
// `def` is the variable's default; the keyword sets it to `!def`.
Option flag(const char* kw, bool& v, bool def) {
    return {kw, Form::Flag, &v, nullptr, def};
}
Option sw(const char* kw, bool& v, bool def) {
    return {kw, Form::Switch, &v, nullptr, def};
}

// The variable's own name becomes the keyword, so renaming such a switch also renames it in
// players' files. Keywords are compared after the line's word is put in upper case, so a name with
// small letters would never match.
#define ZK_CONFIG_TABLE_SWITCH(name, value) sw(#name, name, value),

// Every option, in the order the file is written. (The switch groups expand to entries
// that end in commas, which the formatter cannot see.)
// clang-format off
const Option OPTIONS[] = {
    number16("ANIMSPEED", FRAMEDELAY, 50, 0, 0),
    method("MECHACONTROL", CONTROLMETHOD, MENUBASEDINPUT),
    method("CHARACONTROL", CHARACTERMETHOD, RLBASEDINPUT),
    method("WORLDCONTROL", WORLDMAPMETHOD, RLBASEDINPUT),
    burst("MISSILEBV", DEFMISSILEBV, BV_QUARTER),
    burst("BALLISTICBV", DEFBALLISTICBV, BV_MAX),
    burst("BEAMGUNBV", DEFBEAMGUNBV, BV_MAX),
    flag("DIRECTSKILLOK", DIRECT_SKILL_LEARNING, false),
    flag("NOAUTOSAVE", DOAUTOSAVE, true),
    flag("ALWAYSSAVECHARACTER", ALWAYS_SAVE_CHARACTER, false),
    flag("NOCOMBATTAUNTS", NO_COMBAT_TAUNTS, false),
    flag("NAMESON", NAMES_ABOVE_HEADS, false),
    flag("NOALPHA", USE_ALPHA_BLENDING, true),
    flag("NO_TRANSPARENT_INTERFACE", TRANSPARENT_INTERFACE, true),
    byte("ALPHALEVEL", ALPHA_LEVEL, 135, 0, 255),
    byte("NUMPLOTS", MAX_PLOTS_PER_ADVENTURE, 50, 0, 255),
    flag("LOADPLOTSATSTART", LOAD_PLOTS_AT_START, false),
    flag("MINIMAPON", DISPLAY_MINI_MAP, false),
    flag("MINIMAP_WITH_ALLGEARS", DISPLAY_MINI_MAP_WITH_ALL_GEARS, false),
    byte("SCREENHEIGHT", SCREENROWS, 25, 24, 255),
    byte("SCREENWIDTH", SCREENCOLUMNS, 80, 80, 255),
    flag("FULLSCREEN", DOFULLSCREEN, false),
    flag("NOMOUSE", MOUSE_ACTIVE, true),
    flag("NOPILLAGE", PILLAGE_ON, true),
    flag("USETACTICSMODE", USETACTICSMODE, false),
    flag("ADVANCEDCOLORS", USEADVANCEDCOLORING, false),
    flag("ACCESSIBILITY_ON", ACCESSIBILITY_ON, false),
    sw("I18N_USEORIGINALNAME", I18N_USEORIGINALNAME, false),
    sw("I18N_USENAMEORG", I18N_USENAMEORG, false),
    font_file("FONTFILEBIG", FONTSEARCHNAME_BIG),
    font_file("FONTFILESMALL", FONTSEARCHNAME_SMALL),
    number16("FONTSIZEBIG", FONTSIZE_BIG, 0, 1, 0),
    number16("FONTSIZESMALL", FONTSIZE_SMALL, 0, 1, 0),
    text("FONTNAMEOTHER", MSWINGUI_FONTNAME, "DejaVu Sans Mono"),
    number16("FONTWEIGHTOTHER", MSWINGUI_FONTWEIGHT, 0, 0, 0),
    number16("FONTSIZEOTHER", MSWINGUI_FONTSIZE, 15, 1, 0),
    number16("PADLEFT", PAD_LEFT, 0),
    number16("PADTOP", PAD_TOP, 0),
    sw("SKIPANIM", SKIPANIM, false),
    number16("DRAWWALLMODE", DRAWWALLMODE, 1, 0, 0, 4),
    sw("SDL_NOTIMEEVENT", SDL_NOTIMEEVENT, false),
    sw("FRAMESKIP", FRAMESKIP, true),
    number16("FRAMEINTERVAL", FRAMEINTERVAL, 33, 0, 0),
    number16("SLEEPGRANULARITY", SLEEPGRANULARITY, 0, 0, 0),
    number16("KEYSAMPLINGINTERVAL", KEYSAMPLINGINTERVAL, 11, 0, 0),
    {"COLOR", Form::Colours},
    {"SDL_COLORS", Form::SdlColours},
    sw("SDL_MINI", SDL_MINI, false),
    pair16("CUI_SCREENSIZE", CUI_SCREENSIZE_WIDTH, CUI_SCREENSIZE_HEIGHT, 0, true),
    pair16("SDL_SCREENPOS", SCREENPOS_X, SCREENPOS_Y, -1, false),
    pair16("SDL_SCREENSIZE", SCREENSIZE_WIDTH, SCREENSIZE_HEIGHT, 0, true),
    sw("SDL_AAFONT", SDL_AAFONT, false),
    sw("SDL_AAFONT_SHADED", SDL_AAFONT_SHADED, false),
    ZK_CONFIG_MENU_SWITCHES(ZK_CONFIG_TABLE_SWITCH, ZK_CONFIG_TABLE_SWITCH)
    number16("SDL_SCROLLBAR_SIZE", SDL_SCROLLBAR_SIZE, 12, 3, 3),
    number16("SDL_CHANGE_DIALOGHEIGHT", SDL_CHANGE_DIALOGHEIGHT, 8, 0, 0),
    sw("SHOW_MENUPAGE", SHOW_MENUPAGE, false),
    ZK_CONFIG_CHEAT_SWITCHES(ZK_CONFIG_TABLE_SWITCH, ZK_CONFIG_TABLE_SWITCH)
    ZK_CONFIG_BACKPORT_SWITCHES(ZK_CONFIG_TABLE_SWITCH, ZK_CONFIG_TABLE_SWITCH)
    ZK_CONFIG_DEBUG_SWITCHES(ZK_CONFIG_TABLE_SWITCH, ZK_CONFIG_TABLE_SWITCH)
};
// clang-format on
#undef ZK_CONFIG_TABLE_SWITCH

// Set by LOADCONFIG and consulted by SAVECONFIG.
bool g_read_failed = false;
bool g_saved_before_exit = false;

std::string upper(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

// Works on the wide value, before any narrowing. With DRAWWALLMODE's limits 0 and 4, -2 gives 0
// and 9 gives 4.
int clamp_option(const Option& o, long long v) {
    if (o.low != NO_LIMIT && v < o.low) return o.low_to;
    if (v > o.high) return o.high;
    return static_cast<int>(v);
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give a negative
// number.
int16_t to_int16(long long v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

void reset_option(const Option& o) {
    switch (o.form) {
    case Form::Number16:
        *static_cast<int16_t*>(o.var) = static_cast<int16_t>(o.def);
        break;
    case Form::Byte:
    case Form::Method:
    case Form::Burst:
        *static_cast<uint8_t*>(o.var) = static_cast<uint8_t>(o.def);
        break;
    case Form::Pair16:
        *static_cast<int16_t*>(o.var) = static_cast<int16_t>(o.def);
        *static_cast<int16_t*>(o.var2) = static_cast<int16_t>(o.def2);
        break;
    case Form::Text:
        *static_cast<std::string*>(o.var) = o.text_def;
        break;
    case Form::Flag:
    case Form::Switch:
        *static_cast<bool*>(o.var) = o.def != 0;
        break;
    // These must stay untouched here: the first reset runs during static initialisation, when the
    // font lists and colour strings of another source file may not be constructed yet.
    case Form::FontFile:
    case Form::Colours:
    case Form::SdlColours:
        break; // the display module holds these defaults
    }
}

void reset_options() {
    for (const Option& o : OPTIONS)
        reset_option(o);
    // Copied after the loop, once CHEAT_DISPLAY has its default.
    CHEAT_DISPLAY_SW = CHEAT_DISPLAY;
    TACTICSROUNDLENGTH = 60;
    PC_SHOULD_RUN = false;
    // These names replace translated ones too, so after a later reset the burst names are the
    // built-in ones until LOAD_I18N_DEFAULT runs again.
    BVTYPENAME[0].clear();
    BVTYPENAME[BV_OFF] = "Off";
    BVTYPENAME[BV_QUARTER] = "1/4";
    BVTYPENAME[BV_HALF] = "1/2";
    BVTYPENAME[BV_MAX] = "Max";
}

// ---- Reading ------------------------------------------------------------------------------

void report(const std::string& line) {
    ERRORMESSAGE_FORK(line);
}

// A number word: the whole word must be a decimal integer of 32 bits.
bool parse_number(const std::string& word, long long& out) {
    size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
    // A lone sign or an empty word ends here. Ten digits at most keep the sum far inside a long
    // long, at the price of refusing a zero-padded number such as 00000000012.
    if (i >= word.size() || word.size() - i > 10) return false;
    long long v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        v = v * 10 + (word[i] - '0');
    }
    if (word[0] == '-') v = -v;
    // Ten digits can still exceed 32 bits: 4294967296 passes the length test and is refused here.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = v;
    return true;
}

// Reads the numbers a line needs; a missing or malformed number is reported and the
// option keeps its value, so a half-written line never zeroes a setting.
bool read_numbers(std::string& rest, const std::string& keyword, long long* out, int count) {
    // On failure out may be partly filled, so callers touch their settings only after a true
    // result.
    for (int i = 0; i < count; ++i) {
        const std::string word = EXTRACTWORD(rest);
        if (word.empty()) {
            report("Missing value : " + keyword);
            return false;
        }
        if (!parse_number(word, out[i])) {
            report("Bad value : " + keyword + " " + word);
            return false;
        }
    }
    return true;
}

void read_colour(std::string& rest) {
    const std::string name = EXTRACTWORD(rest);
    const T_COLORTABLE* entry = find_colour(name);
    if (!entry) return; // a colour this version does not have: ignored
    long long rgb[3];
    if (!read_numbers(rest, "COLOR " + name, rgb, 3)) return;
    // All three parts are checked before the colour is assigned, so a bad blue value cannot leave
    // a half-changed colour.
    for (long long c : rgb) {
        if (c < 0 || c > 255) {
            report("Bad value : COLOR " + name + " " + std::to_string(c));
            return;
        }
    }
    *entry->COLOR = {static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                     static_cast<uint8_t>(rgb[2])};
}

void read_sdl_colours(std::string& rest) {
    const std::string name = EXTRACTWORD(rest);
    const T_SDLCOLORTABLE* entry = find_sdl_colours(name);
    if (!entry) return;
    // Tested before the text is taken out, so a line without a bracketed value is reported and
    // does not replace the colours.
    if (rest.find('<') == std::string::npos) {
        report("Missing value : SDL_COLORS " + name);
        return;
    }
    const std::string value = RETRIEVEASTRING(rest);
    // Only the length is checked here; the numbers are judged when parse_colour_triples reads the
    // text.
    if (value.size() > static_cast<size_t>(MAXSDLCOLORS_STR)) {
        report("Bad value : SDL_COLORS " + name);
        return;
    }
    *entry->COLORS = value;
}

void read_option(const Option& o, std::string& rest) {
    switch (o.form) {
    case Form::Number16: {
        long long v;
        // The number is cut to 16 bits before the limits apply: 100000 becomes 32767 first, and
        // with DRAWWALLMODE's upper limit then 4.
        if (read_numbers(rest, o.keyword, &v, 1))
            *static_cast<int16_t*>(o.var) = to_int16(clamp_option(o, to_int16(v)));
        break;
    }
    case Form::Byte: {
        long long v;
        // The limits apply before the cast, so NUMPLOTS 300 is stored as 255 and not as the 44
        // that a bare cast would leave.
        if (read_numbers(rest, o.keyword, &v, 1))
            *static_cast<uint8_t*>(o.var) = static_cast<uint8_t>(clamp_option(o, v));
        break;
    }
    case Form::Pair16: {
        long long v[2];
        if (read_numbers(rest, o.keyword, v, 2)) {
            *static_cast<int16_t*>(o.var) = to_int16(clamp_option(o, to_int16(v[0])));
            *static_cast<int16_t*>(o.var2) = to_int16(clamp_option(o, to_int16(v[1])));
        }
        break;
    }
    // Any word starting with the letter will do, in either case. Another word, or none, keeps the
    // current method without a report.
    case Form::Method: {
        const std::string word = upper(EXTRACTWORD(rest));
        if (word.empty()) break;
        if (word[0] == 'M') *static_cast<uint8_t*>(o.var) = MENUBASEDINPUT;
        if (word[0] == 'R') *static_cast<uint8_t*>(o.var) = RLBASEDINPUT;
        break;
    }
    // Compared with the names in force at this moment, which is why the translated names must be
    // loaded before the file. With the built-in ones, "1/2" selects BV_HALF; an unknown name
    // changes nothing.
    case Form::Burst: {
        const std::string word = EXTRACTWORD(rest);
        for (uint8_t i = BV_OFF; i <= BV_MAX; ++i)
            if (equal_nocase(word, BVTYPENAME[i])) *static_cast<uint8_t*>(o.var) = i;
        break;
    }
    case Form::FontFile: {
        const std::string file = EXTRACTWORD(rest);
        if (file.empty()) {
            report(std::string("Missing value : ") + o.keyword);
            break;
        }
        // The face is optional; a malformed one reads as the first face.
        long long face = 0;
        const std::string word = EXTRACTWORD(rest);
        if (!word.empty() && !parse_number(word, face)) face = 0;
        // The size of the entry is left alone; it is set by its default or overridden by the
        // separate font size option.
        FONTSEARCHNAMEDESC& entry = (*static_cast<FontList*>(o.var))[1];
        entry.FONTFILE = file;
        entry.FONTFACE = face < 0 ? 0 : to_int16(face);
        break;
    }
    case Form::Text: {
        // Takes the remaining line and not one word, so a font name with blanks in it, such as
        // DejaVu Sans Mono, stays whole.
        DELETEWHITESPACE(rest);
        *static_cast<std::string*>(o.var) = rest;
        break;
    }
    // The presence of the keyword is the whole message, and anything after it is ignored.
    // NOAUTOSAVE has the default true, so its line stores false in DOAUTOSAVE.
    case Form::Flag:
        *static_cast<bool*>(o.var) = o.def == 0;
        break;
    case Form::Switch:
        *static_cast<bool*>(o.var) = EXTRACTTF(rest);
        break;
    case Form::Colours:
        read_colour(rest);
        break;
    case Form::SdlColours:
        read_sdl_colours(rest);
        break;
    }
}

void read_line(std::string line, int& aliases_stored, bool& aliases_replaced) {
    std::string word = EXTRACTWORD(line);
    // Blank lines are passed over without a report.
    if (word.empty()) return;
    std::string keyword = upper(word);
    bool recognised = false;

    // A command under its plain name switches the aliases off and one under its alias switches
    // them on, so the last such line of the file decides which set of names is in use.
    for (const KEYMAPALIASDESC& alias : KEYMAPALIAS)
        if (!alias.CMDNAME.empty() && equal_nocase(keyword, alias.CMDNAME)) USE_KEYMAPALIAS = false;
    for (const KEYMAPALIASDESC& alias : KEYMAPALIAS) {
        if (!alias.CMDALIAS.empty() && equal_nocase(keyword, alias.CMDALIAS)) {
            USE_KEYMAPALIAS = true;
            recognised = true;
            // From here on the alias is treated as the command it stands for, so the key map loop
            // below finds it.
            keyword = upper(alias.CMDNAME);
            break;
        }
    }
    for (KEYMAPDESC& command : KEYMAP) {
        if (!equal_nocase(command.CMDNAME, keyword)) continue;
        recognised = true;
        const uint8_t key = KEYMAPDECODE(EXTRACTWORD(line));
        // A key that cannot be decoded leaves the command on its present key.
        if (key != KBD_ERROR) command.KCODE = key;
    }
    // The counter covers only pairs that were really added, and ends the reading of aliases at the
    // cap. It lives in read_config, because it has to last over all lines of one file.
    if (keyword == "KCODEALIAS" && aliases_stored < MAX_ALIASES_FROM_FILE) {
        recognised = true;
        // The file's aliases replace the built-in ones, but only a file that has some: a
        // hand-written file without them would otherwise leave the arrow keys dead.
        if (!aliases_replaced) {
            clear_kcode_aliases();
            aliases_replaced = true;
        }
        // The line alone is how the file says that the list is empty.
        if (line.find_first_not_of(" \t") == std::string::npos) return;
        const uint8_t from = KEYMAPDECODE(EXTRACTWORD(line));
        // The second word is decoded only when the first was a valid key, and a pair with either
        // half unreadable is dropped.
        if (from != KBD_ERROR) {
            const uint8_t to = KEYMAPDECODE(EXTRACTWORD(line));
            if (to != KBD_ERROR && add_kcode_alias(from, to)) ++aliases_stored;
        }
    }
    for (const Option& o : OPTIONS) {
        // An exact comparison is enough, since the keyword is already in upper case; the table's
        // keywords have to be written that way.
        if (keyword == o.keyword) {
            read_option(o, line);
            return;
        }
    }
    // Comments end up here, including the "#KEYWORD" lines that the writer makes for flags at
    // their default. Key commands were handled above and only need to be kept from being reported
    // as unknown.
    if (keyword[0] == '#' || keyword == "%" || recognised) return;
    report("Unknown option : " + keyword);
}

// ---- Writing ------------------------------------------------------------------------------

void add_line(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

void ADDTRUEFALSE(std::string& out, const std::string& keyword, bool value) {
    add_line(out, keyword + (value ? " TRUE" : " FALSE"));
}

// A false value is still written, as a comment, so that the player can see the keyword and enable
// it by removing the "#".
void ADDBOOLEAN(std::string& out, const std::string& keyword, bool value) {
    add_line(out, value ? keyword : "#" + keyword);
}

std::string name_or_first(const std::string* names, int first, int last, int index) {
    // An index outside the range falls back to the first name, which keeps a stray byte in a burst
    // setting from reading past the array.
    return names[(index >= first && index <= last) ? index : first];
}

// The counterpart of read_option: a change to how one form is written needs the matching change
// there, or saved settings are lost at the next start.
void write_option(std::string& out, const Option& o) {
    const std::string kw = o.keyword;
    switch (o.form) {
    case Form::Number16:
        add_line(out, kw + " " + std::to_string(*static_cast<int16_t*>(o.var)));
        break;
    case Form::Byte:
        add_line(out, kw + " " + std::to_string(*static_cast<uint8_t*>(o.var)));
        break;
    case Form::Pair16:
        add_line(out, kw + " " + std::to_string(*static_cast<int16_t*>(o.var)) + " " +
                          std::to_string(*static_cast<int16_t*>(o.var2)));
        break;
    case Form::Method: {
        const uint8_t v = *static_cast<uint8_t*>(o.var);
        // Any value other than RLBASEDINPUT is written as Menu.
        add_line(out, kw + " " + CONTROLTYPENAME[v == RLBASEDINPUT ? 1 : 0]);
        break;
    }
    case Form::Burst:
        add_line(out, kw + " " +
                          name_or_first(BVTYPENAME, BV_OFF, BV_MAX, *static_cast<uint8_t*>(o.var)));
        break;
    case Form::FontFile: {
        const FONTSEARCHNAMEDESC* entry = &(*static_cast<const FontList*>(o.var))[1];
        // Without a file the line is written as a comment: a blank name could not be
        // read back, and the face alone means nothing.
        if (entry->FONTFILE.empty())
            add_line(out, "#" + kw);
        else
            add_line(out, kw + " " + entry->FONTFILE + " " + std::to_string(entry->FONTFACE));
        break;
    }
    case Form::Text:
        add_line(out, kw + " " + *static_cast<std::string*>(o.var));
        break;
    case Form::Flag:
        // The keyword is active when the variable differs from its default. DOAUTOSAVE false
        // against the default true gives "NOAUTOSAVE"; true gives "#NOAUTOSAVE".
        ADDBOOLEAN(out, kw, *static_cast<bool*>(o.var) != (o.def != 0));
        break;
    case Form::Switch:
        ADDTRUEFALSE(out, kw, *static_cast<bool*>(o.var));
        break;
    case Form::Colours:
        for (const T_COLORTABLE& c : COLORTABLE)
            add_line(out, kw + " " + c.NAME + " " + std::to_string(c.COLOR->r) + " " +
                              std::to_string(c.COLOR->g) + " " + std::to_string(c.COLOR->b));
        break;
    case Form::SdlColours:
        // The brackets are required, because read_sdl_colours reports a line without '<' and
        // ignores its value.
        for (const T_SDLCOLORTABLE& c : SDLCOLORTABLE)
            add_line(out, kw + " " + c.NAME + " <" + *c.COLORS + ">");
        break;
    }
}

// The name a command is written under: its screen-relative alias when aliases are in use.
std::string command_name_for_file(const std::string& name) {
    // Writing the alias also preserves the mode itself: reading such a line back sets
    // USE_KEYMAPALIAS again. A command without an alias keeps its plain name.
    if (USE_KEYMAPALIAS)
        for (const KEYMAPALIASDESC& alias : KEYMAPALIAS)
            if (!alias.CMDNAME.empty() && equal_nocase(alias.CMDNAME, name)) return alias.CMDALIAS;
    return name;
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The options hold their defaults from the first moment, so that modules and tests that
// never run the configuration module still see them.
const bool g_options_ready = (reset_options(), true);

} // namespace

bool read_config(std::FILE* file) {
    int aliases_stored = 0;
    bool aliases_replaced = false;
    std::string line;
    while (read_text_line(file, line, MAX_LINE))
        read_line(line, aliases_stored, aliases_replaced);
    // The lines just read may have changed CHEAT_DISPLAY, so the working copy is taken again.
    CHEAT_DISPLAY_SW = CHEAT_DISPLAY;
    // The loop also ends on a read error, and only ferror tells that from the end of the file.
    // Settings from lines read before the error stay applied. Closing the file is left to the
    // caller.
    return std::ferror(file) == 0;
}

bool load_config_file(const std::string& path) {
    // A file that does not exist counts as success: the defaults stay and a later save may create
    // it. Treating it as a failure would block saving for the whole session.
    if (!path_exists(path)) return true;
    std::FILE* file = open_text_file(path);
    const bool ok = file && read_config(file);
    // A file that opened is closed on the failure path too, before the message is shown.
    if (file) std::fclose(file);
    if (!ok) ERRORMESSAGE("The configuration file " + path + " cannot be read.");
    return ok;
}

std::string config_file_text() {
    std::string out;
    for (const char* line :
         {"#", "# ATTENTION:", "#   Only edit the config file if Zonderak is not running.",
          "#   Configuration overwritten at game exit.", "#"})
        add_line(out, line);
    for (const KEYMAPDESC& command : KEYMAP)
        add_line(out,
                 command_name_for_file(command.CMDNAME) + " " + KEYMAPENCODE("#", command.KCODE));
    for (const KCodeAliasPair& pair : KCODEALIAS) {
        // The entry KCODEALIAS_END marks the end of the pairs in use; what follows it must not be
        // written.
        if (pair.KCODE_FROM == KCODEALIAS_END) break;
        add_line(out, "KCodeAlias " + KEYMAPENCODE("#", pair.KCODE_FROM) + " " +
                          KEYMAPENCODE("#", pair.KCODE_TO));
    }
    // A file without alias lines keeps the built-in ones, so an empty list is written as
    // a line of its own that reads back as empty.
    if (kcode_alias_count() == 0) add_line(out, "KCodeAlias");
    for (const Option& o : OPTIONS)
        write_option(out, o);
    return out;
}

bool save_config_file(const std::string& path) {
    return safe_write_file(path, config_file_text());
}

void LOADCONFIG() {
    // Set afresh by each load, so a later successful load allows saving again.
    g_read_failed = !load_config_file(CONFIG_FILE);
}

bool SAVECONFIG() {
    // After a failed read the current settings are defaults, not the player's: keep the file.
    // Without a configuration folder (a test or tool that never chose one) there is no file.
    if (g_read_failed || CONFIG_FILE.empty()) return true;
    return save_config_file(CONFIG_FILE);
}

bool save_config_before_exit() {
    // Set before the outcome is known: even if this save fails, config_fini does not try a second
    // time. Settings changed after this call are not saved at exit.
    g_saved_before_exit = true;
    return SAVECONFIG();
}

namespace {

// A number from the settings table; the current value when the entry is not a number.
int16_t setting_number(const std::string& label, int16_t current) {
    const std::string text = I18N_SETTINGS(label, std::to_string(current));
    long long v;
    // Numbers beyond 16 bits are saturated, not refused; only text that is not a number is
    // reported and leaves the current value.
    if (!text.empty() && parse_number(text, v)) return to_int16(v);
    ERRORMESSAGE_FORK("I18N_Settings: \"" + label + "\" is not a number.");
    return current;
}

void language_font_default(FONTSEARCHNAMEDESC& entry, const std::string& which) {
    entry.FONTFILE = I18N_SETTINGS("Default_FontFile" + which, entry.FONTFILE);
    entry.FONTFACE = setting_number("Default_FontFace" + which, entry.FONTFACE);
    entry.FONTSIZE = setting_number("Default_FontSize" + which, entry.FONTSIZE);
}

} // namespace

void LOAD_I18N_DEFAULT() {
    // BVTYPENAME[0] is not a burst value and is left as it is.
    for (int i = BV_OFF; i <= BV_MAX; ++i)
        BVTYPENAME[i] = I18N_MSGSTRING("ui4zk", "BVTypeName" + std::to_string(i));
    PROHIBITATIONHEAD = I18N_SETTINGS("ProhibitationHead", PROHIBITATIONHEAD);
    PROHIBITATIONTRAIL = I18N_SETTINGS("ProhibitationTrail", PROHIBITATIONTRAIL);
    // The language fills entry 2 of each list and leaves entry 1 to the player, whose font is
    // therefore tried first.
    language_font_default(FONTSEARCHNAME_BIG[2], "Big");
    language_font_default(FONTSEARCHNAME_SMALL[2], "Small");
    MSWINGUI_FONTNAME = I18N_SETTINGS("MSWIN_Default_FontNameOther", MSWINGUI_FONTNAME);
    MSWINGUI_FONTWEIGHT = setting_number("MSWIN_Default_FontWeightOther", MSWINGUI_FONTWEIGHT);
    MSWINGUI_FONTSIZE = setting_number("MSWIN_Default_FontSizeOther", MSWINGUI_FONTSIZE);
}

// The order matters: the key map defaults come first because the file changes single bindings, and
// the language defaults precede the file because it is read with the translated burst names and
// may override the font settings.
void config_init() {
    reset_keymap_defaults();
    SCREENSIZE_WIDTH = SCREENSIZE_HEIGHT = 0;
    CUI_SCREENSIZE_WIDTH = CUI_SCREENSIZE_HEIGHT = 0;
    load_keymap_help_tables();
    LOAD_I18N_DEFAULT();
    LOADCONFIG();
}

void config_fini() {
    if (!g_saved_before_exit) SAVECONFIG();
    // Cleared so that a later config_init and config_fini in the same process save again.
    g_saved_before_exit = false;
    free_keymap_help_tables();
}

void reset_config_defaults() {
    // Needed besides reset_options, which skips the colours and the font lists. The record of a
    // failed read is not cleared by this function, so saving stays blocked after one.
    reset_display_defaults();
    reset_keymap_defaults();
    reset_options();
}

} // namespace zk
