// The design-file reader: a forest of gears described line by line, with command
// words, attribute lines and the macros of GameData/zkpmacro.txt.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

constexpr int MAXLINELENGTH = 255;
constexpr int WARNINGLINELENGTH = 232;
// Bytes of one physical line that reach the parser at all; the rest is skipped.
constexpr int MAXREADLENGTH = 1023;
// Deeper nesting is refused (the gear goes beside the cursor instead), so that a
// hostile file cannot build a tree that the recursive tree routines cannot walk.
constexpr int MAXDESIGNDEPTH = 64;

constexpr int SLOT_NEXT = 0;
constexpr int SLOT_SUB = 1;
constexpr int SLOT_INV = 2;

// The kind rules the reader needs live above this layer; they are installed at
// start-up (rules/design_rules.h). An empty hook falls back to a neutral answer.
struct DesignRules {
    std::function<void(GEAR*)> INITGEAR;
    std::function<void(GEAR*)> CHECKGEARRANGE;
    std::function<int(const std::string&)> LOOKUPMODULECODE;
    std::function<int(GEAR*)> MASTERSIZE;
    std::function<std::string(GEAR*)> GEARNAME;
    std::function<void(const std::string&)> SET_CHECK_DUPLICATENAMES;
    std::function<std::string(int)> GENDERNAME;       // 0..3
    std::function<std::string(int, bool)> PTRAITNAME; // trait 1..7, positive pole?
    std::function<GEAR*(GEAR*, const std::string&)> SEEKGEARBYNAME;
    std::function<GEAR*(GEAR*, const std::string&)> SEEKGEARBYDESIG;
    std::function<int64_t(GEAR*)> GEARVALUE;
    std::function<GEAR*(GEAR*, GEAR*)> EQUIPGEAR;
    std::function<void(GEAR*)> EXPANDCHARACTER;
    std::function<void(GEAR*)> RESIZECHARACTER;
    std::function<void(GEAR*, int, int)> ADDREPUTATION;
    std::function<std::string()> RANDOMNAME;
    std::function<std::string(const std::string&)> ability_message; // "EXPAND_RightHand"
    std::function<void(const std::string&)> DIALOGMSG;              // the player's message console
};

void install_design_rules(DesignRules rules);
const DesignRules& design_rules();

// Neutral forms of the hooks, used by the reader and the loaders.
// Master gears (mecha, characters, props), shared with the kind rules above.
bool ISMASTERGEAR(const GEAR* PART);
// The gear itself when it is a master, else its nearest master ancestor; nil if none.
GEAR* FINDMASTER(GEAR* PART);
void rules_initgear(GEAR* gear);
std::string rules_gearname(GEAR* gear);
int rules_mastersize(GEAR* gear);

// The macro table, loaded once at start-up and read-only afterwards.
extern SATT* PARSER_MACROS;
// Loads (replacing) the macro table from a text-list file; false when it is missing.
bool load_parser_macros(const std::string& filename);
void dispose_parser_macros();
// The definition of a macro word (case ignored), empty when it is unknown.
std::string macro_definition(const std::string& word);

// What a read found wrong with a design file, by line number (0: nothing of the kind).
struct DesignReadReport {
    // The file ended inside a gear: a SUB or INV list left open, or one about to open.
    int cut_short_at = 0;
    // The first line the reader could not take: a word that is neither a command nor a
    // macro, a control character, or an attribute whose value is never closed by ">".
    int unreadable_at = 0;
    bool damaged() const { return cut_short_at != 0 || unreadable_at != 0; }
};

// Reads an open design file; the caller opens and closes it. FILENAME is used in
// messages. Nil for a file without gears. The report, when asked for, says whether the
// file is damaged; the gears read are returned all the same.
GEAR* READGEAR(std::FILE* F, const std::string& FILENAME);
GEAR* READGEAR(std::FILE* F, const std::string& FILENAME, DesignReadReport& report);
// The same over text in memory (tests, the fuzzer, generated designs).
GEAR* read_gear_text(std::string_view text, const std::string& FILENAME);
GEAR* read_gear_text(std::string_view text, const std::string& FILENAME, DesignReadReport& report);

// The end-of-file check: clamps every gear and removes broken mecha.
void CHECKVALIDITY(GEAR*& IT);
void COMPONENTSCAN(GEAR* IT);
void METRICSCAN(GEAR*& IT);
void CHECKMECHAMETRICS(GEAR* MEK);

} // namespace zk
