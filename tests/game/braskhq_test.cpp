/*
 * Exercises the headquarters of a unit: pricing, saving and loading, the mecha and pilot rosters,
 * hiring, and the way in from the main menu. A typical case builds a unit gear with characters in
 * SUBCOM and mecha or swag in INVCOM, queues menu answers on the scripted front end, then calls
 * one screen. The answers must be queued first, because a screen runs to its end inside that call.
 * Results are read from the gear tree, the transcript and the files in the save folder, which
 * hiring and quitting keep in step with the unit.
 */
#include "core/modules.h"
#include "game/braskhq.h"

#include "core/config.h"
#include "game/charfile.h"
#include "game/gamestarts.h"
#include "game/modes.h"
#include "game/savefiles.h"
#include "game/unitfile.h"
#include "game/zkbrask.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "tests/game/modes_fixture.h"
#include "tests/rules/gear_builder.h"
#include "world/board.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Builds a free-standing gear with no parent. The caller owns it until it is inserted into a unit,
// after which disposing of the unit covers it too; a gear that stays loose, such as a shop design,
// needs its own DISPOSEGEAR.
GEAR* named(int16_t kind, const std::string& name) {
    GEAR* g = NEWGEAR(nullptr);
    g->G = kind;
    INITGEAR(g);
    SETSATT(g, "name <" + name + ">");
    return g;
}

// The purse is a numeric attribute on the unit itself, not on a member, so buying and selling in
// these cases change the value set here.
GEAR* new_unit(const std::string& name, int32_t cash) {
    GEAR* u = named(GG_UNIT, name);
    SETNATT(u, NAG_EXPERIENCE, NAS_CREDITS, cash);
    return u;
}

int32_t cash(GEAR* unit) {
    return NATTVALUE(unit, NAG_EXPERIENCE, NAS_CREDITS);
}

// Adds the restoring of two global service tables to the base fixture, since cases and started
// modules may replace entries in them.
class Headquarters : public test::ModesTest {
  protected:
    // Copied while the fixture object is built, which is before the test body can install
    // anything, so TearDown puts back what was there before the case.
    BraskServices saved = brask_services();
    GameStartServices saved_starts = game_start_services();
    void TearDown() override {
        finish_modules(); // those a case started, so their hooks do not reach later tests
        brask_services() = saved;
        game_start_services() = saved_starts;
        ModesTest::TearDown();
    }
};

// From skill 11 the buying price drops 2 percent a point until it stops at 60 percent: skill 20
// gives 10000 - 20 percent = 8000, and 30 and 55 both give 6000. The sale share from 11 is 30
// percent plus one for each point above 10, capped at 60: skill 35 gives 5500.
TEST(BraskPrices, TheShoppingSkillSetsDiscountAndSaleShare) {
    struct Case {
        int shopping;
        int32_t buy;  // of a gear worth 10000
        int32_t sell; // of an intact gear worth 10000
    } cases[] = {
        {1, 10000, 10000}, {10, 10000, 10000}, {11, 9800, 3100}, {20, 8000, 4000},
        {30, 6000, 5000},  {35, 6000, 5500},   {40, 6000, 6000}, {55, 6000, 6000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(purchase_price(10000, c.shopping), c.buy) << c.shopping;
        EXPECT_EQ(sale_price(10000, 100, false, c.shopping), c.sell) << c.shopping;
    }
    // A destroyed mecha with 90 percent of its structure, worth 9000.
    EXPECT_EQ(sale_price(9000, 90, true, 10), 2700);
    // The skill share applies on top of the reduction for a wreck: the 2700 of the line above
    // times 60 percent is 1620.
    EXPECT_EQ(sale_price(9000, 90, true, 40), 1620);
    // Never below one credit, and no overflow on wild values.
    EXPECT_EQ(purchase_price(0, 30), 1);
    // A share of so small a value rounds down to nothing, so the result is lifted to one credit.
    EXPECT_EQ(sale_price(2, 10, true, 1), 1);
    // The value comes in as 64 bits and does not fit the price type, so it is clamped to V_MAX
    // rather than wrapped.
    EXPECT_EQ(purchase_price(int64_t{1} << 40, 1), V_MAX);
    // 60 percent of V_MAX, rounded down. The result fits 32 bits but the product V_MAX * 60 does
    // not, so the multiplication has to be done in a wider type.
    EXPECT_EQ(sale_price(V_MAX, 100, false, 40), 1288490188);
}

// The slash in the name must become %2F, or the path would point into a folder "ZKURed" instead of
// naming a file.
TEST_F(Headquarters, AUnitIsSavedUnderItsEscapedNameAndReadBackEqual) {
    GEAR* unit = new_unit("Red/Fox", 250000);
    INSERTSUBCOM(unit, named(GG_CHARACTER, "Ann"));
    GEAR* mek = named(GG_MECHA, "Kestrel");
    SETSATT(mek, "pilot <Ann>");
    INSERTINVCOM(unit, mek);
    INSERTINVCOM(unit, named(GG_SWAG, "Scrap"));
    ASSERT_TRUE(SAVEUNIT(unit));
    const std::string path = saves + "ZKURed%2FFox.txt";
    ASSERT_TRUE(fs::exists(path));
    GEAR* back = load_saved_gears(path);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(is_unit(back));
    // The copies are different objects, so they are compared by the text they would save as, which
    // covers members, inventory and attributes together.
    EXPECT_EQ(test::saved_form(back), test::saved_form(unit));
    // The pilot link is stored as a name, not a pointer, so it has to resolve again among the
    // members that were read back.
    EXPECT_EQ(FINDMECHASPILOT(back, back->INVCOM), back->SUBCOM);
    DISPOSEGEAR(back);

    // A save cut short is refused and the file stays as it was.
    const std::string whole = test::read_bytes(path);
    test::write_bytes(path, whole.substr(0, whole.size() / 3));
    EXPECT_EQ(load_saved_gears(path), nullptr);
    EXPECT_EQ(test::read_bytes(path).size(), whole.size() / 3);
    EXPECT_FALSE(SAVEUNIT(unit->SUBCOM)); // no unit: nothing is written
    DISPOSEGEAR(unit);
}

// Building the mecha menu also tidies the unit: a pilot name that matches no member is removed
// from the mecha. Here Cid is not in the unit, so Beta loses the attribute while Alpha keeps its
// own.
TEST_F(Headquarters, AMechaWhosePilotLeftShowsNoneAndForgetsTheName) {
    GEAR* unit = new_unit("Gone", 0);
    INSERTSUBCOM(unit, named(GG_CHARACTER, "Bea"));
    GEAR* a = named(GG_MECHA, "Alpha");
    SETSATT(a, "pilot <BEA>"); // names match without regard to case
    GEAR* b = named(GG_MECHA, "Beta");
    SETSATT(b, "pilot <Cid>");
    INSERTINVCOM(unit, a);
    INSERTINVCOM(unit, b);
    INSERTINVCOM(unit, named(GG_SWAG, "Scrap"));
    RPGMENU* menu = CREATEHQMECHAMENU(unit);
    std::vector<std::string> texts;
    std::vector<int32_t> values;
    // The texts and values are copied out because the items go away with the menu.
    for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT) {
        texts.push_back(i->MSG);
        values.push_back(i->VALUE);
    }
    DISPOSERPGMENU(menu);
    // The pilot shown is the member's own name, "Bea", not the spelling "BEA" stored on the mecha.
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha (Bea)", "Beta", "JUNK: Scrap"}));
    // Mecha are numbered by position from 1, while a junk line carries -1, the value that also
    // means leaving the screen.
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, -1}));
    EXPECT_EQ(GEARSATTVALUE(b, "pilot"), "");
    // GEARSATTVALUE gives an empty string for a missing attribute as well as a blank one, so this
    // check proves that the attribute itself is gone.
    EXPECT_EQ(FINDSATT(b->SA, "pilot"), nullptr);
    EXPECT_EQ(GEARSATTVALUE(a, "pilot"), "BEA");

    menu = CREATEHQPILOTMENU(unit);
    EXPECT_EQ(menu->FIRSTITEM->MSG, "Bea +");
    DISPOSERPGMENU(menu);
    DISPOSEGEAR(unit);
}

// A name too long for the roster's line (60 cells on the scripted screen) is cut so
// that the mark of a pilot with a mecha stays, also after the letter keys.
TEST_F(Headquarters, TheRosterCutsALongNameAndKeepsThePilotsMark) {
    // Longer than the whole line, so the cut is needed with and without a letter key.
    const std::string long_name =
        "Alexandrina Bartholomew-Quist of the Salt Coast Glassworks and Kilns";
    ASSERT_GT(long_name.size(), 60u);
    for (bool letters : {false, true}) {
        test::Switch keys(CHEAT_BRASKMODE_PILOTSMENU_ADDMENUKEY, letters);
        GEAR* unit = new_unit("Long", 0);
        INSERTSUBCOM(unit, named(GG_CHARACTER, long_name));
        INSERTSUBCOM(unit, named(GG_CHARACTER, "Bea"));
        GEAR* mek = named(GG_MECHA, "Kestrel");
        // The link holds the full name. Shortening is for display alone, so the mecha is still
        // found and the mark still shown.
        SETSATT(mek, "pilot <" + long_name + ">");
        INSERTINVCOM(unit, mek);
        RPGMENU* menu = CREATEHQPILOTMENU(unit);
        ASSERT_EQ(menu->NUMITEM, 2);
        const std::string prefix = letters ? "a) " : "";
        const std::string first = menu->FIRSTITEM->MSG;
        // One cell stays free, as on a menu's last row.
        EXPECT_EQ(first.size(), 59u) << first;
        // Of the 59 cells used, 2 go to the mark, leaving 57 for the name; with the "a) " key 3
        // more go, leaving 54. The name gives way, not the key or the mark.
        EXPECT_EQ(first, prefix + long_name.substr(0, 57 - prefix.size()) + " +");
        EXPECT_EQ(menu->FIRSTITEM->NEXT->MSG, (letters ? "b) " : "") + std::string("Bea"));
        DISPOSERPGMENU(menu);
        DISPOSEGEAR(unit);
    }
}

// A price is at least one credit, so a purse of 0 cannot pay for any design.
TEST_F(Headquarters, BuyingWithoutEnoughCreditsChangesNothing) {
    GEAR* unit = new_unit("Poor", 0);
    GEAR* design = named(GG_SWAG, "Crate");
    design->V = 5;
    fe.choose_value(1);
    PURCHASEGEAR(unit, design);
    EXPECT_EQ(unit->INVCOM, nullptr);
    EXPECT_EQ(cash(unit), 0);
    EXPECT_TRUE(transcript_has("Donot Purchased"));

    SETNATT(unit, NAG_EXPERIENCE, NAS_CREDITS, 1000000);
    // Worked out with the same functions and skill as the shop should use, so the check follows
    // the gear's value instead of fixing a number here.
    const int32_t price = purchase_price(GEARVALUE(design), SKILLVALUE(unit, 21));
    fe.choose_value(1);
    PURCHASEGEAR(unit, design);
    ASSERT_NE(unit->INVCOM, nullptr);
    EXPECT_EQ(GEARNAME(unit->INVCOM), "Crate");
    EXPECT_EQ(cash(unit), 1000000 - price);
    // The unit receives a copy. The design stays with the caller and can be bought again, which is
    // why both are disposed of at the end.
    EXPECT_NE(unit->INVCOM, design);

    // Selling brings the sale price and removes the gear.
    const int32_t sale = sale_price(GEARVALUE(unit->INVCOM), PERCENTDAMAGED(unit->INVCOM),
                                    DESTROYED(unit->INVCOM), SKILLVALUE(unit, 21));
    // Backing out of the question must leave the gear in place; the sale below then works on that
    // same gear.
    fe.cancel();
    SELLGEAR(unit, unit->INVCOM);
    EXPECT_NE(unit->INVCOM, nullptr);
    fe.choose_value(1);
    SELLGEAR(unit, unit->INVCOM);
    EXPECT_EQ(unit->INVCOM, nullptr);
    EXPECT_EQ(cash(unit), 1000000 - price + sale);
    done();
    DISPOSEGEAR(design);
    DISPOSEGEAR(unit);
}

TEST_F(Headquarters, ChoosingAJunkLineLeavesTheMechaScreen) {
    GEAR* unit = new_unit("Junkers", 0);
    INSERTINVCOM(unit, named(GG_MECHA, "Alpha"));
    INSERTINVCOM(unit, named(GG_SWAG, "Scrap"));
    // One answer is enough: the line's value of -1 ends the screen, so a further menu would find
    // the script empty.
    fe.choose("JUNK: Scrap");
    EXAMINEUNITMECHA(unit);
    done();
    DISPOSEGEAR(unit);
}

TEST_F(Headquarters, PilotsAreAssignedFromTheMechaScreen) {
    GEAR* unit = new_unit("Pairs", 0);
    INSERTSUBCOM(unit, named(GG_CHARACTER, "Ann"));
    INSERTSUBCOM(unit, named(GG_CHARACTER, "Bo"));
    GEAR* mek = named(GG_MECHA, "Alpha");
    INSERTINVCOM(unit, mek);
    // Picks the mecha, asks to assign a pilot, takes Bo, leaves the mecha's menu and then the
    // list.
    fe.choose("Alpha").choose_value(1).choose("Bo").choose_value(-1).cancel();
    EXAMINEUNITMECHA(unit);
    done();
    // Bo is the second member, so this fails if the screen takes the first character whatever was
    // chosen.
    EXPECT_EQ(FINDMECHASPILOT(unit, mek), unit->SUBCOM->NEXT);
    DISPOSEGEAR(unit);
}

TEST_F(Headquarters, ANewCharacterIsToldHowToJoinAndAnEmptyRosterSaysSo) {
    start_game_mode_modules();
    CAMPAIGN* camp = NEWCAMPAIGN();
    GEAR* unit = new_unit("Fresh", 0);
    // The campaign owns the unit from here on, so the test disposes of the campaign and not of the
    // unit.
    camp->SOURCE = unit;
    GEAR* mek = named(GG_MECHA, "Alpha");
    INSERTINVCOM(unit, mek);
    // Nobody to assign yet: the pilot menu says so.
    fe.choose_value(1).choose("Alpha").choose_value(1).choose("No Characters");
    fe.choose_value(-1).cancel();
    // A new character goes to its own file and the player learns how to hire it.
    fe.choose_value(4).choose_value(0).choose_value(NAV_FEMALE).type("Gil");
    fe.choose_value(3).choose("Gil").choose_value(1).choose_value(-1);
    // Hired, Gil pilots the mecha; with no mecha the pilot screen tells that too.
    fe.choose_value(1).choose("Alpha").choose_value(1).choose("Gil").choose_value(-1).cancel();
    fe.choose_value(0);
    HQMAIN(camp);
    done();
    EXPECT_TRUE(transcript_has("Created"));
    // A list with no entries has to be shown with a line that says so, as with "No Characters"
    // above.
    for (const auto& menu : fe.menus())
        EXPECT_FALSE(menu.texts.empty()) << "an empty menu was shown";
    ASSERT_NE(unit->SUBCOM, nullptr);
    EXPECT_EQ(FINDMECHASPILOT(unit, mek), unit->SUBCOM);

    // Unlinked before it is disposed of, otherwise the unit's inventory would still point at freed
    // memory when the pilot screen walks it.
    DELINKGEAR(unit->INVCOM, mek);
    DISPOSEGEAR(mek);
    fe.choose("Gil").choose_value(1).choose("No Meks").choose_value(-1).cancel();
    EXAMINEUNITPILOTS(unit);
    done();
    DISPOSECAMPAIGN(camp);
}

TEST_F(Headquarters, HiringTakesAGoodFileAndRefusesADamagedOne) {
    GEAR* unit = new_unit("Hirers", 0);
    GEAR* pc = named(GG_CHARACTER, "Cy");
    ASSERT_TRUE(SAVECHAR(pc));
    DISPOSEGEAR(pc);
    // The text stops right after the Stats heading, so the reader runs out of data inside the
    // gear.
    test::write_bytes(saves + "CHABroken.txt", "0 2 0 0 0\r\nStats\r\n");

    // Choosing the damaged file brings a message and then the list again, so Cy can still be
    // picked in the same visit.
    fe.choose("Broken").choose("Cy").choose_value(1).choose_value(-1);
    ADDPILOTTOUNIT(unit);
    done();
    EXPECT_TRUE(transcript_has("Corrupt File"));
    EXPECT_TRUE(fs::exists(saves + "CHABroken.txt"));
    // Hiring moves the character: once Cy is in the unit his own file goes, so he does not exist
    // twice. The damaged file is kept.
    EXPECT_FALSE(fs::exists(saves + "CHACy.txt"));
    ASSERT_NE(unit->SUBCOM, nullptr);
    EXPECT_EQ(GEARNAME(unit->SUBCOM), "Cy");
    // The unit was saved with its new member.
    GEAR* back = load_saved_gears(saves + "ZKUHirers.txt");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GEARNAME(back->SUBCOM), "Cy");
    DISPOSEGEAR(back);
    DISPOSEGEAR(unit);
}

// The scripted front end, noting each character sheet with the number of menus run
// before it.
struct SheetsShown : ScriptedFrontEnd {
    // Pairs the name on the sheet with the number of menus run so far, which fixes when the sheet
    // was drawn.
    std::vector<std::pair<std::string, size_t>> sheets;
    void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD*, const Area&) override {
        sheets.emplace_back(GEARNAME(pc), menus().size());
    }
};

TEST_F(Headquarters, TheHireQuestionShowsTheCharactersSheet) {
    SheetsShown shown;
    // Takes the place of the fixture's front end, so the script and transcript are checked on this
    // object rather than through done().
    install_frontend(&shown);
    GEAR* unit = new_unit("Hirers", 0);
    GEAR* pc = named(GG_CHARACTER, "Cy");
    ASSERT_TRUE(SAVECHAR(pc));
    DISPOSEGEAR(pc);
    shown.choose("Cy").choose_value(-1).cancel(); // asked, not hired
    ADDPILOTTOUNIT(unit);
    EXPECT_FALSE(shown.failed()) << shown.transcript_text();
    EXPECT_TRUE(shown.script_done()) << shown.transcript_text();
    // Guards the index below: menu 0 is the file list and menu 1 the question.
    ASSERT_GE(shown.menus().size(), 2u);
    EXPECT_EQ(shown.menus()[1].texts, (std::vector<std::string>{"Hire Character", "Search Again"}));
    // Drawn after the file list and before the question.
    EXPECT_EQ(shown.sheets, (std::vector<std::pair<std::string, size_t>>{{"Cy", 1}}));
    EXPECT_EQ(unit->SUBCOM, nullptr);
    EXPECT_TRUE(fs::exists(saves + "CHACy.txt"));
    // The local front end is about to go out of scope, so the fixture's one is put back before
    // anything else can draw on it.
    install_frontend(&fe);
    DISPOSEGEAR(unit);
}

// The reverse of hiring: the character gets a file of its own and the unit is saved again without
// it, so both files agree.
TEST_F(Headquarters, ACharacterWhoQuitsIsSavedToItsOwnFile) {
    GEAR* unit = new_unit("Leavers", 0);
    INSERTSUBCOM(unit, named(GG_CHARACTER, "Dee"));
    fe.choose("Dee").choose_value(-2);
    EXAMINEUNITPILOTS(unit);
    done();
    EXPECT_EQ(unit->SUBCOM, nullptr);
    GEAR* back = load_saved_gears(saves + "CHADee.txt");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GEARNAME(back), "Dee");
    DISPOSEGEAR(back);
    GEAR* saved_unit = load_saved_gears(saves + "ZKULeavers.txt");
    ASSERT_NE(saved_unit, nullptr);
    EXPECT_EQ(saved_unit->SUBCOM, nullptr);
    DISPOSEGEAR(saved_unit);
    DISPOSEGEAR(unit);
}

TEST_F(Headquarters, ScreensOfOtherModesAreRefusedWhileAbsent) {
    // Another test of this program may have run the real start-up, which installs it.
    const BraskServices installed = brask_services();
    brask_services().DOTRAINING = nullptr;
    GEAR* unit = new_unit("Waiting", 0);
    INSERTSUBCOM(unit, named(GG_CHARACTER, "Eve"));
    // The refusal returns to the pilot's menu, so the script still has to leave that menu and then
    // the list.
    fe.choose("Eve").choose_value(2).choose_value(-1).cancel();
    EXAMINEUNITPILOTS(unit);
    done();
    EXPECT_TRUE(transcript_has("MSG Not available"));
    ASSERT_NE(unit->SUBCOM, nullptr);

    // With a screen installed it works on the joined list and the gears go back.
    GEAR* seen = nullptr;
    brask_services().DOTRAINING = [&](GEAR* pc) { seen = pc; };
    fe.choose("Eve").choose_value(2).choose_value(-1).cancel();
    EXAMINEUNITPILOTS(unit);
    done();
    // The screen was handed the very gear that is back in the unit afterwards, not a copy, so
    // changes made by training stay with the member.
    EXPECT_EQ(seen, unit->SUBCOM);
    DISPOSEGEAR(unit);
    // The installed function refers to the local variable seen and must not outlive this case.
    brask_services() = installed;
}

// Characters return to SUBCOM, and mecha and swag to INVCOM. The list pointer is passed by
// reference and comes back null, because the unit now owns the gears.
TEST_F(Headquarters, TheJoinedListIsSortedBackIntoTheUnit) {
    GEAR* unit = new_unit("Sorted", 0);
    GEAR* list = nullptr;
    APPENDGEAR(list, named(GG_MECHA, "M"));
    APPENDGEAR(list, named(GG_CHARACTER, "C"));
    APPENDGEAR(list, named(GG_SWAG, "S"));
    DETACHMEKCHAR(unit, list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(NUMSIBLINGGEARS(unit->SUBCOM), 1);
    EXPECT_EQ(NUMSIBLINGGEARS(unit->INVCOM), 2);
    // Gears on the loose list have no parent, so sorting them in has to set it, for the later
    // siblings as well as the first.
    EXPECT_EQ(unit->SUBCOM->PARENT, unit);
    EXPECT_EQ(unit->INVCOM->NEXT->PARENT, unit);
    DISPOSEGEAR(unit);
}

TEST_F(Headquarters, TheMainMenuCreatesAUnitACharacterAndHiresIt) {
    start_game_mode_modules();
    MainMenuSetup setup;
    setup.version = "test";
    fe.choose_value(MM_NEWUNIT).type("Fox").choose_value(0); // create, then leave the HQ
    fe.choose_value(MM_CREATECHARACTER)                      // the creator, easy mode
        .choose_value(0)
        .choose_value(NAV_FEMALE)
        .type("Gil");
    fe.choose_value(MM_LOADUNIT).choose("Fox");                        // back into the HQ
    fe.choose_value(3).choose("Gil").choose_value(1).choose_value(-1); // hire Gil
    fe.choose_value(0).choose_value(MM_QUIT);
    // Runs until MM_QUIT is chosen, so the whole visit is queued above.
    run_main_menu(setup, default_main_menu_handlers());
    done();
    EXPECT_FALSE(fs::exists(saves + "CHAGil.txt"));
    GEAR* unit = load_saved_gears(saves + "ZKUFox.txt");
    ASSERT_NE(unit, nullptr);
    // The purse comes through two visits to the headquarters, with a save and a load between them,
    // unchanged.
    EXPECT_EQ(cash(unit), NAV_STARTINGCASH);
    ASSERT_NE(unit->SUBCOM, nullptr);
    EXPECT_EQ(GEARNAME(unit->SUBCOM), "Gil");
    DISPOSEGEAR(unit);
}

TEST_F(Headquarters, AFailedSaveOnExitIsOfferedAgain) {
    CAMPAIGN* camp = NEWCAMPAIGN();
    camp->SOURCE = new_unit("Stubborn", 5);
    const std::string folder = saves + "missing/";
    // The folder does not exist yet, so the file cannot be created and the save fails.
    SAVE_UNIT_BASE = folder + "ZKU";
    // Giving up must still end the screen, with the unit left whole in the campaign for the second
    // visit below.
    fe.choose_value(0).choose_value(-1); // exit, the save fails, give up
    HQMAIN(camp);
    EXPECT_TRUE(transcript_has("Not saved"));
    fs::create_directories(folder);
    fe.choose_value(0); // this time the folder is there
    HQMAIN(camp);
    done();
    EXPECT_TRUE(fs::exists(folder + "ZKUStubborn.txt"));
    DISPOSECAMPAIGN(camp);
}

TEST_F(Headquarters, LoadingAFileThatHoldsNoUnitOpensNothing) {
    GEAR* pc = named(GG_CHARACTER, "Hal");
    // A sound gear file under a unit's file name: neither the name nor a good read proves that it
    // holds a unit, so the kind of the gear has to be checked.
    ASSERT_TRUE(save_gear_file(saves + "ZKUHal.txt", pc));
    DISPOSEGEAR(pc);
    CAMPAIGN* camp = NEWCAMPAIGN();
    camp->SOURCE = load_saved_gears(saves + "ZKUHal.txt");
    HQMAIN(camp); // refused with a message, no menu
    DISPOSECAMPAIGN(camp);
    done();
    EXPECT_TRUE(fe.menus().empty());
}

} // namespace
} // namespace zk
