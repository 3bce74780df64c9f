/*
 * Looks up translated messages, names and settings in three global tables and checks both the text
 * returned and the lines reported for a miss. The fixture fills the tables from literal lines,
 * while ReportedLines collects the reports made during a test. Hits must leave that list empty;
 * misses must fill it in call order. A separate test starts from an empty folder to show what the
 * lookups give when no table could be read.
 */
#include "core/messages.h"
#include "files_fixtures.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using test::ReportedLines;

// Installs small tables for a test and frees them afterwards.
struct Tables : ::testing::Test {
    // Each line is a label followed by its text in angle brackets. Name labels have underscores
    // for the blanks of the key, and "_Combat_Pilot" begins with one because its group is empty.
    void SetUp() override {
        for (const char* l :
             {"ui4zk_Off <Aus>", "Hello World <Hallo Welt>", "Cut <before>after>", "Empty <>"})
            STORESATT(I18N_MESSAGES_SATT, l);
        for (const char* l : {"group_Light_Armor <Leichte Panzerung>", "_Combat_Pilot <Pilot>",
                              "TerrMan_Open_Ground <Offenes Gelaende>"})
            STORESATT(I18N_NAME_SATT, l);
        STORESATT(I18N_SETTINGS_SATT, "SYSTEM_ENCODING <UTF-8>");
    }
    void TearDown() override {
        i18nmsg_fini();
        // The flag is global too; left set, it would make the name lookups of a later test skip
        // the table.
        I18N_USEORIGINALNAME = false;
    }
};

TEST_F(Tables, MessageLookups) {
    ReportedLines reports;
    EXPECT_EQ(I18N_MSGSTRING("ui4zk", "Off"), "Aus");
    EXPECT_EQ(I18N_MSGSTRING("UI4ZK", "off"), "Aus"); // labels ignore case
    EXPECT_EQ(I18N_MSGSTRING("Hello World"), "Hallo Welt");
    EXPECT_EQ(I18N_MSGSTRING("HELLOWORLD"), "Hallo Welt"); // and blanks
    // The stored text ends at the first closing bracket, so "after>" is dropped.
    EXPECT_EQ(I18N_MSGSTRING("Cut"), "before");
    // With false as the last argument the key comes back untranslated, although the label exists,
    // and nothing is reported.
    EXPECT_EQ(I18N_MSGSTRING("ui4zk", "Off", false), "Off");
    EXPECT_TRUE(reports.lines.empty());

    EXPECT_EQ(I18N_MSGSTRING("ui4zk", "On"), "On");
    EXPECT_EQ(I18N_MSGSTRING("Empty"), "Empty"); // an empty text counts as missing
    // Group and key are joined with an underscore, and unlike a blank that underscore counts in
    // the comparison: "Hello_World" does not match the stored "Hello World".
    EXPECT_EQ(I18N_MSGSTRING("Hello", "World"), "World");
    EXPECT_EQ(reports.lines, (std::vector<std::string>{
                                 "I18N_MsgString: \"ui4zk:On\" not found.",
                                 "I18N_MsgString: \"Empty\" not found.",
                                 "I18N_MsgString: \"Hello:World\" not found.",
                             }));
}

TEST_F(Tables, NameLookups) {
    ReportedLines reports;
    EXPECT_EQ(I18N_NAME("group", "Light Armor"), "Leichte Panzerung");
    EXPECT_EQ(I18N_NAME("Combat_Pilot"), "Pilot");
    // Blanks in the key become underscores, so both spellings lead to the label "_Combat_Pilot".
    EXPECT_EQ(I18N_NAME("Combat Pilot"), "Pilot");
    EXPECT_EQ(I18N_NAME("TerrMan", "Open Ground", true), "Offenes Gelaende");
    EXPECT_EQ(I18N_NAME("TerrMan", "Open Ground", false), "Open Ground");
    EXPECT_EQ(I18N_NAME_WITHDEFAULT("Combat_Pilot", "x"), "Pilot");
    EXPECT_EQ(I18N_NAME_NOFAILBACK("group", "Light Armor"), "Leichte Panzerung");
    EXPECT_TRUE(reports.lines.empty());

    EXPECT_EQ(I18N_NAME("group", "Heavy Armor"), "Heavy Armor");
    // A miss without a group returns the label turned back into words, and the empty group's
    // underscore becomes the leading blank. With a group, as in the line before, the plain key is
    // returned.
    EXPECT_EQ(I18N_NAME("Field_Medic"), " Field Medic");
    EXPECT_EQ(I18N_NAME_WITHDEFAULT("Field_Medic", "medic"), "medic");
    EXPECT_EQ(I18N_NAME_NOFAILBACK("group", "Heavy Armor"), "");
    // Four lookups missed but two lines are expected: the default and no-fallback forms miss
    // silently.
    EXPECT_EQ(reports.lines, (std::vector<std::string>{
                                 "I18N_Name: \"group:Heavy Armor\" not found.",
                                 "I18N_Name: \"_Field_Medic\" not found.",
                             }));
}

TEST_F(Tables, OriginalNamesSkipEveryNameLookup) {
    // With the flag set, even names present in the table give their fallback, and no miss is
    // reported because no lookup takes place.
    I18N_USEORIGINALNAME = true;
    ReportedLines reports;
    EXPECT_EQ(I18N_NAME("group", "Light Armor"), "Light Armor");
    EXPECT_EQ(I18N_NAME("Combat_Pilot"), " Combat Pilot");
    EXPECT_EQ(I18N_NAME_WITHDEFAULT("Combat_Pilot", "default"), "default");
    EXPECT_EQ(I18N_NAME_NOFAILBACK("group", "Light Armor"), "");
    EXPECT_EQ(I18N_MSGSTRING("ui4zk", "Off"), "Aus"); // messages are not names
    EXPECT_TRUE(reports.lines.empty());
}

TEST_F(Tables, SettingsLookups) {
    ReportedLines reports;
    EXPECT_EQ(I18N_SETTINGS("SYSTEM_ENCODING", "x"), "UTF-8");
    EXPECT_EQ(I18N_SETTINGS("TERMINAL_ENCODING_DEFAULT", "fallback"), "fallback");
    EXPECT_EQ(reports.lines, (std::vector<std::string>{
                                 "I18N_Settings: \"TERMINAL_ENCODING_DEFAULT\" not found."}));
}

TEST(MessageTables, MissingTablesFallBackToTheKey) {
    // Locals are destroyed in reverse order, so the working folder object goes before the
    // temporary folder it stands in.
    test::TempFolder tmp;
    test::WorkingFolder cwd(tmp.path);
    ReportedLines reports;
    // The settings path is relative, so this has to run after the working folder has changed. The
    // missing file is reported here, which is why its line comes first although the settings are
    // asked for last.
    i18nmsg_init();
    EXPECT_EQ(I18N_MESSAGES_SATT, nullptr);
    EXPECT_EQ(I18N_MSGSTRING("ui4zk", "Off"), "Off");
    EXPECT_EQ(I18N_NAME("Combat_Pilot"), " Combat Pilot");
    // Without the settings file its absence is told once, not once a setting.
    EXPECT_EQ(I18N_SETTINGS("SYSTEM_ENCODING", ""), "");
    EXPECT_EQ(I18N_SETTINGS("TERMINAL_ENCODING_CONV_bidiRTL", "FALSE"), "FALSE");
    ASSERT_EQ(reports.lines.size(), 3u);
    EXPECT_EQ(reports.lines[0], "The language settings file \"GameData/I18N_settings.txt\" is not "
                                "found; the built-in settings are used.");
    i18nmsg_fini();
}

TEST(MessageTables, LabelsFromGroupAndKey) {
    EXPECT_EQ(CONCATENATELABEL("ui4zk", "Mecha Control"), "ui4zk_Mecha_Control");
    EXPECT_EQ(CONCATENATELABEL("", "Combat Pilot"), "_Combat_Pilot");
    // The round trip loses the split between group and key: each underscore becomes a blank, the
    // leading one included.
    EXPECT_EQ(DECONCATENATELABEL("_Combat_Pilot"), " Combat Pilot");
}

} // namespace
} // namespace zk
