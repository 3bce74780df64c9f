// The shipped message and settings tables load and answer every key that the
// foundation modules look up, without a single "not found" line.
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/textlist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

namespace zk {
namespace {

// Checks the shipped text tables from two sides: through the lookup calls, and by reading the
// table files line by line. Each test runs between a SetUp that loads the tables and then hooks
// the report observer, and a TearDown that unhooks it before the tables are freed. The two lookup
// tests first ask for their keys and then require that the reports list stayed empty. The line
// test parses the files itself and does not look at that list.
struct ShippedTables : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        // Hooked only after the load, so reports holds what the test body causes and nothing from
        // i18nmsg_init. The lambda keeps a pointer to this fixture, so TearDown has to unhook it
        // before the fixture goes away.
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        set_report_observer(nullptr);
        i18nmsg_fini();
    }
};

TEST_F(ShippedTables, EverySettingIsDefined) {
    for (const char* key : {"SYSTEM_ENCODING",
                            "TERMINAL_ENCODING_DEFAULT_MSWIN",
                            "TERMINAL_ENCODING_DEFAULT",
                            "TERMINAL_ENCODING_CONV_bidiRTL",
                            "bidiRTL_CONVERT_PUNCTUATION",
                            "bidiRTL_CONVERT_CHAR_PAIR1",
                            "bidiRTL_CONVERT_CHAR_PAIR2",
                            "END_OF_WORD_CONTAINS_WHITESPACE",
                            "ProhibitationHead",
                            "ProhibitationTrail",
                            "Default_FontFileBig",
                            "Default_FontFaceBig",
                            "Default_FontSizeBig",
                            "Default_FontFileSmall",
                            "Default_FontFaceSmall",
                            "Default_FontSizeSmall",
                            "MSWIN_Default_FontNameOther",
                            "MSWIN_Default_FontWeightOther",
                            "MSWIN_Default_FontSizeOther",
                            "SDLGFX_ASCII_WIDTH_OF_ONE_CHARACTER",
                            "SDLGFX_I18N_WIDTH_OF_ONE_CHARACTER"})
        EXPECT_NE(I18N_SETTINGS(key, ""), "") << key;
    EXPECT_EQ(I18N_SETTINGS("TERMINAL_ENCODING_CONV_bidiRTL", ""), "FALSE");
    EXPECT_EQ(I18N_SETTINGS("SYSTEM_ENCODING", ""), "UTF-8");
    // The mirrored pairs line up byte for byte.
    EXPECT_EQ(I18N_SETTINGS("bidiRTL_CONVERT_CHAR_PAIR1", "").size(),
              I18N_SETTINGS("bidiRTL_CONVERT_CHAR_PAIR2", "").size());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShippedTables, BurstValueNames) {
    const char* names[] = {"Off", "1/4", "1/2", "Max"};
    // The keys count from 1 and the array from 0: BVTypeName1 is compared with names[0], "Off".
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(I18N_MSGSTRING("ui4zk", "BVTypeName" + std::to_string(i)), names[i - 1]);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ShippedTables, EveryTableLineIsALabelAndValue) {
    for (const char* file : {"GameData/I18N_settings.txt", "GameData/I18N_name.txt",
                             "GameData/I18N_messages.txt", "GameData/messages.txt"}) {
        // A label given twice hides its second text (lookups take the first).
        std::set<std::string> labels;
        // Opened once just to prove that the file is there. An empty list would run the loop below
        // zero times and pass without having checked a line.
        std::FILE* f = open_text_file(file);
        ASSERT_NE(f, nullptr) << file;
        std::fclose(f);
        SATT* list = LOADSTRINGLIST(file);
        for (SATT* s = list; s; s = s->NEXT) {
            const std::string& l = s->INFO;
            size_t lt = l.find('<'), gt = l.find('>');
            // The first '>' has to be the last character, so a value cannot hold a '>' of its own,
            // and nothing, not even a blank, may follow it.
            EXPECT_TRUE(lt != std::string::npos && lt > 0 && gt == l.size() - 1)
                << file << ": " << l;
            std::string label = l.substr(0, lt);
            while (!label.empty() && label.back() == ' ')
                label.pop_back();
            // Labels that differ only in case or in blanks before the '<' count as the same label,
            // so "Abc <x>" and "ABC <y>" in one file fail as a duplicate.
            for (char& c : label)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(labels.insert(label).second) << file << ": twice " << label;
        }
        DISPOSESATT(list);
    }
}

} // namespace
} // namespace zk
