// Feeds arbitrary bytes to the script interpreter in a small living world: an adventure
// with two towns, a faction, a plot with a character element and its persona, a story, a
// board with the player and two characters, and now and then an open conversation. The
// first line is run as a script; lines beginning "M " and "V " become command and value
// macros, lines beginning "T " are queued as triggers, every other line a string
// attribute of the script's gear (labels, messages, conditions). Every run must end,
// free cleanly and leave the interpreter's counters at rest. Run from the data folder,
// so the plot library and the designs are there to be loaded.
#include "core/buildinfo.h"
#include "core/gears.h"
#include "core/gears_base.h"
#include "frontend/menus.h"
#include "game/main_program.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "story/interpreter.h"
#include "story/storydefs.h"
#include "world/attackreport.h"
#include "world/board.h"
#include "world/teams.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

zk::GEAR* add(zk::GEAR*& list, zk::GEAR* parent, int16_t g, int16_t s) {
    zk::GEAR* p = zk::ADDGEAR(list, parent);
    p->G = g;
    p->S = s;
    zk::INITGEAR(p);
    return p;
}

zk::GEAR* person(zk::GEAR*& list, zk::GEAR* parent, int team, int cid, const char* name) {
    zk::GEAR* c = add(list, parent, zk::GG_CHARACTER, 0);
    zk::SETSATT(c->SA, std::string("NAME <") + name + ">");
    for (int s = 1; s <= 8; ++s)
        c->STAT[s] = 10;
    zk::SETNATT(c, zk::NAG_LOCATION, zk::NAS_TEAM, team);
    zk::SETNATT(c, zk::NAG_LOCATION, zk::NAS_X, 5 + cid);
    zk::SETNATT(c, zk::NAG_LOCATION, zk::NAS_Y, 5);
    if (cid) zk::SETNATT(c, zk::NAG_PERSONAL, zk::NAS_CID, cid);
    return c;
}

// The shipped macros, restored before every run (the input adds its own).
std::vector<std::string> g_script_macros, g_value_macros;

std::vector<std::string> lines_of(zk::SATT* list) {
    std::vector<std::string> out;
    for (zk::SATT* s = list; s; s = s->NEXT)
        out.push_back(s->INFO);
    return out;
}

void restore(zk::SATT*& list, const std::vector<std::string>& lines) {
    zk::DISPOSESATT(list);
    for (const auto& l : lines)
        zk::STORESATT(list, l);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zk::DEBUG_MEMORYLEAK = false; // the trace would drown the fuzzer's own output
    char folder[] = "/tmp/zk_fuzz_script_XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    std::filesystem::create_directory(std::filesystem::path(folder) / zk::SAVE_GAME_DIRNAME);
    zk::BuildInfo info;
    info.program = "fuzz";
    info.screen = zk::Screen::Console;
    char* argv[] = {const_cast<char*>(info.program), folder, nullptr};
    zk::start_program(info, 2, argv);
    g_script_macros = lines_of(zk::SCRIPT_MACROS);
    g_value_macros = lines_of(zk::VALUE_MACROS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zk;
    restore(SCRIPT_MACROS, g_script_macros);
    restore(VALUE_MACROS, g_value_macros);
    const std::string input(reinterpret_cast<const char*>(data), size);
    GAMEBOARD* gb = NEWMAP();
    GEAR* adv = NEWGEAR(nullptr);
    adv->G = GG_ADVENTURE;
    SETNATT(adv, NAG_PERSONAL, NAS_FACTIONID, 1);
    GEAR* scene = add(adv->SUBCOM, adv, GG_SCENE, 1);
    SETSATT(scene->SA, "TYPE <Town>");
    add(scene->SUBCOM, scene, GG_TEAM, 1);
    add(scene->SUBCOM, scene, GG_TEAM, 2);
    GEAR* other = add(adv->SUBCOM, adv, GG_SCENE, 2);
    SETSATT(other->SA, "TYPE <Town>");
    person(other->INVCOM, other, 0, 7, "Far Friend");
    GEAR* faction = add(adv->INVCOM, adv, GG_FACTION, 2);
    SETSATT(faction->SA, "TYPE <MILITARY>");
    GEAR* plot = add(adv->INVCOM, adv, GG_PLOT, 0);
    SETSATT(plot->SA, "ELEMENT1 <C>");
    plot->STAT[1] = 6;
    GEAR* persona = add(plot->SUBCOM, plot, GG_PERSONA, 1);
    GEAR* story = add(adv->INVCOM, adv, GG_STORY, 0);
    add(story->INVCOM, story, GG_PLOT, 0);
    gb->SCENE = scene;
    GEAR* pc = person(gb->MEKS, nullptr, NAV_DEFPLAYERTEAM, 0, "Hero");
    person(gb->MEKS, nullptr, 2, 5, "Stranger");
    GEAR* npc = person(gb->MEKS, nullptr, 0, 6, "Element");
    GEAR* source = add(scene->INVCOM, scene, GG_PROP, 0);

    std::string script;
    size_t start = 0;
    for (bool first = true; start <= input.size(); first = false) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(start, std::min<size_t>(end - start, 255));
        if (first)
            script = line;
        else if (line.rfind("M ", 0) == 0)
            STORESATT(SCRIPT_MACROS, line.substr(2));
        else if (line.rfind("V ", 0) == 0)
            STORESATT(VALUE_MACROS, line.substr(2));
        else if (line.rfind("T ", 0) == 0)
            SETTRIGGER(gb, line.substr(2));
        else
            STORESATT((!script.empty() && (script[0] & 1) ? persona : source)->SA, line);
        start = end + 1;
    }
    std::string trigger = "fuzz";
    // An odd first byte runs the line in a conversation with the plot's character.
    if (!script.empty() && (script[0] & 1)) {
        RPGMENU* menu =
            CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INTERACTMENU);
        INTMENU = menu;
        I_PC = pc;
        I_NPC = npc;
        INVOKEEVENT(script, gb, persona, trigger);
        if (INTMENU == menu) INTMENU = nullptr;
        DISPOSERPGMENU(menu);
        I_NPC = I_NPC_ORG = nullptr;
    } else {
        INVOKEEVENT(script, gb, source, trigger);
    }
    SETTRIGGER(gb, script.substr(0, 20));
    HANDLETRIGGERS(gb);
    if (NESTLEVEL_OF_INVOKEEVENT != 0 || OLD_GRABBED_GEAR_STACKLEVEL != 0) std::abort();

    DISPOSESATT(I_RUMORS);
    DISPOSE_SCRIPT_DYNAMICENCOUNTER();
    I_PC = nullptr;
    gb->SCENE = nullptr;
    DISPOSEMAP(gb);
    DISPOSEGEAR(adv);
    // What the game keeps between scripts for as long as it runs is let go as a fresh
    // program would start: the used-names registry (names of loaded and generated
    // characters) and the report of the last attack (held until the next one).
    PURGE_CHECK_DUPLICATENAMES();
    CLEARATTACKHISTORY();
    return 0;
}
