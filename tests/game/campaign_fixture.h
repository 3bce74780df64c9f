// A small running campaign for the tests of the campaign file, the saves and the
// navigator: an adventure of two scenes (1 "Harbour", 2 "Dunes"), the board of the
// second with the player character Ada on it, and a save folder of its own.
#pragma once

#include "core/gears_base.h"
#include "frontend/scripted.h"
#include "game/talk.h"
#include "tests/core/files_fixtures.h"
#include "tests/world/combat_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zk::test {

struct CampaignTest : ::testing::Test, zk::testing::CombatBoard {
    TempFolder dir;
    std::string saves;
    ScriptedFrontEnd fe;
    CAMPAIGN* camp = NEWCAMPAIGN();
    GEAR* harbour = nullptr;
    GEAR* dunes = nullptr;
    GEAR* ada = nullptr;
    std::string old_dir, old_rpg, old_phone, old_cha;

    CampaignTest() {
        saves = dir / "SaveGame/";
        std::filesystem::create_directories(saves);
        old_dir = SAVE_GAME_DIRECTORY;
        old_rpg = SAVE_CAMPAIGN_BASE;
        old_phone = SAVE_CAMPAIGN_ADDRESSBOOK_BASE;
        old_cha = SAVE_CHARACTER_BASE;
        SAVE_GAME_DIRECTORY = saves;
        SAVE_CAMPAIGN_BASE = saves + "RPG";
        SAVE_CAMPAIGN_ADDRESSBOOK_BASE = saves + "PHONE";
        SAVE_CHARACTER_BASE = saves + "CHA";
        install_frontend(&fe);

        camp->SOURCE = NEWGEAR(nullptr);
        camp->SOURCE->G = GG_ADVENTURE;
        SETSATT(camp->SOURCE, "name <Test Adventure>");
        harbour = scene(1, "Harbour");
        dunes = scene(2, "Dunes");
        ada = character(10, 12, NAV_DEFPLAYERTEAM);
        SETSATT(ada, "name <Ada>");
        camp->GB = gb;
        gb = nullptr; // the campaign owns the board now
        camp->GB->SCENE = dunes;
        camp->GB->COMTIME = 98765;
        camp->COMTIME = 98765;
        camp->GB->MAP(3, 4).TERR = 7;
        camp->GB->MAP(3, 4).VISIBLE = true;
    }
    ~CampaignTest() override {
        DISPOSECAMPAIGN(camp);
        clear_address_book();
        install_frontend(nullptr);
        clear_console_history();
        SAVE_GAME_DIRECTORY = old_dir;
        SAVE_CAMPAIGN_BASE = old_rpg;
        SAVE_CAMPAIGN_ADDRESSBOOK_BASE = old_phone;
        SAVE_CHARACTER_BASE = old_cha;
    }

    GEAR* scene(int id, const std::string& name) {
        GEAR* s = ADDGEAR(camp->SOURCE->SUBCOM, camp->SOURCE);
        s->G = GG_SCENE;
        s->S = id;
        s->V = 2;
        SETSATT(s, "name <" + name + ">");
        return s;
    }
    bool transcript_has(const std::string& part) const {
        return fe.transcript_text().find(part) != std::string::npos;
    }
};

} // namespace zk::test
