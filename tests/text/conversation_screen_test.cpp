// A conversation on a text screen after a service: the shop, the school and the other
// service screens draw over the whole conversation, and the text screens paint only when
// asked, so the conversation must be painted back (frame, partner, last line said)
// before its reply menu waits again.
#include "core/config.h"
#include "core/designfile.h"
#include "core/encoding.h"
#include "core/modules.h"
#include "game/backpack.h"
#include "game/shop.h"
#include "rules/startup.h"
#include "story/conversation.h"
#include "story/interpreter.h"
#include "story/services.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zk {
namespace {

// A screen that keeps what it showed each time the game waited for a key.
struct WatchedScreen : test::FakeScreen {
    WatchedScreen() : FakeScreen(ScreenKind::Console) {}
    int read_key() override {
        std::string all;
        for (int y = 0; y < grid().rows(); ++y) {
            for (int x = 0; x < grid().cols(); ++x) {
                const Cell& c = grid().at(x, y);
                if (!c.wide_tail) all += c.empty() ? std::string(" ") : c.text();
            }
            all += "\n";
        }
        waits.push_back(all);
        return FakeScreen::read_key();
    }
    std::vector<std::string> waits;
};

struct ConversationScreen : ::testing::Test, testing::CombatBoard {
    WatchedScreen screen;
    std::unique_ptr<CellFrontEnd> fe;
    GEAR* adv = NEWGEAR(nullptr);
    GEAR* pc = nullptr;
    GEAR* npc = nullptr;
    GEAR* persona = nullptr;
    StoryServices saved = story_services();
    size_t waits_before_service = 0;

    ConversationScreen() {
        SENC = TENC = UTF8;
        SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
        fe = std::make_unique<CellFrontEnd>(screen);
        fe->set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
        fe->load_messages();
        install_frontend(fe.get());
        braskscript_init();
        adv->G = GG_ADVENTURE;
        gb->SCENE = ADDGEAR(adv->SUBCOM, adv);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->S = 2;
        pc = character(10, 10, NAV_DEFPLAYERTEAM);
        SETSATT(pc, "name <Ada>");
        npc = character(11, 10, 3);
        SETSATT(npc, "name <Ivo>");
        SETNATT(npc, NAG_PERSONAL, NAS_CID, 101);
        persona = ADDGEAR(gb->SCENE->INVCOM, gb->SCENE);
        persona->G = GG_PERSONA;
        persona->S = 101;
        SETSATT(persona, "GREETING <NewChat Say 1 AddChat 1>");
        SETSATT(persona, "msg1 <Welcome to the counter.>");
        SETSATT(persona, "msg2 <Take your time and look around.>");
        SETSATT(persona, "prompt1 <Show me.>");
        // Every service screen covers the conversation and the two sheets beside it.
        auto cover = [this](GAMEBOARD*, GEAR*, GEAR*) {
            waits_before_service = screen.waits.size();
            for (Zone z : {ZONE_INTERACTTOTAL, ZONE_INFO, ZONE_MENU}) {
                const CellBox b = fe->box_of(z);
                for (int y = b.Y1; y <= b.Y2; ++y) {
                    screen.grid().gotoxy(b.X1, y);
                    screen.grid().write(std::string(b.X2 - b.X1 + 1, 'X'));
                }
            }
        };
        story_services().OPENSHOP = [cover](GAMEBOARD* g, GEAR* p, GEAR* n, const std::string&) {
            cover(g, p, n);
        };
        story_services().OPENSCHOOL = story_services().OPENSHOP;
        story_services().EXPRESSDELIVERY = cover;
        story_services().OPENSHUTTLE = cover;
    }
    ~ConversationScreen() override {
        story_services() = saved;
        gb->SCENE = nullptr;
        DISPOSEGEAR(adv);
        braskscript_fini();
        install_frontend(nullptr);
        clear_console_history();
    }
};

TEST_F(ConversationScreen, IsPaintedBackAfterEveryServiceScreen) {
    for (const char* service :
         {"Shop Wares", "School Skills", "ExpressDelivery", "ShuttleService"}) {
        SETSATT(persona, std::string("RESULT1 <NewChat Say 2 ") + service + " AddChat 1>");
        SETNATT(npc, NAG_PERSONAL, NAS_RETALK, 0);
        screen.waits.clear();
        waits_before_service = 0;
        // Chat, Goodbye, then the reply that opens the service; Esc says goodbye after.
        screen.keys = {'2', '2', ' '};
        HANDLEINTERACT(gb, pc, npc, persona);
        ASSERT_GT(waits_before_service, 0u) << service << ": the service never opened";
        ASSERT_GT(screen.waits.size(), waits_before_service) << service;
        const std::string& after = screen.waits[waits_before_service];
        EXPECT_EQ(after.find('X'), std::string::npos) << service << "\n" << after;
        EXPECT_NE(after.find("Take your time"), std::string::npos) << service << "\n" << after;
        EXPECT_NE(after.find("[:)]"), std::string::npos) << service << "\n" << after;
        EXPECT_NE(after.find("Ivo"), std::string::npos) << service << "\n" << after;
        EXPECT_NE(after.find("Show me."), std::string::npos) << service << "\n" << after;
    }
}

// A conversation that ends leaves nothing of itself: a scene it started may show a
// notice before the map is drawn again.
TEST_F(ConversationScreen, LeavesNeitherItselfNorThePlayersSheetBehind) {
    SETSATT(persona, "RESULT1 <EndChat Say 2>");
    screen.keys = {'2', '2', ' '};
    HANDLEINTERACT(gb, pc, npc, persona);
    std::string all;
    for (int y = 0; y < screen.grid().rows(); ++y)
        for (int x = 0; x < screen.grid().cols(); ++x)
            all += screen.grid().at(x, y).text();
    for (const char* left : {"Ada", "Ivo", "Show me.", "Take your time"})
        EXPECT_EQ(all.find(left), std::string::npos) << left << "\n" << all;
}

// The backpack opened from the counter covers the conversation beside the shop's column;
// back at the counter the conversation is whole again, its partner's status too.
TEST_F(ConversationScreen, TheBackpackOfTheCounterLeavesTheConversationWhole) {
    services_init();
    backpack_init();
    start_gear_rule_modules();
    load_parser_macros(PARSER_MACRO_FILE);
    story_services().OPENSHOP = OPENSHOP;
    SETSATT(persona, "RESULT1 <NewChat Say 2 Shop Wares AddChat 1>");
    SETSATT(persona, "Wares <4>");
    // The reply, then at the counter down to the inventory; Esc closes the backpack.
    screen.keys = {'2', '2', ' ', '2', '2', ' ', 27};
    HANDLEINTERACT(gb, pc, npc, persona);
    auto shows = [&](size_t i, const char* text) {
        return screen.waits[i].find(text) != std::string::npos;
    };
    size_t i = 0;
    while (i < screen.waits.size() && !shows(i, "(nothing carried)"))
        ++i;
    ASSERT_LT(i, screen.waits.size()) << "the backpack never opened";
    while (i < screen.waits.size() && !shows(i, "Your inventory"))
        ++i;
    ASSERT_LT(i, screen.waits.size()) << "the counter never came back";
    const std::string& counter = screen.waits[i];
    EXPECT_EQ(counter.find("(nothing carried)"), std::string::npos) << counter;
    EXPECT_NE(counter.find("[:)]"), std::string::npos) << counter;
    EXPECT_NE(counter.find("Take your time"), std::string::npos) << counter;
    dispose_parser_macros();
    finish_modules();
    backpack_fini();
    services_fini();
}

} // namespace
} // namespace zk
