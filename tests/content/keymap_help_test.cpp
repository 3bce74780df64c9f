// The shipped key-map help tables name and describe every command of the key map, and
// the language defaults the configuration module takes from the tables are all there.
#include "core/config.h"
#include "core/errmsg.h"
#include "core/keymap.h"
#include "core/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

struct KeymapHelpTables : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        load_keymap_help_tables();
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        set_report_observer(nullptr);
        free_keymap_help_tables();
        i18nmsg_fini();
        reset_config_defaults();
    }
};

TEST_F(KeymapHelpTables, EveryCommandHasANameAndADescription) {
    std::set<std::string> commands;
    for (const KEYMAPDESC& command : KEYMAP) {
        commands.insert(command.CMDNAME);
        EXPECT_NE(I18N_HELP_KEYMAP_NAME_STRING(command.CMDNAME), "") << command.CMDNAME;
        EXPECT_NE(I18N_HELP_KEYMAP_DESC_STRING(command.CMDNAME), "") << command.CMDNAME;
    }
    // Nothing in the tables names a command the key map does not have.
    for (SATT* table : {I18N_HELP_KEYMAP_NAME, I18N_HELP_KEYMAP_DESC}) {
        int lines = 0;
        for (SATT* s = table; s; s = s->NEXT, ++lines) {
            const std::string label = s->INFO.substr(0, s->INFO.find(" <"));
            EXPECT_TRUE(commands.count(label)) << s->INFO;
            EXPECT_EQ(s->INFO.back(), '>') << s->INFO;
        }
        EXPECT_EQ(lines, NUMMAPPEDKEYS);
    }
}

TEST_F(KeymapHelpTables, LanguageDefaultsAreAllDefined) {
    LOAD_I18N_DEFAULT();
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(BVTYPENAME[BV_MAX], "Max");
    EXPECT_NE(FONTSEARCHNAME_BIG[2].FONTFILE, "");
    EXPECT_NE(FONTSEARCHNAME_SMALL[2].FONTFILE, "");
    EXPECT_GT(FONTSEARCHNAME_SMALL[2].FONTSIZE, 0);
    EXPECT_NE(MSWINGUI_FONTNAME, "");
    EXPECT_NE(PROHIBITATIONHEAD, "");
}

} // namespace
} // namespace zk
