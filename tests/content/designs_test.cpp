// Every design file we ship loads with the real reader and rules: no line is reported,
// the validity check removes nothing, and every word is a command or a macro.
#include "core/buildinfo.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/gearkinds.h"
#include "rules/startup.h"
#include "rules/weapons.h"
#include "world/effects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

// Reads the shipped design files with the program's own reader and checks the gear trees that come
// out, and also scans the raw lines for words the reader would pass over. The fixture starts the
// gear rules, sets the report observer and loads the macros, and then each test reads files or
// prototypes. Gears form lists through NEXT with children in SUBCOM and INVCOM, so the tree
// helpers recurse into both. Owned disposes of a loaded gear or list at the end of its scope, also
// when an ASSERT returns early.
struct Owned {
    GEAR* g;
    ~Owned() { DISPOSEGEAR(g); }
};

// Changes only a to z, whatever the locale; other bytes pass through as they are.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Allows one leading sign but wants at least one digit after it: "-12" and "+3" pass, while "-",
// "" and "1.5" do not.
bool is_number(const std::string& w) {
    size_t i = (!w.empty() && (w[0] == '-' || w[0] == '+')) ? 1 : 0;
    return i < w.size() && w.find_first_not_of("0123456789", i) == std::string::npos;
}

// Works on its own copy, because EXTRACTWORD takes the word it returns off the front of the line.
// The loop ends once only spaces and tabs are left.
std::vector<std::string> words_of(std::string line) {
    std::vector<std::string> out;
    while (line.find_first_not_of(" \t") != std::string::npos)
        out.push_back(EXTRACTWORD(line));
    return out;
}

// The words of one command line that are neither commands, their arguments, nor
// macros with their values. The reader ignores such words silently.
std::vector<std::string> unknown_words(const std::string& line) {
    std::vector<std::string> w = words_of(upper(line)), bad;
    // Moves i over at most that many numbers and stops at the first other word. It leaves i on the
    // last number used, since the outer loop adds one more. In "ROOM 3 4 5" it ends on 4, and 5 is
    // then judged as a word of its own.
    auto numbers = [&](size_t& i, size_t most) {
        for (size_t n = 0; n < most && i + 1 < w.size() && is_number(w[i + 1]); ++n)
            ++i;
    };
    for (size_t i = 0; i < w.size(); ++i) {
        const std::string& c = w[i];
        if (c == "SUB" || c == "INV" || c == "END") continue;
        if (c == "MOD" || c == "SIZE" || c == "SCALE" || c == "EQUIPCHAR") {
            // The argument is skipped whatever it holds; the bounds test covers a command that
            // ends the line.
            if (i + 1 < w.size()) ++i;
            continue;
        }
        if (c == "ROOM")
            numbers(i, 2);
        else if (c == "STATLINE")
            numbers(i, 8);
        else if (c == "SETALLY" || c == "SETENEMY")
            numbers(i, 1000);
        else if (c == "ARCH" || c == "NPC" || c == "MONSTER" || c == "STC" || c == "CHARDESC")
            break;
        else if (std::string def = macro_definition(c); !def.empty()) {
            // A macro takes as many values as its definition has words starting with "?". With two
            // of them, "NAME 5 X" uses up both words and reports "NAME X".
            size_t values = 0;
            for (const std::string& d : words_of(def))
                if (d[0] == '?') ++values;
            for (size_t n = 0; n < values && i + 1 < w.size(); ++n) {
                // A bad value is reported with its macro and still stepped over, so it is not
                // reported again as an unknown word.
                if (!is_number(w[i + 1])) bad.push_back(c + " " + w[i + 1]);
                ++i;
            }
        } else
            bad.push_back(c);
    }
    return bad;
}

class ShippedDesigns : public ::testing::Test {
  protected:
    std::vector<std::string> reports;
    void SetUp() override {
        // This flag, the build info and the design rules are global, so TearDown has to put them
        // back for the tests that follow.
        DEBUG_MEMORYLEAK = false;
        BuildInfo info;
        info.flavour = Flavour::Debug;
        info.screen = Screen::Graphics; // the build that reports long lines
        set_build_info(info);
        start_gear_rule_modules();
        // Set before the macros load, so that their reports are caught too.
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(load_parser_macros("GameData/zkpmacro.txt"));
    }
    void TearDown() override {
        set_report_observer(nullptr);
        zkparser_fini();
        finish_modules();
        install_design_rules({});
        set_build_info(BuildInfo{});
        DEBUG_MEMORYLEAK = true;
    }
    static std::vector<std::string> design_files() {
        std::vector<std::string> out;
        for (const char* folder : {"Design/", "Series/"})
            for (const FileName& f : list_files(std::string(folder) + "*.txt"))
                // The jobs list is a text list, not a design file.
                if (folder + f.raw != JOBS_FILE) out.push_back(folder + f.raw);
        return out;
    }
};

TEST_F(ShippedDesigns, EveryFileLoadsWithoutAReport) {
    std::vector<std::string> files = design_files();
    // Without this, an empty file list would let the loop pass with nothing checked.
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        // Cleared for each file so that a report is blamed on the file that caused it.
        reports.clear();
        GEAR* list = read_design_file(f);
        EXPECT_NE(list, nullptr) << f;
        for (const std::string& r : reports)
            ADD_FAILURE() << f << ": " << r;
        DISPOSEGEAR(list);
    }
}

TEST_F(ShippedDesigns, EveryWordIsACommandOrAMacro) {
    for (const std::string& f : design_files()) {
        std::FILE* file = open_text_file(f);
        ASSERT_NE(file, nullptr) << f;
        std::string line;
        int number = 0;
        while (read_text_line(file, line, 1023)) {
            // Blank and comment lines count as well, so the number in a failure matches the line
            // in the file.
            ++number;
            size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '%') continue;
            // A line with "<" holds free text, whose words are neither commands nor macros, so the
            // whole line is left out.
            if (line.find('<') != std::string::npos) continue;
            for (const std::string& w : unknown_words(line))
                ADD_FAILURE() << f << ":" << number << ": unknown word " << w;
        }
        std::fclose(file);
    }
}

TEST_F(ShippedDesigns, PrototypeListsHoldWhatTheRulesAskFor) {
    // Has to run before WMONLIST is walked below. The reports are not cleared first, so those from
    // loading the macros show up here too.
    LOADARCHETYPES();
    for (const std::string& r : reports)
        ADD_FAILURE() << "start-up: " << r;
    Owned pilot{LOADNEWNPC("Mecha Pilot")};
    ASSERT_NE(pilot.g, nullptr);
    EXPECT_EQ(pilot.g->G, GG_CHARACTER);
    int monsters = 0;
    for (GEAR* m = WMONLIST; m; m = m->NEXT) {
        ++monsters;
        EXPECT_EQ(m->G, GG_CHARACTER) << SATTVALUE(m->SA, "NAME");
        EXPECT_GT(m->V, 0) << SATTVALUE(m->SA, "NAME");
        EXPECT_FALSE(SATTVALUE(m->SA, "TYPE").empty()) << SATTVALUE(m->SA, "NAME");
    }
    EXPECT_GE(monsters, 5);
    for (const char* d : {"SMOKE-1", "GAS-1", "FIRE-1", "DRONE-1", "SPAREPARTS-1"}) {
        Owned item{LOADNEWSTC(d)};
        EXPECT_NE(item.g, nullptr) << d;
    }
    for (const char* f : {"Design/PC_Equipment.txt", "Design/Mek_Equipment.txt"}) {
        Owned list{read_design_file(f)};
        // Sets count distinct values: ten items at one price add one entry. Only the top level of
        // the list is counted, not the parts inside an item.
        std::set<int64_t> prices;
        std::set<int> kinds;
        for (GEAR* g = list.g; g; g = g->NEXT) {
            EXPECT_NE(g->G, GG_MECHA) << f;
            prices.insert(design_rules().GEARVALUE(g));
            kinds.insert(g->G);
        }
        EXPECT_GE(prices.size(), 5u) << f;
        for (int k : {GG_WEAPON, GG_EXARMOR, GG_SHIELD})
            EXPECT_TRUE(kinds.count(k)) << f << " " << k;
    }
}

// The gas cloud poisons and the fire sets alight whatever shares their tile: each
// carries an effect that causes its status; smoke only hides.
TEST_F(ShippedDesigns, GasAndFireCarryTheStatusTheyCause) {
    struct Case {
        const char* desig;
        const char* status; // empty: no effect at all
    };
    for (const Case& c : {Case{"GAS-1", "POISON"}, Case{"FIRE-1", "BURN"}, Case{"SMOKE-1", ""}}) {
        Owned item{LOADNEWSTC(c.desig)};
        ASSERT_NE(item.g, nullptr) << c.desig;
        std::string fx = SATTVALUE(item.g->SA, "EFFECT");
        if (c.status[0] == '\0') {
            EXPECT_EQ(fx, "") << c.desig;
            continue;
        }
        // Each EXTRACTVALUE takes the next number off the front of fx, so the order of the three
        // calls is the order of the fields: effect type, a value above zero, then the status
        // index.
        EXPECT_EQ(EXTRACTVALUE(fx), FX_CAUSESTATUSFX) << c.desig;
        EXPECT_GT(EXTRACTVALUE(fx), 0) << c.desig << ": the status lasts";
        const int32_t status = EXTRACTVALUE(fx);
        // Must be an ASSERT, because the next line uses status as an index into SX_NAME, with
        // names starting at 1.
        ASSERT_TRUE(status >= 1 && status <= NUM_STATUS_FX) << c.desig;
        EXPECT_STREQ(SX_NAME[status], c.status) << c.desig;
    }
}

// Searches the given gear, its later siblings and everything below them, depth first. A negative s
// accepts any S, and a null chain gives false.
bool tree_has(const GEAR* chain, int g, int s = -1) {
    for (; chain; chain = chain->NEXT)
        if ((chain->G == g && (s < 0 || chain->S == s)) || tree_has(chain->SUBCOM, g, s) ||
            tree_has(chain->INVCOM, g, s))
            return true;
    return false;
}

// Weapons with S 2 or 4 need a GG_AMMO gear somewhere under their SUBCOM; one lying directly in
// the weapon's INVCOM does not count. An empty chain passes.
bool weapons_loaded(const GEAR* chain) {
    for (; chain; chain = chain->NEXT) {
        bool needs = chain->G == GG_WEAPON && (chain->S == 2 || chain->S == 4);
        if (needs && !tree_has(chain->SUBCOM, GG_AMMO)) return false;
        if (!weapons_loaded(chain->SUBCOM) || !weapons_loaded(chain->INVCOM)) return false;
    }
    return true;
}

// Every value a design gives is already in its kind's legal range, and every part
// may sit where the design puts it.
void check_parts(GEAR* chain, const std::string& file) {
    for (GEAR* g = chain; g; g = g->NEXT) {
        std::string where = file + ": " + GEARNAME(g) + " in " + GEARNAME(FINDROOT(g));
        const GearKindRules& rules = gear_kind_rules(g->G);
        if (rules.range_check) {
            // range_check corrects the gear in place, so the values are copied first and compared
            // afterwards. If a design gave V as 12 and the check cut it to 10, the difference is
            // the failure.
            GEAR before = *g;
            rules.range_check(g);
            EXPECT_TRUE(before.S == g->S && before.V == g->V && before.SCALE == g->SCALE) << where;
            for (int i = 1; i <= NUMGEARSTATS; ++i)
                EXPECT_EQ(before.STAT[i], g->STAT[i]) << where << " stat " << i;
        }
        // A gear with negative G skips both placement checks, but its children are still visited
        // below. A kind with no legal_subcom function may hold no subcomponents at all.
        for (GEAR* sub = g->SUBCOM; sub && g->G >= 0; sub = sub->NEXT)
            EXPECT_TRUE(sub->SCALE <= g->SCALE && rules.legal_subcom && rules.legal_subcom(g, sub))
                << where << " holds " << GEARNAME(sub);
        // With master_inventory set, only the scale decides. Otherwise legal_inventory must exist
        // and accept the item, and scale is not compared here.
        for (GEAR* inv = g->INVCOM; inv && g->G >= 0; inv = inv->NEXT)
            EXPECT_TRUE(rules.master_inventory
                            ? inv->SCALE <= g->SCALE
                            : rules.legal_inventory && rules.legal_inventory(g, inv))
                << where << " carries " << GEARNAME(inv);
        check_parts(g->SUBCOM, file);
        check_parts(g->INVCOM, file);
    }
}

TEST_F(ShippedDesigns, ValuesAreInRangeAndEveryPartIsLegal) {
    for (const std::string& f : design_files()) {
        // A file that gives no list passes here, as there is nothing to walk;
        // EveryFileLoadsWithoutAReport fails for it.
        Owned list{read_design_file(f)};
        check_parts(list.g, f);
    }
}

TEST_F(ShippedDesigns, MechaOfSeveralFormsAndSizesEachComplete) {
    Owned all{AGGREGATEPATTERN("*.txt", "Design/")};
    std::set<int> forms, sizes;
    int mecha = 0, transformable = 0;
    for (GEAR* m = all.g; m; m = m->NEXT) {
        if (m->G != GG_MECHA) continue;
        ++mecha;
        forms.insert(m->S);
        sizes.insert(m->V);
        if (SATTVALUETOINT(m->SA, "TRANSFORMABLE") > 0) ++transformable;
        std::string name = SATTVALUE(m->SA, "NAME");
        EXPECT_TRUE(tree_has(m->SUBCOM, GG_COCKPIT)) << name;
        EXPECT_TRUE(tree_has(m->SUBCOM, GG_MOVESYS) || tree_has(m->SUBCOM, GG_MODULE, 4)) << name;
        EXPECT_TRUE(tree_has(m->SUBCOM, GG_WEAPON)) << name;
        EXPECT_TRUE(weapons_loaded(m->SUBCOM)) << name;
        bool armoured = false;
        // One direct part with STAT[1] above zero is enough; parts nested deeper are not looked
        // at.
        for (GEAR* p = m->SUBCOM; p; p = p->NEXT)
            armoured = armoured || p->STAT[1] > 0;
        EXPECT_TRUE(armoured) << name;
    }
    EXPECT_GE(mecha, 8);
    // Forms are distinct values of S and sizes distinct values of V, so another mecha with a known
    // form and size raises neither count.
    EXPECT_GE(forms.size(), 4u);
    EXPECT_GE(sizes.size(), 3u);
    EXPECT_GE(transformable, 1);
}

} // namespace
} // namespace zk
