// Portraits chosen by the criteria in their file names and remembered on the character,
// drawn with or without their backdrop, or as the map sprite when there is none.
#include "panels_fixture.h"

#include "core/random.h"
#include "gfx/sdlinfo.h"

#include <set>

namespace zk::testing_gfx {
namespace {

// Each letter is read by its position: age, then charm, then mecha. So A rules out the young (-1)
// in first place but the plain (-1) in second. In the third place N wants no mecha, Y wants one,
// and x or - accepts either. For instance (JPx) takes age 0 with charm 0, but fails at age 1 on J
// and at charm 1 on P.
TEST(PortraitCriteria, TheBracketedLettersSuitAgeCharmAndMecha) {
    struct Case {
        const char* file;
        int age, charm;
        bool mecha, suits;
    } cases[] = {
        {"por_m_a(AUN).png", 0, -1, false, true},   // not young, plain, no mecha
        {"por_m_a(AUN).png", -1, -1, false, false}, // young
        {"por_m_a(AUN).png", 0, 0, false, false},   // not plain
        {"por_m_a(AUN).png", 0, -1, true, false},   // has a mecha
        {"por_f_b(OCY).png", 1, 1, true, true},     {"por_f_b(OCY).png", 0, 1, true, false},
        {"por_f_b(OCY).png", 1, 0, true, false},    {"por_f_b(OCY).png", 1, 1, false, false},
        {"por_m_c(JPx).png", 0, 0, false, true}, // not old, not charming, any mecha
        {"por_m_c(JPx).png", 1, 0, false, false},   {"por_m_c(JPx).png", -1, 1, true, false},
        {"por_m_d(YA-).png", -1, 0, true, true},    {"por_m_d(YA-).png", -1, -1, true, false},
        {"por_f_e(OC).png", -1, -1, false, true}, // two letters: no criteria
        {"por_f_f.png", 1, -1, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl::portrait_suits(c.file, c.age, c.charm, c.mecha), c.suits)
            << c.file << " " << c.age << " " << c.charm << " " << c.mecha;
}

// A picture folder with a few portraits of known criteria besides the other sheets.
class Portraits : public PanelWindow {
  protected:
    void SetUp() override {
        PanelWindow::SetUp();
        // Removing a link leaves its target alone, so the generated pictures survive when Image is
        // a link to them.
        fs::remove("Image");
        fs::create_directory("Image");
        // Everything except the por_ files is linked back, which leaves exactly the five portraits
        // below as candidates.
        for (const auto& e : fs::directory_iterator(generated_dir() / "Image"))
            if (e.path().filename().string().rfind("por_", 0) != 0)
                fs::create_symlink(e.path(), fs::path("Image") / e.path().filename());
        // All five names lead to one picture, so the drawing checks don't depend on which is
        // chosen.
        const fs::path picture = generated_dir() / "Image" / "por_m_plain.png";
        for (const char* name : {"por_m_a(AUN).png", "por_m_b(OCY).png", "por_f_c(OCY).png",
                                 "por_f_d(OC).png", "por_n_e.png"})
            fs::create_symlink(picture, fs::path("Image") / name);
        // The base SetUp ran with the former folder, hence the restart once the links are in
        // place.
        sdl::sdlinfo_fini();
        sdl::sdlinfo_init();
    }
    // These values replace the age 5 and the charm 12 that character() sets. The mecha is only a
    // string attribute, and the fixture frees the gear.
    GEAR* person(int gender, int dage, int charm, bool mecha) {
        GEAR* pc = character("Ada", gender);
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_DAGE, dage);
        pc->STAT[STAT_CHARM] = int16_t(charm);
        if (mecha) SETSATT(pc, "MECHA <Bastion>");
        return pc;
    }
    // The set drops order and duplicates. The list stays with the caller, who must dispose of it.
    static std::set<std::string> names(SATT* list) {
        std::set<std::string> out;
        for (SATT* s = list; s; s = s->NEXT)
            out.insert(s->INFO);
        return out;
    }
};

TEST_F(Portraits, ACharacterGetsASuitablePortraitOnceAndKeepsIt) {
    GEAR* plain_man = person(NAV_MALE, 10, 8, false);
    EXPECT_EQ(sdl::PORTRAITNAME(plain_man), "por_m_a(AUN).png");
    EXPECT_EQ(GEARSATTVALUE(plain_man, "SDL_PORTRAIT"), "por_m_a(AUN).png");

    // Two-letter brackets carry no criteria, so that file suits every woman.
    GEAR* young_woman = person(NAV_FEMALE, 2, 8, false);
    EXPECT_EQ(sdl::PORTRAITNAME(young_woman), "por_f_d(OC).png");
    GEAR* old_pilot = person(NAV_FEMALE, 20, 16, true);
    std::set<std::string> seen;
    // Emptying the attribute forces a new choice each time. If both files are equally likely,
    // twenty draws miss one of them about once in 500,000 runs.
    for (int i = 0; i < 20; ++i) {
        SETSATT(old_pilot, "SDL_PORTRAIT <>");
        seen.insert(sdl::PORTRAITNAME(old_pilot));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"por_f_c(OCY).png", "por_f_d(OC).png"}));
    const std::string kept = sdl::PORTRAITNAME(old_pilot);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sdl::PORTRAITNAME(old_pilot), kept);

    // A remembered file that is gone is replaced; when nothing suits, it stays.
    SETSATT(plain_man, "SDL_PORTRAIT <por_m_gone.png>");
    EXPECT_EQ(sdl::PORTRAITNAME(plain_man), "por_m_a(AUN).png");
    // Too young for both (AUN) and (OCY), so no man's portrait suits and the missing name is kept.
    GEAR* young_ace = person(NAV_MALE, 2, 16, true);
    SETSATT(young_ace, "SDL_PORTRAIT <por_m_gone.png>");
    EXPECT_EQ(sdl::PORTRAITNAME(young_ace), "por_m_gone.png");
    EXPECT_EQ(GEARSATTVALUE(young_ace, "SDL_PORTRAIT"), "por_m_gone.png");

    // Same values as plain_man, so only the job explains the empty name.
    GEAR* hound = person(NAV_MALE, 10, 8, false);
    SETSATT(hound, "JOB <ANIMAL>");
    EXPECT_EQ(sdl::PORTRAITNAME(hound), "");
    EXPECT_EQ(sdl::PORTRAITNAME(nullptr), "");
}

TEST_F(Portraits, TheCandidatesGoByGender) {
    // The criteria are not applied to this list: (OCY) is in it although this man has no mecha.
    SATT* men = sdl::DEFAULTPORTRAITLIST(person(NAV_MALE, 10, 10, false));
    SATT* anyone = sdl::DEFAULTPORTRAITLIST(person(NAV_UNDEFINED, 10, 10, false));
    SATT* nobody = sdl::DEFAULTPORTRAITLIST(nullptr);
    EXPECT_EQ(names(men), (std::set<std::string>{"por_m_a(AUN).png", "por_m_b(OCY).png"}));
    const std::set<std::string> all{"por_m_a(AUN).png", "por_m_b(OCY).png", "por_f_c(OCY).png",
                                    "por_f_d(OC).png", "por_n_e.png"};
    EXPECT_EQ(names(anyone), all);
    EXPECT_EQ(names(nobody), all);
    // Men first, then women, then the others.
    ASSERT_NE(anyone, nullptr);
    EXPECT_EQ(anyone->INFO.substr(0, 6), "por_m_");
    EXPECT_EQ(LASTSATT(anyone)->INFO, "por_n_e.png");
    for (SATT* l : {men, anyone, nobody})
        DISPOSESATT(l);
}

TEST_F(Portraits, ChoosingAPortraitLeavesTheGameplayDiceAlone) {
    // Two files suit her, so a real choice is made between seeding and drawing. If it used the
    // general source, the three numbers would shift.
    GEAR* pc = person(NAV_FEMALE, 20, 16, true);
    seed_general_source(77);
    const int expected[3] = {Random(1000), Random(1000), Random(1000)};
    seed_general_source(77);
    sdl::PORTRAITNAME(pc);
    for (int e : expected)
        EXPECT_EQ(Random(1000), e);
}

TEST_F(Portraits, APortraitStandsOnItsBackdropAndAnAnimalShowsItsMapSprite) {
    GEAR* pc = person(NAV_MALE, 10, 8, false);
    clear();
    // The 100 by 150 cell starts at 100 + (300 - 100) / 2 = 200 and 100 + (300 - 150) / 2 = 175.
    // Equal counts mean nothing is drawn outside it.
    sdl::DRAWPORTRAIT(nullptr, pc, {100, 100, 300, 300}, true);
    // Centred in the rectangle, with the backdrop behind the whole cell.
    EXPECT_EQ(non_black({100, 100, 300, 300}), non_black({200, 175, 100, 150}));
    EXPECT_EQ(non_black({200, 175, 100, 150}), 100 * 150);
    clear();
    // With zero width and height the cell starts at the given corner, uncentred. Without the
    // backdrop some of its pixels stay black.
    sdl::DRAWPORTRAIT(nullptr, pc, {100, 100, 0, 0}, false);
    EXPECT_GT(non_black({100, 100, 100, 150}), 2000);
    EXPECT_LT(non_black({100, 100, 100, 150}), 100 * 150);

    SETSATT(pc, "JOB <ANIMAL>");
    SETSATT(pc, "SDL_PORTRAIT <>");
    clear();
    sdl::DRAWPORTRAIT(nullptr, pc, {100, 100, 0, 0}, true);
    // The 64 by 64 sprite is centred in the cell: 100 + (100 - 64) / 2 = 118 and 100 + (150 - 64)
    // / 2 = 143. The corner beside it stays black even though the backdrop was asked for.
    EXPECT_EQ(non_black({100, 100, 18, 43}), 0);
    EXPECT_GT(non_black({118, 143, 64, 64}), 100);
}

} // namespace
} // namespace zk::testing_gfx
