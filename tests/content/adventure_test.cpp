// The adventures, encounters and plots we ship, loaded by the game's own start-up and
// readers: each adventure has its factions, scenes and people, every way out of a
// scene leads to a scene, every script reads cleanly and names only labels and
// messages its gear has, every shop sells wares that exist, every school teaches real
// skills, and every file a script loads is there; no random plot takes a character who
// has a part of their own; a newcomer can find everyone who sells or hires, and every
// pay line says what it pays. Also the help manuals and the message texts the campaign
// screens show.
#include "tests/content/script_lint.h"
#include "tests/support/battle_runner.h"

#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "game/lookcursor.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "rules/search.h"
#include "story/elements.h"
#include "story/storydefs.h"
#include "world/los.h"
#include "world/sceneplayer.h"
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

// The characters of an adventure who have an identifier, and its personas by number.
struct Cast {
    std::vector<GEAR*> people;
    std::map<int32_t, GEAR*> personas;
};

Cast cast_of(GEAR* adv) {
    Cast c;
    walk(adv, [&](GEAR* g) {
        if (g->G == GG_CHARACTER && NATTVALUE(g, NAG_PERSONAL, NAS_CID) != 0) c.people.push_back(g);
        if (g->G == GG_PERSONA) c.personas[g->S] = g;
    });
    return c;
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
    struct Element {
        std::string file, desc;
    };
    // The character elements of the plots and stories that the scripts of TREE load
    // with one of COMMANDS, and of what those load in turn.
    std::vector<Element> elements_loaded(GEAR* tree, const std::set<std::string>& commands) {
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
    }
    // The people of ADV whom a plot element's description finds.
    static std::vector<GEAR*> matching(GEAR* adv, const std::vector<GEAR*>& people,
                                       const std::string& desc) {
        std::vector<GEAR*> out;
        for (GEAR* npc : people) {
            std::string idesc = desc;
            const std::string rdesc = FILTERELEMENTDESCRIPTION(idesc);
            if (NPCMATCHESDESC(adv, nullptr, npc, idesc, rdesc, nullptr)) out.push_back(npc);
        }
        return out;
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
    for (const std::string& f : files(std::string(ADVENTURE_FILE_BASE) + "*.txt")) {
        GEAR* adv = read_design_file(SERIES_DIRECTORY + f);
        ASSERT_NE(adv, nullptr) << f;
        auto [people, personas] = cast_of(adv);
        std::map<GEAR*, std::string> part;
        for (GEAR* npc : people) {
            GEAR* persona = personas[NATTVALUE(npc, NAG_PERSONAL, NAS_CID)];
            for (SATT* s = persona ? persona->SA : nullptr; s; s = s->NEXT)
                if (upper(RETRIEVEAPREAMBLE(s->INFO)).rfind("RESULT", 0) == 0)
                    part[npc] = "replies of their own";
        }
        for (const Element& e : elements_loaded(adv, {"STARTSTORY", "STORYLINE"}))
            for (GEAR* npc : matching(adv, people, e.desc))
                part[npc] = e.file;
        const std::vector<Element> random = elements_loaded(adv, {"BATCHLOADPLOT"});
        EXPECT_FALSE(random.empty()) << f;
        for (const Element& e : random) {
            const std::vector<GEAR*> who = matching(adv, people, e.desc);
            EXPECT_FALSE(who.empty()) << f << ": " << e.file << " finds nobody for" << e.desc;
            for (GEAR* npc : who)
                EXPECT_EQ(part.count(npc), 0u) << f << ": " << e.file << " can take "
                                               << GEARNAME(npc) << ", who has " << part[npc];
        }
        DISPOSEGEAR(adv);
    }
}

// ---- Finding the people who sell and hire ----

bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && upper(text).find(upper(part)) != std::string::npos;
}

bool inside(const GEAR* f, int x, int y) {
    const int x0 = f->STAT[STAT_XPOS], y0 = f->STAT[STAT_YPOS];
    return x >= x0 && x < x0 + f->STAT[STAT_MFWIDTH] && y >= y0 && y < y0 + f->STAT[STAT_MFHEIGHT];
}

// A tile a person can stand on: no wall, no water, no door or post filling it.
bool standable(GAMEBOARD* gb, int x, int y) {
    const TERRDESC& t = terrain(gb->MAP(x, y).TERR);
    return t.PASS > -100 && t.ALTITUDE >= 0 && shadow_at(gb, x, y, t.ALTITUDE) != -1;
}

// The streets of a rendered scene: the tiles one can stand on outside HOME and outside
// every building (a map feature with walls in it), the nearest to HOME first.
std::vector<POINT> streets(GAMEBOARD* gb, const GEAR* home) {
    std::vector<const GEAR*> buildings;
    std::function<void(GEAR*)> features = [&](GEAR* list) {
        for (GEAR* f = list; f; f = f->NEXT) {
            if (f->G != GG_MAPFEATURE) continue;
            bool walled = false;
            for (int x = f->STAT[STAT_XPOS];
                 ONTHEMAP(x, 1) && !walled && x < f->STAT[STAT_XPOS] + f->STAT[STAT_MFWIDTH]; ++x)
                for (int y = f->STAT[STAT_YPOS];
                     ONTHEMAP(x, y) && y < f->STAT[STAT_YPOS] + f->STAT[STAT_MFHEIGHT]; ++y)
                    walled = walled || terrain(gb->MAP(x, y).TERR).PASS <= -100;
            if (walled) buildings.push_back(f);
            features(f->SUBCOM);
        }
    };
    features(gb->SCENE->SUBCOM);
    std::vector<POINT> out;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y) {
            bool in_building = inside(home, x, y);
            for (const GEAR* b : buildings)
                in_building = in_building || inside(b, x, y);
            if (!in_building && standable(gb, x, y))
                out.push_back(POINT{int16_t(x), int16_t(y), 0});
        }
    const int cx = home->STAT[STAT_XPOS] + home->STAT[STAT_MFWIDTH] / 2;
    const int cy = home->STAT[STAT_YPOS] + home->STAT[STAT_MFHEIGHT] / 2;
    std::stable_sort(out.begin(), out.end(), [&](const POINT& a, const POINT& b) {
        return RANGE(a.X, a.Y, cx, cy) < RANGE(b.X, b.Y, cx, cy);
    });
    return out;
}

// The first tile of HOME where a person stands unseen, with nothing in the way, from
// every street; (0, 0) when there is none.
POINT unseen_spot(GAMEBOARD* gb, const GEAR* home) {
    const std::vector<POINT> street = streets(gb, home);
    for (int x = home->STAT[STAT_XPOS]; x < home->STAT[STAT_XPOS] + home->STAT[STAT_MFWIDTH]; ++x)
        for (int y = home->STAT[STAT_YPOS]; y < home->STAT[STAT_YPOS] + home->STAT[STAT_MFHEIGHT];
             ++y) {
            if (!ONTHEMAP(x, y) || !standable(gb, x, y)) continue;
            const int z = terrain(gb->MAP(x, y).TERR).ALTITUDE;
            bool seen = false;
            for (const POINT& p : street) {
                const int pz = terrain(gb->MAP(p.X, p.Y).TERR).ALTITUDE;
                if ((seen = CALCOBSCUREMENT(p.X, p.Y, pz, x, y, z, gb) == 0)) break;
            }
            if (!seen) return POINT{int16_t(x), int16_t(y), 0};
        }
    return POINT{};
}

// Whether the look command, on some tile of HOME, names HOME by a door or signpost.
bool named_on_the_map(GAMEBOARD* gb, const GEAR* home) {
    const std::string name = GEARNAME(const_cast<GEAR*>(home));
    for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
        if (g->G != GG_METATERRAIN) continue;
        const int x = NATTVALUE(g, NAG_LOCATION, NAS_X), y = NATTVALUE(g, NAG_LOCATION, NAS_Y);
        if (!ONTHEMAP(x, y) || !inside(home, x, y)) continue;
        gb->MAP(x, y).VISIBLE = true; // the player has seen the tile
        DISPLAYTILEINFO(gb, x, y, true);
        if (LOOKER_GEAR == g && contains(GEARNAME(g), name)) return true;
    }
    return false;
}

// A newcomer finds everyone who sells, teaches, flies or hires by looking about: each
// of them (the people with such replies of their own, and those the stories and random
// plots hire through) has a home in their scene and stands where a street sees them,
// wherever in it they are, or is named together with that building by the intro, by
// their scene or by somebody else. Every such home is named on the map by a door or a
// signpost that the look command reads. Maps are random, so a few are drawn.
TEST_F(ShippedContent, EveryoneWhoSellsOrHiresCanBeFound) {
    static const std::set<std::string> PARTS = {
        "SHOP", "SCHOOL", "SHUTTLESERVICE", "EXPRESSDELIVERY", "LOADD", "NEWD"};
    for (const std::string& f : files(std::string(ADVENTURE_FILE_BASE) + "*.txt")) {
        GEAR* adv = read_design_file(SERIES_DIRECTORY + f);
        ASSERT_NE(adv, nullptr) << f;
        auto [people, personas] = cast_of(adv);
        std::map<int32_t, std::string> wanted; // character identifier: why
        for (const auto& [cid, persona] : personas) {
            test::ScriptLint lint(fe);
            for (SATT* s = persona->SA; s; s = s->NEXT)
                if (is_script_label(RETRIEVEAPREAMBLE(s->INFO)))
                    lint.check(persona, RETRIEVEAPREAMBLE(s->INFO), "persona " + BSTR(cid));
            for (const test::ScriptUse& u : lint.uses)
                if (PARTS.count(u.command)) wanted[cid] = u.command;
        }
        for (const Element& e : elements_loaded(adv, {"BATCHLOADPLOT", "STARTSTORY", "STORYLINE"}))
            for (GEAR* npc : matching(adv, people, e.desc))
                wanted.emplace(NATTVALUE(npc, NAG_PERSONAL, NAS_CID), e.file);
        EXPECT_GE(wanted.size(), 10u) << f;

        // What the newcomer is told: the adventure's and the scenes' own texts, and
        // what each person says (about others).
        std::vector<std::pair<int32_t, std::string>> told;
        walk(adv, [&](GEAR* g) {
            if (g->G != GG_ADVENTURE && g->G != GG_SCENE && g->G != GG_PERSONA) return;
            for (SATT* s = g->SA; s; s = s->NEXT)
                if (upper(RETRIEVEAPREAMBLE(s->INFO)).rfind("MSG", 0) == 0)
                    told.emplace_back(g->G == GG_PERSONA ? g->S : 0, RETRIEVEASTRING(s->INFO));
        });

        std::set<int> scenes_to_draw;
        std::map<int32_t, int> scene_of;
        std::set<int32_t> to_see;
        for (const auto& [cid, why] : wanted) {
            GEAR* npc = nullptr;
            int scene = 0;
            for (GEAR* s = adv->SUBCOM; s; s = s->NEXT)
                for (GEAR* g = s->INVCOM; g; g = g->NEXT)
                    if (g->G == GG_CHARACTER && NATTVALUE(g, NAG_PERSONAL, NAS_CID) == cid) {
                        npc = g;
                        scene = s->S;
                    }
            ASSERT_NE(npc, nullptr) << f << ": character " << cid;
            const std::string who = GEARNAME(npc), home = GEARSATTVALUE(npc, "HOME");
            EXPECT_FALSE(home.empty())
                << f << ": " << who << " (" << why << ") has no home, so stands anywhere";
            if (home.empty()) continue;
            scene_of[cid] = scene;
            scenes_to_draw.insert(scene);
            bool named = false;
            for (const auto& [speaker, text] : told)
                named = named || (speaker != cid && contains(text, who) && contains(text, home));
            if (!named) to_see.insert(cid);
        }

        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            seed_general_source(seed);
            GEAR* fresh = read_design_file(SERIES_DIRECTORY + f);
            for (int number : scenes_to_draw) {
                GEAR* scene = SEEKGEAR(fresh, GG_SCENE, number);
                ASSERT_NE(scene, nullptr);
                CAMPAIGN* camp = NEWCAMPAIGN();
                GEAR* forces = nullptr;
                DEPLOYJJANG(camp, scene, forces);
                GAMEBOARD* gb = camp->GB;
                for (GEAR* g = gb->MEKS; g; g = g->NEXT) {
                    const int32_t cid = NATTVALUE(g, NAG_PERSONAL, NAS_CID);
                    if (g->G != GG_CHARACTER || !scene_of.count(cid) || scene_of[cid] != number)
                        continue;
                    const std::string where = f + " seed " + BSTR(seed) + ": " + GEARNAME(g);
                    GEAR* home = SEEKGEARBYNAME(scene->SUBCOM, GEARSATTVALUE(g, "HOME"));
                    ASSERT_NE(home, nullptr) << where << ": no such home";
                    EXPECT_TRUE(inside(home, NATTVALUE(g, NAG_LOCATION, NAS_X),
                                       NATTVALUE(g, NAG_LOCATION, NAS_Y)))
                        << where << " is not at home";
                    if (to_see.count(cid)) {
                        const POINT p = unseen_spot(gb, home);
                        EXPECT_EQ(p.X, 0)
                            << where << " stands unseen from every street at " << p.X << "," << p.Y
                            << " in " << GEARNAME(home) << ", and nobody names them with it";
                    }
                    EXPECT_TRUE(named_on_the_map(gb, home))
                        << where << ": nothing on the map names " << GEARNAME(home);
                }
                gb->SCENE = nullptr; // the scene belongs to the adventure
                DISPOSECAMPAIGN(camp);
            }
            DISPOSEGEAR(fresh);
        }
        DISPOSEGEAR(adv);
    }
}

// The end of a paid job says what it pays: every line that puts money in the player's
// purse shows, on the same line, a message with the amount.
TEST_F(ShippedContent, EveryPayLineSaysTheAmount) {
    int pays = 0;
    for (const char* pattern : {"ADV_*.txt", "ENC_*.txt", "PLOT*.txt", "STORY_*.txt", "ARC_*.txt"})
        for (const std::string& f : files(std::string(SERIES_DIRECTORY) + pattern)) {
            GEAR* list = read_design_file(SERIES_DIRECTORY + f);
            walk(list, [&](GEAR* g) {
                for (SATT* s = g->SA; s; s = s->NEXT) {
                    std::vector<std::string> w;
                    std::string rest = RETRIEVEASTRING(s->INFO);
                    while (rest.find_first_not_of(" \t") != std::string::npos)
                        w.push_back(upper(EXTRACTWORD(rest)));
                    for (size_t i = 0; i + 4 < w.size(); ++i) {
                        if (w[i] != "GRABPCPILOT" || w[i + 1] != "GADDNATT" || w[i + 2] != "4" ||
                            w[i + 3] != "2" ||
                            w[i + 4].find_first_not_of("0123456789") != std::string::npos)
                            continue;
                        ++pays;
                        bool said = false;
                        for (size_t j = 0; j + 1 < w.size(); ++j)
                            if (w[j] == "SAY" || w[j] == "PRINT" || w[j] == "ALERT")
                                said = said ||
                                       contains(AS_GETSTRING(g, "msg" + w[j + 1]), "$" + w[i + 4]);
                        EXPECT_TRUE(said) << f << ": " << GEARNAME(g) << " pays $" << w[i + 4]
                                          << " without saying so: " << s->INFO;
                    }
                }
            });
            DISPOSEGEAR(list);
        }
    EXPECT_GE(pays, 10);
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
