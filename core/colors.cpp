/*
 * Holds the display settings as plain globals, gives them their built-in values, and turns them
 * into what a front end can use: font files that exist, colour triples and a random sprite colour.
 * Two name tables point at the colour globals, so a caller that finds an entry by name writes
 * straight through to the variable that is drawn with. The defaults are set once during static
 * initialisation and can be restored later with the same function. Font settings are only combined
 * when candidates are asked for, so a changed folder, name or size counts from the next call.
 */
#include "core/colors.h"

#include "core/ascii.h"
#include "core/random.h"

#include <sys/stat.h>

namespace zk {

RGBColour STDBLACK, STDWHITE, MENUITEM, MENUSELECT, PLAYERBLUE, ALLYPURPLE, ENEMYRED, NEUTRALGREY,
    DARKGREY, INFOGREEN, INFOHILIGHT, TEXTBOXGREY, NEUTRALBROWN, BORDERBLUE, BRIGHTYELLOW,
    STATUSPERFECT, STATUSOK, STATUSFAIR, STATUSBAD, STATUSCRITICAL, STATUSKO;

// Keep COLORTABLE_NUM equal to the number of rows: a smaller value does not compile, a larger one
// leaves rows of null pointers that find_colour would read. The configuration file lists its COLOR
// lines in this order and under these names.
const T_COLORTABLE COLORTABLE[COLORTABLE_NUM] = {
    {"StdBlack", &STDBLACK},         {"StdWhite", &STDWHITE},
    {"MenuItem", &MENUITEM},         {"MenuSelect", &MENUSELECT},
    {"PlayerBlue", &PLAYERBLUE},     {"AllyPurple", &ALLYPURPLE},
    {"EnemyRed", &ENEMYRED},         {"NeutralGrey", &NEUTRALGREY},
    {"DarkGrey", &DARKGREY},         {"InfoGreen", &INFOGREEN},
    {"InfoHiLight", &INFOHILIGHT},   {"TextboxGrey", &TEXTBOXGREY},
    {"NeutralBrown", &NEUTRALBROWN}, {"BorderBlue", &BORDERBLUE},
    {"BrightYellow", &BRIGHTYELLOW}, {"StatusPerfect", &STATUSPERFECT},
    {"StatusOK", &STATUSOK},         {"StatusFair", &STATUSFAIR},
    {"StatusBad", &STATUSBAD},       {"StatusCritical", &STATUSCRITICAL},
    {"StatusKO", &STATUSKO},
};

std::string SDL_COLORS_TEAMCOLOR_CHARACTER_DEFPLAYERTEAM, SDL_COLORS_TEAMCOLOR_CHARACTER_ENEMIES,
    SDL_COLORS_TEAMCOLOR_CHARACTER_ALLIES, SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS,
    SDL_COLORS_TEAMCOLOR_MECHA_DEFPLAYERTEAM, SDL_COLORS_TEAMCOLOR_MECHA_ENEMIES,
    SDL_COLORS_TEAMCOLOR_MECHA_ALLIES, SDL_COLORS_TEAMCOLOR_MECHA_OTHERS, SDL_COLORS_ROBOTCREATE,
    SDL_COLORS_CHARACTERCREATE;

// The same rule holds here for SDLCOLORTABLE_NUM, and the names are again the ones used in the
// configuration file.
const T_SDLCOLORTABLE SDLCOLORTABLE[SDLCOLORTABLE_NUM] = {
    {"TeamColor_Character_DefPlayerTeam", &SDL_COLORS_TEAMCOLOR_CHARACTER_DEFPLAYERTEAM},
    {"TeamColor_Character_Enemies", &SDL_COLORS_TEAMCOLOR_CHARACTER_ENEMIES},
    {"TeamColor_Character_Allies", &SDL_COLORS_TEAMCOLOR_CHARACTER_ALLIES},
    {"TeamColor_Character_Others", &SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS},
    {"TeamColor_Mecha_DefPlayerTeam", &SDL_COLORS_TEAMCOLOR_MECHA_DEFPLAYERTEAM},
    {"TeamColor_Mecha_Enemies", &SDL_COLORS_TEAMCOLOR_MECHA_ENEMIES},
    {"TeamColor_Mecha_Allies", &SDL_COLORS_TEAMCOLOR_MECHA_ALLIES},
    {"TeamColor_Mecha_Others", &SDL_COLORS_TEAMCOLOR_MECHA_OTHERS},
    {"RobotCreate", &SDL_COLORS_ROBOTCREATE},
    {"CharacterCreate", &SDL_COLORS_CHARACTERCREATE},
};

// These objects must stay defined above g_display_ready: within one source file initialisation
// runs from top to bottom, and the defaults have to be assigned to strings that are already
// constructed.
OneBasedTable<std::string, MAXFONTSEARCHDIRNUM> FONTSEARCHDIR;
OneBasedTable<FONTSEARCHNAMEDESC, MAXFONTSEARCHNAMENUM> FONTSEARCHNAME_BIG;
OneBasedTable<FONTSEARCHNAMEDESC, MAXFONTSEARCHNAMENUM> FONTSEARCHNAME_SMALL;
int16_t FONTSIZE_BIG = 0;
int16_t FONTSIZE_SMALL = 0;
std::string PROHIBITATIONHEAD;
std::string PROHIBITATIONTRAIL;

namespace {

bool is_regular_file(const std::string& path) {
    // stat follows symbolic links, so a link to a font file counts, while a folder or a dangling
    // link does not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

const T_COLORTABLE* find_colour(const std::string& name) {
    for (const T_COLORTABLE& entry : COLORTABLE)
        if (equal_nocase(name, entry.NAME)) return &entry;
    return nullptr;
}

const T_SDLCOLORTABLE* find_sdl_colours(const std::string& name) {
    for (const T_SDLCOLORTABLE& entry : SDLCOLORTABLE)
        if (equal_nocase(name, entry.NAME)) return &entry;
    return nullptr;
}

// Numbers gather in parts and move to the result only in threes, so "66 121 179 210" gives one
// triple and the lone 210 is dropped. Triples finished before a bad number are kept.
std::vector<RGBColour> parse_colour_triples(const std::string& text) {
    std::vector<RGBColour> out;
    int parts[3];
    int n = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        int v = 0;
        size_t digits = 0;
        // Four digits are enough to see that a number is too large and keep v from overflowing.
        // "1000" is read whole and fails the 255 test; in "00012" the fifth digit is left over and
        // fails the blank test below.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            v = v * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || v > 255 || (i < text.size() && text[i] != ' ' && text[i] != '\t')) break;
        parts[n++] = v;
        if (n == 3) {
            out.push_back({static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                           static_cast<uint8_t>(parts[2])});
            n = 0;
        }
    }
    return out;
}

// An entry can yield several candidates, one for each folder that holds the file, and repeated
// paths are not removed. The result is empty when nothing is found, so the caller needs a
// fallback.
std::vector<FontCandidate> font_candidates(bool big) {
    const auto& names = big ? FONTSEARCHNAME_BIG : FONTSEARCHNAME_SMALL;
    const int16_t override_size = big ? FONTSIZE_BIG : FONTSIZE_SMALL;
    std::vector<FontCandidate> out;
    for (const FONTSEARCHNAMEDESC& entry : names) {
        if (entry.FONTFILE.empty()) continue;
        // One override size replaces the sizes of the whole list; with 0 each entry keeps its own.
        const int16_t size = override_size != 0 ? override_size : entry.FONTSIZE;
        // An absolute path is tried once, as it stands, and never joined to a folder.
        if (entry.FONTFILE[0] == '/') {
            if (is_regular_file(entry.FONTFILE))
                out.push_back({entry.FONTFILE, entry.FONTFACE, size});
            continue;
        }
        for (const std::string& dir : FONTSEARCHDIR) {
            // Folder and file name are joined without a separator, which is why a non-empty folder
            // must end in a slash.
            const std::string path = dir + entry.FONTFILE;
            if (is_regular_file(path)) out.push_back({path, entry.FONTFACE, size});
        }
    }
    return out;
}

void reset_display_defaults() {
    STDBLACK = {0, 0, 0};
    STDWHITE = {255, 255, 255};
    MENUITEM = {90, 156, 179};
    MENUSELECT = {128, 255, 230};
    PLAYERBLUE = {0, 141, 211};
    ALLYPURPLE = {236, 0, 211};
    ENEMYRED = {230, 0, 0};
    NEUTRALGREY = {150, 150, 150};
    DARKGREY = {100, 100, 100};
    INFOGREEN = {50, 200, 0};
    INFOHILIGHT = {100, 250, 0};
    TEXTBOXGREY = {130, 120, 125};
    NEUTRALBROWN = {240, 201, 20};
    BORDERBLUE = {0, 101, 151};
    BRIGHTYELLOW = {255, 201, 0};
    STATUSPERFECT = {0, 255, 65};
    STATUSOK = {30, 190, 10};
    STATUSFAIR = {220, 190, 0};
    STATUSBAD = {220, 50, 0};
    STATUSCRITICAL = {150, 0, 0};
    STATUSKO = {75, 75, 75};

    // Kept as text in the form parse_colour_triples reads; the padding blanks are skipped there.
    // The character team sets hold one triple, the other sets three.
    SDL_COLORS_TEAMCOLOR_CHARACTER_DEFPLAYERTEAM = " 66 121 179";
    SDL_COLORS_TEAMCOLOR_CHARACTER_ENEMIES = "180  10 120";
    SDL_COLORS_TEAMCOLOR_CHARACTER_ALLIES = " 66 121 119";
    SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS = "175 175 171";
    SDL_COLORS_TEAMCOLOR_MECHA_DEFPLAYERTEAM = " 66 121 179 210 215  80 205  25   0";
    SDL_COLORS_TEAMCOLOR_MECHA_ENEMIES = "180  10 120 125 125 125 170 205  75";
    SDL_COLORS_TEAMCOLOR_MECHA_ALLIES = " 66 121 119 190 190 190   0 205   0";
    SDL_COLORS_TEAMCOLOR_MECHA_OTHERS = "175 175 171 100 100 120   0 200 200";
    SDL_COLORS_ROBOTCREATE = " 80  80  85 170 155 230   6  42 120";
    SDL_COLORS_CHARACTERCREATE = " 49  91 161 252 212 195 150 112  89";

    // The working folder and the game's image folder first, then the system's fonts.
    FONTSEARCHDIR[1] = "";
    FONTSEARCHDIR[2] = "Image/";
    FONTSEARCHDIR[3] = "";
    FONTSEARCHDIR[4] = "/usr/share/fonts/truetype/dejavu/";
    FONTSEARCHDIR[5] = "/usr/share/fonts/truetype/";
    FONTSEARCHDIR[6] = "/usr/share/fonts/";

    // Entries 3 to 6 are the DejaVu faces that every system with fonts-dejavu-core has;
    // the small font prefers the monospaced faces so that columns line up.
    FONTSEARCHNAME_BIG[1] = {"", 0, 15};
    FONTSEARCHNAME_BIG[2] = {"", 0, 14};
    FONTSEARCHNAME_BIG[3] = {"DejaVuSans-Bold.ttf", 0, 14};
    FONTSEARCHNAME_BIG[4] = {"DejaVuSans.ttf", 0, 14};
    FONTSEARCHNAME_BIG[5] = {"DejaVuSerif-Bold.ttf", 0, 14};
    FONTSEARCHNAME_BIG[6] = {"DejaVuSansMono-Bold.ttf", 0, 14};
    FONTSEARCHNAME_SMALL[1] = {"", 0, 13};
    FONTSEARCHNAME_SMALL[2] = {"", 0, 11};
    FONTSEARCHNAME_SMALL[3] = {"DejaVuSansMono-Bold.ttf", 0, 11};
    FONTSEARCHNAME_SMALL[4] = {"DejaVuSansMono.ttf", 0, 11};
    FONTSEARCHNAME_SMALL[5] = {"DejaVuSans.ttf", 0, 11};
    FONTSEARCHNAME_SMALL[6] = {"DejaVuSerif.ttf", 0, 11};
    FONTSIZE_BIG = 0;
    FONTSIZE_SMALL = 0;

    PROHIBITATIONHEAD = "!),.>?]}";
    PROHIBITATIONTRAIL = "(<[{";
}

namespace {
// The comma expression runs the reset during static initialisation, so the settings are usable
// without any set-up call.
const bool g_display_ready = (reset_display_defaults(), true);
} // namespace

// Set n is flag n - 1 of the line: set 3 looks for '+' at index 2. Lines of six characters or
// fewer and set numbers below 1 are passed over, and a null list gives the fallback grey.
std::string random_colour_of_set(SATT* list, int colour_set) {
    std::vector<std::string> candidates;
    for (SATT* l = list; l; l = l->NEXT) {
        const std::string& line = l->INFO;
        if (line.size() > 6 && colour_set >= 1 && size_t(colour_set) <= line.size() &&
            line[colour_set - 1] == '+')
            candidates.push_back(RETRIEVEASTRING(line));
    }
    if (candidates.empty()) return "100 100 100";
    // The count is at least 1 here, because the empty case has already returned.
    return candidates[cosmetic_random(static_cast<int>(candidates.size()))];
}

} // namespace zk
