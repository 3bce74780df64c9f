// The character creation screen's one-line boxes: each text the screen puts there fits
// in one of the two fonts, so nothing is cut at the box's edges.
#include "gfx_fixture.h"

#include "gfx/zones.h"

#include <algorithm>

namespace zk::testing_gfx {
namespace {

using FittedTexts = GfxWindow;

// Only heights are compared: each text is drawn at its zone's width in both fonts, and one font
// whose picture is low enough is sufficient.
TEST_F(FittedTexts, TheCreationScreensPromptsAndHintFitTheirBoxes) {
    struct Case {
        const char* label;
        Zone zone;
    } cases[] = {
        {"RANDCHAR_SMPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_SGPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_SAPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_FHPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_ASPPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_JobPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_SkillPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_RomPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_STPrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_PicturePrompt", ZONE_CHARGENPROMPT},
        {"RANDCHAR_LeftRightHint", ZONE_CHARGENHINT},
    };
    const SDL_Color green{0, 255, 0, 255};
    for (const Case& c : cases) {
        const std::string text = sdl::MSGSTRING(c.label);
        // An empty text would leave nothing to measure, so it ends the whole test here and the
        // labels after it go unchecked.
        ASSERT_FALSE(text.empty()) << c.label;
        const Rect z = sdl::GETRECT(c.zone);
        // Despite its name this ends as the smaller of the two heights: 40 and 18 leave 18, which
        // passes in a box 20 high. The huge start value lets the first font replace it.
        int tallest_fit = 1 << 30;
        for (TTF_Font* font : {sdl::GAME_FONT, sdl::INFO_FONT}) {
            SDL_Surface* s = sdl::PRETTYPRINT(text, z.w, green, true, font);
            ASSERT_NE(s, nullptr) << c.label;
            tallest_fit = std::min(tallest_fit, s->h);
            // The height must be read before this, as the surface is gone afterwards.
            SDL_FreeSurface(s);
        }
        EXPECT_LE(tallest_fit, z.h) << c.label << " \"" << text << "\" does not fit its box";
    }
}

} // namespace
} // namespace zk::testing_gfx
