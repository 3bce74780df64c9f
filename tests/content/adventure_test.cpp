// The adventures, encounters and plots we ship, loaded by the game's own start-up and
// readers: each adventure has its factions, scenes and people, every way out of a
// scene leads to a scene, every script reads cleanly and names only labels and
// messages its gear has, every shop sells wares that exist, every school teaches real
// skills, and every file a script loads is there; no random plot takes a character who
// has a part of their own. Also the help manuals and the message texts the campaign
// screens show.
#include "tests/content/script_lint.h"
#include "tests/support/battle_runner.h"

#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "rules/search.h"
#include "story/elements.h"
#include "story/storydefs.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr int FIRST_STORY_CID = 100;

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Labels that the game itself runs as scripts: trigger names and conversation lines.
bool is_script_label(const std::string& label) {
    const std::string l = upper(label);
    static const char* const whole[] = {
        "START",   "RESTORE_START", "TM",     "5MIN",          "HALFHOUR", "HOUR",
        "QUARTER", "APPLAUSE",      "UPDATE", "END",           "GREETING", "INIT_START",
        "CLEANUP", "USE",           "REVEAL", "PLAYERVILLAIN", "UTD"};
    for (const char* w : whole)
        if (l == w) return true;
    for (const char* head : {"NU", "TD", "UTD", "GET", "RESULT", "CLUE"})
        if (l.rfind(head, 0) == 0 && l.size() > std::string(head).size() &&
            std::isdigit(static_cast<unsigned char>(l[std::string(head).size()])))
            return true;
    return false;
}

void walk(GEAR* list, const std::function<void(GEAR*)>& visit) {
    for (GEAR* g = list; g; g = g->NEXT) {
        visit(g);
        walk(g->SUBCOM, visit);
        walk(g->INVCOM, visit);
    }
}

struct ShippedContent : ::testing::Test {
    static std::unique_ptr<zk::testing::HeadlessGame> game;
    ScriptedFrontEnd fe;
    static void SetUpTestSuite() {
        game = std::make_unique<zk::testing::HeadlessGame>(std::string(ZK_SOURCE_DIR) + "/data");
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override { install_frontend(&fe); }
    void TearDown() override {
        install_frontend(nullptr);
        clear_console_history();
    }
    static std::vector<std::string> files(const std::string& pattern) {
        std::vector<std::string> out;
        for (const FileName& f : list_files(pattern))
            out.push_back(f.raw);
        return out;
    }
    // The general gear kinds one design file holds at its top level.
    static std::set<int> kinds_in(const char* file) {
        std::set<int> kinds;
        GEAR* list = read_design_file(file);
        for (GEAR* g = list; g; g = g->NEXT)
            kinds.insert(g->G);
        DISPOSEGEAR(list);
        return kinds;
    }
    // Every script of the tree read by the lint, with the checks of what the scripts
    // name: shops, schools and loaded files.
    void check_scripts(GEAR* tree, const std::string& file) {
        test::ScriptLint lint(fe);
        walk(tree, [&](GEAR* g) {
            for (SATT* s = g->SA; s; s = s->NEXT) {
                const std::string label = RETRIEVEAPREAMBLE(s->INFO);
                if (is_script_label(label)) lint.check(g, label, file + ": " + GEARNAME(g));
            }
            for (const test::ScriptUse& u : lint.uses)
                check_use(g, u, file);
            lint.uses.clear();
        });
        for (const std::string& p : lint.problems)
            ADD_FAILURE() << p;
    }
    void check_use(GEAR* g, const test::ScriptUse& u, const std::string& file) {
        const std::string where = file + ": " + GEARNAME(g) + ": " + u.command;
        const std::string text = AS_GETSTRING(g, u.label);
        if (u.command == "SHOP") {
            static const std::set<int> personal = kinds_in(PC_EQUIPMENT_FILE);
            static const std::set<int> mecha = kinds_in(MEK_EQUIPMENT_FILE);
            const bool mextra = upper(text).find("MEXTRA") != std::string::npos;
            std::string rest = text;
            while (rest.find_first_not_of(' ') != std::string::npos) {
                const std::string w = upper(EXTRACTWORD(rest));
                if (w == "MECHA" || w == "MEXTRA" || w == "DELIVERY") continue;
                std::string n = w;
                const int kind = EXTRACTVALUE(n);
                EXPECT_TRUE(personal.count(kind) || (mextra && mecha.count(kind)))
                    << where << " sells kind " << w << ", which no design file has";
            }
        } else if (u.command == "SCHOOL") {
            std::string rest = text;
            EXPECT_FALSE(text.empty()) << where;
            while (rest.find_first_not_of(' ') != std::string::npos) {
                const int32_t skill = EXTRACTVALUE(rest);
                EXPECT_TRUE(skill >= 1 && skill <= NUMSKILL) << where << " teaches " << skill;
            }
        } else if (u.command == "LOADD") {
            const std::vector<std::string> found = files(SERIES_DIRECTORY + text);
            ASSERT_FALSE(found.empty()) << where << " loads " << text;
            GEAR* list = read_design_file(SERIES_DIRECTORY + found.front());
            EXPECT_TRUE(list && list->G == GG_SCENE && !list->NEXT)
                << where << ": " << found.front() << " is not one scene";
            DISPOSEGEAR(list);
        } else if (u.command == "BATCHLOADPLOT" || u.command == "STORYLINE" ||
                   u.command == "STARTSTORY" || u.command == "XRANPLOT") {
            EXPECT_FALSE(files(SERIES_DIRECTORY + text).empty()) << where << " loads " << text;
        } else if ((u.command == "EXIT" || u.command == "FORCEEXIT") && u.plain && u.number > 0) {
            EXPECT_NE(SEEKGEAR(FINDROOT(g), GG_SCENE, u.number), nullptr)
                << where << " leads to scene " << u.number << ", which is not there";
        }
    }
};
std::unique_ptr<zk::testing::HeadlessGame> ShippedContent::game;

TEST_F(ShippedContent, AdventuresHoldTheirWorldAndEveryWayLeadsSomewhere) {
    const std::vector<std::string> adventures = files(std::string(ADVENTURE_FILE_BASE) + "*.txt");
    ASSERT_FALSE(adventures.empty());
    for (const std::string& f : adventures) {
        GEAR* adv = read_design_file(SERIES_DIRECTORY + f);
        ASSERT_NE(adv, nullptr) << f;
        EXPECT_EQ(adv->G, GG_ADVENTURE) << f;
        EXPECT_EQ(adv->NEXT, nullptr) << f << " holds more than the adventure";
        ASSERT_NE(adv->SUBCOM, nullptr) << f;
        EXPECT_EQ(adv->SUBCOM->G, GG_SCENE) << f << ": the first component is where play starts";

        std::map<int, GEAR*> scenes;
        for (GEAR* s = adv->SUBCOM; s; s = s->NEXT)
            if (s->G == GG_SCENE) {
                EXPECT_TRUE(scenes.emplace(s->S, s).second) << f << ": scene " << s->S << " twice";
                EXPECT_FALSE(SATTVALUE(s->SA, "NAME").empty()) << f << ": scene " << s->S;
            }
        EXPECT_GE(scenes.size(), 5u) << f;
        EXPECT_NE(scenes.count(1), 0u) << f << ": the shuttle's world is scene 1";
        int factions = 0;
        for (GEAR* g = adv->INVCOM; g; g = g->NEXT)
            factions += g->G == GG_FACTION;
        EXPECT_GE(factions, 3) << f;

        std::set<int32_t> cids;
        std::set<int32_t> personas;
        walk(adv, [&](GEAR* g) {
            if (g->G == GG_METATERRAIN && g->STAT[4] != 0) {
                EXPECT_NE(scenes.count(g->STAT[4]), 0u)
                    << f << ": " << GEARNAME(g) << " leads to scene " << g->STAT[4];
            }
            if (g->G == GG_PERSONA) personas.insert(g->S);
            const int32_t cid = NATTVALUE(g, NAG_PERSONAL, NAS_CID);
            if (g->G == GG_CHARACTER && cid != 0) {
                EXPECT_GE(cid, FIRST_STORY_CID) << f << ": " << GEARNAME(g);
                EXPECT_TRUE(cids.insert(cid).second) << f << ": character " << cid << " twice";
            }
        });
        EXPECT_GE(cids.size(), 12u) << f;
        EXPECT_LE(cids.size(), 20u) << f;
        for (int32_t cid : cids)
            EXPECT_NE(personas.count(cid), 0u) << f << ": character " << cid << " has no persona";
        check_scripts(adv, f);
        DISPOSEGEAR(adv);
    }
}

TEST_F(ShippedContent, EncounterPlotAndStoryFilesHoldOneGearEach) {
    for (const char* pattern : {"ENC_*.txt", "PLOT*.txt", "STORY_*.txt", "ARC_*.txt"})
        for (const std::string& f : files(std::string(SERIES_DIRECTORY) + pattern)) {
            GEAR* list = read_design_file(SERIES_DIRECTORY + f);
            ASSERT_NE(list, nullptr) << f;
            EXPECT_EQ(list->NEXT, nullptr) << f << " holds more than one top-level gear";
            if (pattern[0] == 'E') {
                EXPECT_EQ(list->G, GG_SCENE) << f;
            }
            check_scripts(list, f);
            DISPOSEGEAR(list);
        }
}

TEST_F(ShippedContent, MapFeatureScriptsReadCleanly) {
    test::ScriptLint lint(fe);
    for (int kind = 1; kind <= NUMBASICMETATERRAIN; ++kind) {
        GEAR* g = NEWGEAR(nullptr);
        g->G = GG_METATERRAIN;
        g->S = static_cast<int16_t>(kind);
        if (!AS_GETSTRING(g, "USE").empty()) lint.check(g, "USE", "meta" + BSTR(kind));
        DISPOSEGEAR(g);
    }
    for (const std::string& p : lint.problems)
        ADD_FAILURE() << p;
}

// Every scene's start reaches the adventure too: its welcome is shown and its story
// begun on the first scene only, not again on each scene the player enters.
TEST_F(ShippedContent, AnAdventureWelcomesAndStartsItsStoryOnce) {
    for (const std::string& f : files(std::string(ADVENTURE_FILE_BASE) + "*.txt")) {
        GEAR* adv = read_design_file(SERIES_DIRECTORY + f);
        ASSERT_NE(adv, nullptr) << f;
        GAMEBOARD* gb = NEWMAP();
        gb->SCENE = adv->SUBCOM;
        std::vector<size_t> notes;
        for (int scene = 0; scene < 2; ++scene) {
            std::string trigger = "START";
            TRIGGERGEARSCRIPT(gb, adv, trigger);
            notes.push_back(fe.transcript().size());
        }
        int stories = 0;
        for (GEAR* g = adv->INVCOM; g; g = g->NEXT)
            stories += g->G == GG_STORY;
        EXPECT_LE(stories, 1) << f;
        EXPECT_EQ(notes[1], notes[0]) << f << " greets again:\n" << fe.transcript_text();
        gb->SCENE = nullptr;
        DISPOSEMAP(gb);
        DISPOSEGEAR(adv);
    }
}

// A plot's persona stands in for a character's own while the plot holds the character,
// and a random plot may wait for ever on a player who declines it: so no random plot
// may find a character who has a part already, in a story arc or in replies of their
// own (a shop, a school, a job). Each of their character elements finds somebody.
TEST_F(ShippedContent, RandomPlotsFindOnlyCharactersWithNoPartOfTheirOwn) {
    struct Element {
        std::string file, desc;
    };
    // The character elements of the plots and stories that the scripts of TREE load
    // with one of COMMANDS, and of what those load in turn.
    auto elements_loaded = [&](GEAR* tree, const std::set<std::string>& commands) {
        std::vector<Element> found;
        test::ScriptLint lint(fe);
        std::vector<GEAR*> trees = {tree};
        std::set<std::string> seen;
        for (size_t t = 0; t < trees.size(); ++t)
            walk(trees[t], [&](GEAR* g) {
                for (SATT* s = g->SA; s; s = s->NEXT)
                    if (is_script_label(RETRIEVEAPREAMBLE(s->INFO)))
                        lint.check(g, RETRIEVEAPREAMBLE(s->INFO), GEARNAME(g));
                for (const test::ScriptUse& u : lint.uses) {
                    if (!commands.count(u.command)) continue;
                    for (const std::string& f :
                         files(SERIES_DIRECTORY + AS_GETSTRING(g, u.label))) {
                        if (!seen.insert(f).second) continue;
                        GEAR* plot = read_design_file(SERIES_DIRECTORY + f);
                        for (int n = 1; n <= NUM_PLOT_ELEMENTS; ++n) {
                            const std::string d = AS_GETSTRING(plot, "ELEMENT" + BSTR(n));
                            if (!d.empty() && (d[0] == 'C' || d[0] == 'c'))
                                found.push_back({f, d.substr(1)});
                        }
                        trees.push_back(plot);
                    }
                }
                lint.uses.clear();
            });
        for (size_t t = 1; t < trees.size(); ++t)
            DISPOSEGEAR(trees[t]);
        return found;
    };
    for (const std::string& f : files(std::string(ADVENTURE_FILE_BASE) + "*.txt")) {
        GEAR* adv = read_design_file(SERIES_DIRECTORY + f);
        ASSERT_NE(adv, nullptr) << f;
        std::vector<GEAR*> people;
        std::map<int32_t, GEAR*> personas;
        walk(adv, [&](GEAR* g) {
            if (g->G == GG_CHARACTER && NATTVALUE(g, NAG_PERSONAL, NAS_CID) != 0)
                people.push_back(g);
            if (g->G == GG_PERSONA) personas[g->S] = g;
        });
        auto matches = [&](const std::string& desc) {
            std::vector<GEAR*> out;
            for (GEAR* npc : people) {
                std::string idesc = desc;
                const std::string rdesc = FILTERELEMENTDESCRIPTION(idesc);
                if (NPCMATCHESDESC(adv, nullptr, npc, idesc, rdesc, nullptr)) out.push_back(npc);
            }
            return out;
        };
        std::map<GEAR*, std::string> part;
        for (GEAR* npc : people) {
            GEAR* persona = personas[NATTVALUE(npc, NAG_PERSONAL, NAS_CID)];
            for (SATT* s = persona ? persona->SA : nullptr; s; s = s->NEXT)
                if (upper(RETRIEVEAPREAMBLE(s->INFO)).rfind("RESULT", 0) == 0)
                    part[npc] = "replies of their own";
        }
        for (const Element& e : elements_loaded(adv, {"STARTSTORY", "STORYLINE"}))
            for (GEAR* npc : matches(e.desc))
                part[npc] = e.file;
        const std::vector<Element> random = elements_loaded(adv, {"BATCHLOADPLOT"});
        EXPECT_FALSE(random.empty()) << f;
        for (const Element& e : random) {
            const std::vector<GEAR*> who = matches(e.desc);
            EXPECT_FALSE(who.empty()) << f << ": " << e.file << " finds nobody for" << e.desc;
            for (GEAR* npc : who)
                EXPECT_EQ(part.count(npc), 0u) << f << ": " << e.file << " can take "
                                               << GEARNAME(npc) << ", who has " << part[npc];
        }
        DISPOSEGEAR(adv);
    }
}

TEST_F(ShippedContent, HelpManualsAreThereAndFitTheTextScreens) {
    for (const char* file : {CHARA_HELP_FILE, MECHA_HELP_FILE, FIELDHQ_HELP_FILE}) {
        SATT* lines = LOADSTRINGLIST(file);
        EXPECT_GE(NUMSATTS(lines), 20) << file;
        for (SATT* l = lines; l; l = l->NEXT)
            EXPECT_LE(l->INFO.size(), 78u) << file << ": " << l->INFO;
        DISPOSESATT(lines);
    }
}

// The screen messages and translated texts of the campaign screens are all written.
TEST_F(ShippedContent, CampaignScreensHaveTheirTexts) {
    SATT* screen = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
    std::vector<std::string> labels = {"SAVEGAME_OK",      "SAVEGAME_Cannot",    "SAVEGAME_NoGood",
                                       "SAVEGAME_Failed",  "NEWRPGCAMP_NoCamps", "RESTORE_Failed",
                                       "STARTRPG_NewChar", "SelectCampaignFile", "PCUS_Prompt",
                                       "PCUS_NotFound"};
    for (const std::string& l : labels)
        EXPECT_NE(SATTVALUE(screen, l), "") << l;
    DISPOSESATT(screen);
    const std::pair<const char*, const char*> texts[] = {
        {"StartRPGCampaign", "Select"},         {"StartRPGCampaign", "Do you overwrite?"},
        {"StartRPGCampaign", "Cancel"},         {"StartRPGCampaign", "Overwrite"},
        {"RestoreCampaign", "Select campaign"}, {"pcaction", "Cancelled"}};
    for (const auto& [group, key] : texts)
        EXPECT_NE(SATTVALUE(I18N_MESSAGES_SATT, CONCATENATELABEL(group, key)), "")
            << group << " " << key;
}

} // namespace
} // namespace zk
