// Display settings the configuration file can change and the front ends read: the
// screen colours, the sprite colour sets, the font candidates and the line-breaking sets.
#pragma once

#include "core/gears.h"
#include "core/onebased.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct RGBColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const RGBColour&, const RGBColour&) = default;
};

// ---- Screen colours ----------------------------------------------------------------------
extern RGBColour STDBLACK, STDWHITE, MENUITEM, MENUSELECT, PLAYERBLUE, ALLYPURPLE, ENEMYRED,
    NEUTRALGREY, DARKGREY, INFOGREEN, INFOHILIGHT, TEXTBOXGREY, NEUTRALBROWN, BORDERBLUE,
    BRIGHTYELLOW, STATUSPERFECT, STATUSOK, STATUSFAIR, STATUSBAD, STATUSCRITICAL, STATUSKO;

struct T_COLORTABLE {
    const char* NAME;
    RGBColour* COLOR;
};
constexpr int COLORTABLE_NUM = 21;
extern const T_COLORTABLE COLORTABLE[COLORTABLE_NUM];
// The table entry of that name (case ignored), or nullptr.
const T_COLORTABLE* find_colour(const std::string& name);

// ---- Sprite colour sets: red, green, blue triples as text ----------------------------------
constexpr int MAXSDLCOLORS_STR = 64;
extern std::string SDL_COLORS_TEAMCOLOR_CHARACTER_DEFPLAYERTEAM,
    SDL_COLORS_TEAMCOLOR_CHARACTER_ENEMIES, SDL_COLORS_TEAMCOLOR_CHARACTER_ALLIES,
    SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS, SDL_COLORS_TEAMCOLOR_MECHA_DEFPLAYERTEAM,
    SDL_COLORS_TEAMCOLOR_MECHA_ENEMIES, SDL_COLORS_TEAMCOLOR_MECHA_ALLIES,
    SDL_COLORS_TEAMCOLOR_MECHA_OTHERS, SDL_COLORS_ROBOTCREATE, SDL_COLORS_CHARACTERCREATE;

struct T_SDLCOLORTABLE {
    const char* NAME;
    std::string* COLORS;
};
constexpr int SDLCOLORTABLE_NUM = 10;
extern const T_SDLCOLORTABLE SDLCOLORTABLE[SDLCOLORTABLE_NUM];
const T_SDLCOLORTABLE* find_sdl_colours(const std::string& name);
// The triples of a colour-set text; reading stops at the first incomplete triple or at
// a number outside 0..255.
std::vector<RGBColour> parse_colour_triples(const std::string& text);

// The colour list: a header line, then one colour a line: six set flags ('+' where the
// colour belongs to the set: clothing, skin, hair, mecha primary, mecha secondary,
// detailing), a blank, its name and <red green blue>.
inline constexpr const char* COLOUR_LIST_FILE = "GameData/sdl_colors.txt";
// A random colour of the set (1..6) from the list's lines, "100 100 100" when the set has
// none. The pick is cosmetic: it never draws from the gameplay source.
std::string random_colour_of_set(SATT* list, int colour_set);

// ---- Fonts ---------------------------------------------------------------------------------
constexpr int MAXFONTSEARCHDIRNUM = 6;
constexpr int MAXFONTSEARCHNAMENUM = 6;
struct FONTSEARCHNAMEDESC {
    std::string FONTFILE;
    int16_t FONTFACE = 0;
    int16_t FONTSIZE = 0;
};
// Folders tried in order; each non-empty one ends in "/" (an empty one is the working folder).
extern OneBasedTable<std::string, MAXFONTSEARCHDIRNUM> FONTSEARCHDIR;
// Entry 1: the player's choice; entry 2: the language default; the rest built in.
extern OneBasedTable<FONTSEARCHNAMEDESC, MAXFONTSEARCHNAMENUM> FONTSEARCHNAME_BIG;
extern OneBasedTable<FONTSEARCHNAMEDESC, MAXFONTSEARCHNAMENUM> FONTSEARCHNAME_SMALL;
// When not 0 these replace the entries' own sizes.
extern int16_t FONTSIZE_BIG;
extern int16_t FONTSIZE_SMALL;

struct FontCandidate {
    std::string path;
    int16_t face = 0;
    int16_t size = 0;
};
// Every existing font file of the list, in trial order (entries before folders), with
// the size that applies.
std::vector<FontCandidate> font_candidates(bool big);

// Characters that may not begin (HEAD) or end (TRAIL) a wrapped line.
extern std::string PROHIBITATIONHEAD;
extern std::string PROHIBITATIONTRAIL;

// Restores the built-in colours, colour sets, fonts and line-breaking sets.
void reset_display_defaults();

} // namespace zk
