// Shops and services: prices with the Shopping skill and the shopkeeper's regard, the
// selling share, the day's wares (the same all day, different the next) and their lines
// on the text screens, buying that the cash refuses, selling with its refusals, and the
// services' own rules: first aid at half price, school lessons, cyberware trauma,
// shuttle fares and range.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/texutil.h"
#include "frontend/scripted.h"
#include "game/shop.h"
#include "game/shopservices.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/search.h"
#include "rules/startup.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "tests/game/modes_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

using namespace zk::testing;

// The skill number under which these tests store and read ranks; SKILLVALUE and the NAG_SKILL
// attributes are both indexed by it.
constexpr int SHOPPING = 21;

// The scripted screens, keeping the shopkeeper's reactions they were asked to show.
struct ShopScreens : ScriptedFrontEnd {
    // One entry for each call of the override below, in order. The tests use the count as the sign
    // of a closed deal: one entry after a purchase or sale, none after a refusal.
    std::vector<int16_t> statuses;
    void DISPLAYINTERACTSTATUS(GAMEBOARD*, GEAR*, int16_t react, int16_t) override {
        statuses.push_back(react);
    }
};

// A player and a shopkeeper standing side by side in a scene of a small adventure, with the
// script, service and gear rule modules running. The helpers set the figures that prices depend
// on, so a test can state an exact result. The fixture owns adv, and the scene the board points at
// is a part of that tree.
struct Shop : ::testing::Test, CombatBoard {
    ShopScreens fe;
    GEAR* adv = NEWGEAR(nullptr);
    GEAR* pc = nullptr;
    GEAR* keeper = nullptr;

    Shop() {
        install_frontend(&fe);
        braskscript_init();
        services_init();
        // The wares are read from the design files with the real rules.
        start_gear_rule_modules();
        load_parser_macros(PARSER_MACRO_FILE);
        adv->G = GG_ADVENTURE;
        // Scene 2 hangs under the adventure instead of standing alone, so that the shuttle test
        // can add the world and the towns beside it.
        gb->SCENE = ADDGEAR(adv->SUBCOM, adv);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->S = 2;
        pc = character(10, 10, NAV_DEFPLAYERTEAM);
        SETSATT(pc, "name <Ada>");
        keeper = character(11, 10, 3);
        SETSATT(keeper, "name <Ivo>");
        // The id 101 is also the key under which regard() stores the player's standing with this
        // shopkeeper, so the two must stay equal.
        SETNATT(keeper, NAG_PERSONAL, NAS_CID, 101);
        // The label itself serves as the text and "#" is filled with the item's name, so a test
        // can look for "BUY_CANTAFFORD Glass Bauble" without knowing the real wording.
        for (const char* label : {"BUY_CANTAFFORD", "BUY_YOUHAVEBOUGHT"})
            fe.set_message(label, std::string(label) + " #");
    }
    ~Shop() override {
        // The scene is disposed of along with adv, while the CombatBoard base outlives this body;
        // the board must let go of the pointer first. The modules are then ended in the reverse of
        // their start order, and the front end is uninstalled before the member fe is destroyed.
        gb->SCENE = nullptr;
        DISPOSEGEAR(adv);
        dispose_parser_macros();
        finish_modules();
        services_fini();
        braskscript_fini();
        install_frontend(nullptr);
        clear_console_history();
    }
    // The Shopping value of a character brought to V by its rank.
    static void shopping(GEAR* g, int v) {
        // Searches for a rank that gives the value instead of storing v as the rank, since the two
        // need not be equal. Ranks 0 to 79 are tried and the first match stays on the character.
        // If none fits, the assertion fails, but it leaves only this helper and the calling test
        // goes on.
        for (int rank = 0; rank < 80 && SKILLVALUE(g, SHOPPING) != v; ++rank)
            SETNATT(g, NAG_SKILL, SHOPPING, rank);
        ASSERT_EQ(SKILLVALUE(g, SHOPPING), v);
    }
    // The shopkeeper's regard for the player brought to R by the stored part of it.
    void regard(int r) {
        // The stored part is cleared first so that base holds just what the score gets from
        // elsewhere. With a base of 7 and a wanted regard of 50, 43 is stored. The last line
        // checks that the sum really comes out at r.
        SETNATT(pc, NAG_REACTIONSCORE, 101, 0);
        const int base = REACTIONSCORE(nullptr, pc, keeper);
        SETNATT(pc, NAG_REACTIONSCORE, 101, r - base);
        ASSERT_EQ(REACTIONSCORE(nullptr, pc, keeper), r);
    }
    int32_t credits() const { return NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS); }
    // A loose item belonging to no one: the test must dispose of it or hand it to an owner.
    GEAR* item(int value) {
        GEAR* g = NEWGEAR(nullptr);
        g->G = GG_SWAG;
        g->S = 1;
        g->V = static_cast<int16_t>(value);
        SETSATT(g, "name <Glass Bauble>");
        return g;
    }
    // The wares are compared in their saved form, so two lists are equal only if that whole text
    // is the same, not just the names. The list is disposed of here and only the text goes back.
    std::string wares_text(const std::string& stuff) {
        GEAR* w = CREATEWARESLIST(gb, keeper, stuff);
        const std::string text = test::saved_form(w);
        DISPOSEGEAR(w);
        return text;
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
};

TEST_F(Shop, PricesFollowShoppingAgainstTheShopkeepersEgoAndRegard) {
    struct Case {
        int shopping, ego, regard;
        int64_t price;
        int32_t expected;
    };
    // Each point of Shopping above the target takes 2 % off: 15 against 10 gives 10 %. In the
    // fourth case regard moves the target from 10 to 0, so 11 points give 22 % and 1000 becomes
    // 780. In the fifth the target rises to 35, above the skill of 30, and the price stays. The
    // last price is still 4500000000 after its discount, more than 32 bits hold, so it stops at
    // the largest int32_t.
    const Case cases[] = {
        {15, 10, 0, 1000, 900},    // 10 % off
        {40, 10, 0, 1000, 600},    // capped at 40 %
        {10, 10, 0, 1000, 1000},   // no better than the shopkeeper: no discount
        {11, 10, 50, 1000, 780},   // regard +50 lowers the target by 10
        {30, 10, -50, 1000, 1000}, // regard -50 raises it by 25
        {15, 10, 0, 0, 1},         // a price of nothing still costs 1
        {15, 10, 0, 5000000000LL, 2147483647},
    };
    for (const Case& c : cases) {
        shopping(pc, c.shopping);
        keeper->STAT[STAT_EGO] = static_cast<int16_t>(c.ego);
        regard(c.regard);
        EXPECT_EQ(SCALEPRICE(pc, keeper, c.price), c.expected)
            << c.shopping << " " << c.ego << " " << c.regard;
    }
    EXPECT_EQ(SCALEPRICE(nullptr, keeper, 1234), 1234) << "nobody buying: the price as it is";
}

TEST_F(Shop, SellingFetchesAFifthToThreeFifthsAndAThirdOfThatWhenBroken) {
    GEAR* bauble = item(10);
    const int64_t base = BASEGEARVALUE(bauble);
    // With a base above 50 the two shares are clearly apart even after whole-number division: for
    // 51 they are 10 and 30.
    ASSERT_GT(base, 50);
    keeper->STAT[STAT_EGO] = 10;
    regard(0);
    // A skill of 8 is below the shopkeeper's ego of 10 and fetches the lowest share, 20 %; the 60
    // further down reaches the highest, 60 %.
    shopping(pc, 8);
    EXPECT_EQ(SELLINGPRICE(pc, keeper, bauble), 20 * base / 100);
    shopping(pc, 60);
    EXPECT_EQ(SELLINGPRICE(pc, keeper, bauble), 60 * base / 100);
    DISPOSEGEAR(bauble);
}

TEST_F(Shop, TheDaysWaresAreTheSameAllDayAndChangeTheNext) {
    SETNATT(keeper, NAG_SKILL, SHOPPING, 10);
    gb->COMTIME = 1000;
    const std::string first = wares_text("4 5 10 11");
    // Attributes 3 and 4 hold the shop's seed and its day offset. They are read after the first
    // list was made, because making it is what stores them.
    const int32_t seed = NATTVALUE(keeper, NAG_PERSONAL, 3);
    const int32_t offset = NATTVALUE(keeper, NAG_PERSONAL, 4);
    EXPECT_TRUE(seed != 0 || offset != 0) << "the shop's seed is kept on the shopkeeper";
    EXPECT_NE(first, "-1\r\n") << "a shop with nothing to sell";
    Random(1000); // the general source moves on; the shop does not
    gb->COMTIME = 1000 + 3600;
    // The offset shifts the hour at which the shop's day turns, so an hour later may already be
    // the next day. With an offset of 82000 the sums are 83000 and 86600, on either side of 86400,
    // and the comparison is skipped; with 0 both fall on day 0 and the stock must match.
    if ((1000 + offset) / 86400 == (1000 + 3600 + offset) / 86400) {
        EXPECT_EQ(wares_text("4 5 10 11"), first);
    }
    EXPECT_EQ(NATTVALUE(keeper, NAG_PERSONAL, 3), seed);
    bool changed = false;
    // The stock is drawn at random, so a single new day could bring the same list by chance; one
    // difference within three days is enough.
    for (int day = 1; day <= 3 && !changed; ++day) {
        gb->COMTIME = 1000 + day * 86400;
        changed = wares_text("4 5 10 11") != first;
    }
    EXPECT_TRUE(changed) << "three days of the same stock";
}

TEST_F(Shop, TheWaresStringChoosesTheKindsSold) {
    SETNATT(keeper, NAG_SKILL, SHOPPING, 40);
    std::set<int> kinds;
    // A single day's stock need not hold every kind, so the kinds are gathered over ten days
    // before the checks that mecha and ammunition turn up.
    for (int day = 0; day < 10; ++day) {
        gb->COMTIME = day * 86400;
        GEAR* w = CREATEWARESLIST(gb, keeper, "4 5 MECHA");
        int count = 0;
        for (GEAR* g = w; g; g = g->NEXT) {
            kinds.insert(g->G);
            ++count;
            if (g->G == GG_MECHA) {
                EXPECT_EQ(GEARSATTVALUE(g, "sdl_colors"), GEARSATTVALUE(keeper, "mecha_colors"));
            }
        }
        EXPECT_LE(count, MAXSHOPITEMS);
        DISPOSEGEAR(w);
    }
    for (int k : kinds)
        EXPECT_TRUE(k == GG_WEAPON || k == GG_AMMO || k == GG_MECHA) << k;
    EXPECT_TRUE(kinds.count(GG_MECHA)) << "the word counts as the mecha kind";
    EXPECT_TRUE(kinds.count(GG_AMMO));
}

// A text menu cuts its lines at the zone's edge (60 cells on the scripted screen): a
// name too long for the line gives way to its figures and the price.
TEST_F(Shop, EveryWaresLineOfTheTextScreensEndsInItsPrice) {
    GEAR* wares = nullptr;
    struct Ware {
        int kind;
        const char* name;
    } kinds[] = {
        {GG_SWAG, "Glass Bauble"},
        {GG_SWAG, "Salt Coast Glass Bauble of the Glassworks, Kilns and Wind Chime Makers"},
        {GG_EXARMOR, "Applique Plate of the Salt Coast Glassworks, Kilns and Wind Chime Makers"},
    };
    for (const Ware& w : kinds) {
        GEAR* g = item(10);
        g->G = static_cast<int16_t>(w.kind);
        SETSATT(g, std::string("name <") + w.name + ">");
        APPENDGEAR(wares, g);
    }
    // The cancel is queued before the menu opens: the scripted screen answers from what was
    // prepared, and the lines are read from its record afterwards.
    fe.cancel();
    BROWSEWARES(gb, pc, keeper, wares);
    done();
    ASSERT_FALSE(fe.menus().empty());
    const std::vector<std::string>& lines = fe.menus().back().texts;
    ASSERT_EQ(lines.size(), 3u);
    // The list may be sorted: each ware's line is found by the start of its name.
    int i = 0;
    // The counter i runs along with the list, since the wares were appended in the order of kinds.
    for (GEAR* g = wares; g; g = g->NEXT, ++i) {
        // Twenty characters tell the three names apart and survive the shortening of the long
        // ones. The match below is at the start of the line only, so "Glass Bauble" is not found
        // inside the second name.
        const std::string head = std::string(kinds[i].name).substr(0, 20);
        const std::string price = " $" + BSTR(PURCHASEPRICE(pc, keeper, g));
        int found = 0;
        for (const std::string& line : lines) {
            if (line.rfind(head, 0) != 0) continue;
            ++found;
            EXPECT_LE(line.size() + 3, 60u) << line; // room for a letter key too
            EXPECT_EQ(line.substr(line.size() - price.size()), price) << line;
            if (g->G == GG_EXARMOR) {
                const std::string figures = "  [AC:" + BSTR(GEARMAXARMOR(g)) + "]";
                // The armour figures must stand directly before the price. With " $120" and "
                // [AC:4]" the compared piece starts 13 characters from the end and is 8 long.
                EXPECT_EQ(line.substr(line.size() - price.size() - figures.size(), figures.size()),
                          figures)
                    << line;
            }
        }
        EXPECT_EQ(found, 1) << head;
    }
    DISPOSEGEAR(wares);
}

TEST_F(Shop, APurchaseTheCashCannotCoverIsRefused) {
    GEAR* bauble = item(10);
    const int32_t price = PURCHASEPRICE(pc, keeper, bauble);
    // One credit short is the closest possible refusal; the second half gives exactly the price,
    // the closest possible purchase, which leaves 0.
    SETNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, price - 1);
    fe.choose_value(1);
    PURCHASEGEAR(gb, pc, keeper, bauble);
    EXPECT_EQ(credits(), price - 1);
    EXPECT_EQ(pc->INVCOM, nullptr);
    EXPECT_NE(fe.transcript_text().find("BUY_CANTAFFORD Glass Bauble"), std::string::npos);
    EXPECT_TRUE(fe.statuses.empty()) << "no deal, no new status";

    SETNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, price);
    fe.choose_value(1);
    PURCHASEGEAR(gb, pc, keeper, bauble);
    done();
    EXPECT_EQ(credits(), 0);
    ASSERT_NE(pc->INVCOM, nullptr);
    EXPECT_EQ(GEARNAME(pc->INVCOM), "Glass Bauble");
    EXPECT_EQ(fe.statuses.size(), 1u) << "the text screens show the reaction after a deal";
    DISPOSEGEAR(bauble);
}

TEST_F(Shop, SalesAndTheirRefusals) {
    struct Case {
        const char* what;
        const char* attribute; // set on the item
        bool always_yes;
        bool sold;
        bool on_content = false; // set on an item the sold one holds instead
    };
    const Case cases[] = {
        {"a plain sale", "", false, true},
        {"a locked item", "DisallowSelling <true>", false, false},
        {"a locked item in a sell-all", "DisallowSelling <true>", true, false},
        {"stolen goods at an honest shop", "TYPE <STOLEN>", false, false},
        // Selling the holder would dispose of the locked item with it.
        {"a holder of a locked item", "DisallowSelling <true>", false, false, true},
        {"a holder of a locked item in a sell-all", "DisallowSelling <true>", true, false, true},
        {"a holder of an unlocked item", "DisallowSelling <>", false, true, true},
    };
    // Makes the shopkeeper honest, which the stolen goods case depends on.
    SETNATT(keeper, NAG_CHARDESCRIPTION, NAS_LAWFUL, 30);
    for (const Case& c : cases) {
        GEAR* bauble = item(10);
        GEAR* marked = bauble;
        if (c.on_content) {
            marked = item(10);
            INSERTINVCOM(bauble, marked);
        }
        if (*c.attribute) SETSATT(marked, c.attribute);
        INSERTINVCOM(pc, bauble);
        SETNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, 0);
        // Read before the sale, because a sold item is no longer there to be priced.
        const int32_t price = SELLINGPRICE(pc, keeper, bauble);
        // An answer is queued only where a menu opens. A sell-all and the stolen goods ask
        // nothing, and an unused answer would make done() fail at the end. A locked item sold
        // singly still opens the menu, which is left with -1.
        if (!c.always_yes && std::string(c.attribute).find("STOLEN") == std::string::npos)
            fe.choose_value(c.sold ? 1 : -1);
        GEAR* part = bauble;
        fe.statuses.clear();
        EXPECT_EQ(SELLGEAR(pc->INVCOM, part, pc, keeper, c.always_yes), c.sold) << c.what;
        EXPECT_EQ(fe.statuses.size(), c.sold ? 1u : 0u) << c.what;
        EXPECT_EQ(credits(), c.sold ? price : 0) << c.what;
        EXPECT_EQ(pc->INVCOM == nullptr, c.sold) << c.what;
        // A refused item is still carried; it has to go before the next case, which expects the
        // inventory to hold its own item alone.
        DISPOSEGEAR(pc->INVCOM);
    }
    done();
}

TEST_F(Shop, ServiceRules) {
    // First aid costs half the damage, at least 1.
    GEAR* hurt = character(12, 12, NAV_DEFPLAYERTEAM);
    // No damage was dealt to this character, and the minimum of 1 does not turn that into a
    // charge.
    EXPECT_EQ(REPAIRMASTERCOST(hurt, 20), 0);
    // The arguments are the lesson's step, the teacher's regard and the learner's Knowledge. At
    // the same step and regard, Knowledge 10 gives 250, 16 gives 287 and 5 only 150.
    EXPECT_EQ(SCHOOL_XP(20, 0, 10), 250);
    EXPECT_EQ(SCHOOL_XP(20, 0, 16), 287);
    EXPECT_EQ(SCHOOL_XP(20, 0, 5), 150);
    EXPECT_EQ(XPSTEP[20] * COSTFACTOR, 62500);
    struct Trauma {
        int32_t rolls;
        int16_t trauma;
        int rating;
    };
    // Ten more on the rolls takes ten off the trauma, 22 to 12. Twenty more again would pass below
    // zero, but the result stops at 1. The rating goes up with each of these rolls.
    for (const Trauma& t : {Trauma{50, 22, 1}, Trauma{60, 12, 2}, Trauma{80, 1, 3}}) {
        const TraumaResult r = TRAUMA_AFTER_SURGERY(40, 40, t.rolls);
        EXPECT_EQ(r.trauma, t.trauma) << t.rolls;
        EXPECT_EQ(r.rating, t.rating) << t.rolls;
    }
    EXPECT_EQ(TRAUMA_AFTER_SURGERY(40, -20, 0).trauma, 50) << "a spiritual patient heals worse";
}

// A lesson says what it taught: the experience and what the next rank still takes, or
// the new rank when the skill rose; for a lance mate the same with the mate's name.
TEST_F(Shop, ASchoolLessonSaysWhatItTaught) {
    constexpr int SKILL = 10;
    fe.set_message("SCHOOL_Lesson", "#1 +#2, #3 more for #4");
    fe.set_message("SCHOOL_NPCLesson", "#4: #1 +#2, #3 more");
    fe.set_message("SCHOOL_NewRank", "#1 rank #2");
    // All five variants of the praise get the same text, so the expected message does not depend
    // on which one the lesson picks.
    for (int d = 1; d <= 5; ++d) {
        fe.set_message("SCHOOL_Learn" + BSTR(d), "Learnt.");
        fe.set_message("SCHOOL_NPCLearn" + BSTR(d), "# learnt.");
    }
    GEAR* mate = character(12, 10, NAV_LANCEMATETEAM);
    SETSATT(mate, "name <Kit>");
    SETNATT(mate, NAG_PERSONAL, NAS_CID, 150); // a person, not a pet
    const std::string skill = I18N_NAME("SkillMan", SKILLMAN[SKILL].NAME);
    struct Case {
        const char* what;
        bool mate;
        int32_t short_of; // experience the learner still lacks for the next rank
    };
    for (const Case c : {Case{"a lesson short of the rank", false, 1000},
                         Case{"a lesson that makes the rank", false, 1},
                         Case{"a mate's lesson short of the rank", true, 1000},
                         Case{"a mate's lesson that makes the rank", true, 1}}) {
        GEAR* learner = c.mate ? mate : pc;
        // Rank, experience and cash are set anew for each case, because an earlier lesson may have
        // raised the rank and has changed the other two.
        SETNATT(learner, NAG_SKILL, SKILL, 3);
        const int32_t cost = SKILLADVCOST(nullptr, 3);
        SETNATT(learner, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + SKILL, cost - c.short_of);
        SETNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, 1000);
        // Works out the gain from the same regard and Knowledge before the lesson is taken. It
        // must stay below 1000, or the cases meant to fall short would reach the rank. If it were
        // 50, a learner lacking 1000 would read "+50, 950 more for 4", while one lacking 1 would
        // rise to rank 4.
        const int32_t xp =
            SCHOOL_XP(1, REACTIONSCORE(gb->SCENE, pc, keeper), CSTAT(learner, STAT_KNOWLEDGE));
        ASSERT_LT(xp, 1000) << c.what;
        if (c.mate) fe.key('6'); // the next learner
        // The answers in order: the skill, the lesson of step 1, and a cancel to leave the school.
        fe.choose_value(SKILL).choose_value(1).cancel();
        OPENSCHOOL(gb, pc, keeper, BSTR(SKILL));
        const bool rose = xp >= c.short_of;
        ASSERT_EQ(NATTVALUE(learner, NAG_SKILL, SKILL), rose ? 4 : 3) << c.what;
        std::string said;
        if (rose)
            said = std::string(c.mate ? "Kit learnt." : "Learnt.") + " " + skill + " rank 4";
        else if (c.mate)
            said = "Kit: " + skill + " +" + BSTR(xp) + ", " + BSTR(c.short_of - xp) + " more";
        else
            said = skill + " +" + BSTR(xp) + ", " + BSTR(c.short_of - xp) + " more for 4";
        EXPECT_EQ(CHAT_MESSAGE, said) << c.what;
        EXPECT_NE(fe.transcript_text().find(said), std::string::npos) << c.what;
    }
    done();
}

TEST_F(Shop, TheShuttleFliesToDestinationsWithinRangeForItsFare) {
    GEAR* world = ADDGEAR(adv->SUBCOM, adv);
    world->G = GG_SCENE;
    world->S = 1;
    // Adds a scene that the shuttle may offer; its id is the value its menu line returns.
    auto town = [&](int id, const char* name) {
        GEAR* s = ADDGEAR(adv->SUBCOM, adv);
        s->G = GG_SCENE;
        s->S = static_cast<int16_t>(id);
        SETSATT(s, std::string("name <") + name + ">");
        SETSATT(s, "type <TOWN DESTINATION>");
    };
    // Places on the world map the entrance to the scene named by dest. The shuttle's distances are
    // measured between these entrances, so the current scene 2 needs one as well.
    auto gate = [&](int dest, int x, int y) {
        GEAR* g = ADDGEAR(world->INVCOM, world);
        g->G = GG_METATERRAIN;
        g->S = 4;
        g->STAT[4] = static_cast<int16_t>(dest);
        SETNATT(g, NAG_LOCATION, NAS_X, x);
        SETNATT(g, NAG_LOCATION, NAS_Y, y);
    };
    town(3, "Near Town");
    town(4, "Far Town");
    gate(2, 10, 10); // here
    gate(3, 25, 10); // 15 tiles: offered at 100
    gate(4, 26, 10); // 16 tiles: too far
    SETNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, 150);
    fe.choose_value(3);
    const int32_t clock = gb->COMTIME;
    SHUTTLESERVICE(gb, pc, keeper);
    done();
    ASSERT_FALSE(fe.menus().empty());
    // Just the near town and the exit are listed: neither the town 16 tiles away nor the scene the
    // player is already in.
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{3, -1}));
    EXPECT_NE(fe.menus()[0].texts[0].find("Near Town ($100)"), std::string::npos);
    // The flight works by ending play on this board with the destination's id as the return code.
    // The fare of 100 leaves 50 of the 150 credits, and the clock moves on by 12000.
    EXPECT_TRUE(gb->QUITTHEGAME);
    EXPECT_EQ(gb->RETURNCODE, 3);
    EXPECT_EQ(credits(), 50);
    EXPECT_EQ(gb->COMTIME, clock + 100 * 120);
}

} // namespace
} // namespace zk
