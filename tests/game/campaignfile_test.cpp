// The campaign file and the three saves: a round trip that keeps everything (frozen
// maps come back in reverse order), files cut short or damaged that are refused
// without hanging, the refusals and failures of a save that keep the old files, and
// the compressed trace save.
#include "tests/game/campaign_fixture.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/textio.h"
#include "core/version.h"
#include "game/campaignfile.h"
#include "game/menugear.h"
#include "game/navigator.h"
#include "rules/gearfile.h"
#include "tests/game/modes_fixture.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

// The tests share one pattern: change camp, turn it into text with written(), then feed that text
// to READCAMPAIGN or compare it with the bytes a save left on disk.
struct CampaignFile : test::CampaignTest {
    // The text reflects camp at the moment of the call, so a test can alter a field, call this and
    // put the field back.
    std::string written() {
        TextWriter w;
        WRITECAMPAIGN(camp, w);
        return w.text();
    }
    // The terrain at tile (1, 1) marks the map, so a test can check that a name and its tiles
    // stayed together.
    void freeze(const std::string& name, int terrain) {
        FROZENLOCATION* m = CREATEFROZENLOCATION(camp->MAPS);
        m->NAME = name;
        m->MAP(1, 1).TERR = static_cast<int16_t>(terrain);
    }
};

TEST_F(CampaignFile, ARoundTripKeepsTheCampaignAndTurnsTheFrozenMaps) {
    freeze("Harbour", 5); // the list is B, A: "Harbour" is written first
    freeze("Outpost", 9);
    const std::string text = written();
    TextReader in(text);
    CAMPAIGN* back = READCAMPAIGN(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->COMTIME, 98765);
    EXPECT_EQ(back->GB->COMTIME, 98765);
    EXPECT_EQ(back->GB->SCALE, camp->GB->SCALE);
    EXPECT_EQ(back->GB->MAP(3, 4).TERR, 7);
    EXPECT_TRUE(back->GB->MAP(3, 4).VISIBLE);
    ASSERT_NE(back->GB->SCENE, nullptr);
    EXPECT_EQ(back->GB->SCENE->S, 2);
    // The scene is stored as a number, so the reader has to turn it back into a pointer. Its root
    // must be the newly read adventure, not the one still held by camp.
    EXPECT_EQ(FINDROOT(back->GB->SCENE), back->SOURCE);
    // The copies live at other addresses, so the gear trees are compared by their saved text
    // rather than by pointer.
    EXPECT_EQ(test::saved_form(back->GB->MEKS), test::saved_form(camp->GB->MEKS));
    EXPECT_EQ(test::saved_form(back->SOURCE), test::saved_form(camp->SOURCE));
    // A new map goes to the head of the list, so camp holds Outpost, Harbour and writes them in
    // that order. The reader also adds at the head, which leaves Harbour, Outpost.
    ASSERT_NE(back->MAPS, nullptr);
    ASSERT_NE(back->MAPS->NEXT, nullptr);
    EXPECT_EQ(back->MAPS->NAME, "Harbour");
    EXPECT_EQ(back->MAPS->MAP(1, 1).TERR, 5);
    EXPECT_EQ(back->MAPS->NEXT->NAME, "Outpost");

    // Written again, the reversed list comes first as it now stands.
    DISPOSECAMPAIGN(camp);
    // written() works on camp, so the copy has to take its place before the second pass. The old
    // campaign is disposed of first, while camp still points to it.
    camp = back;
    const std::string again = written();
    // The line ends on both sides of the name make the search match a whole line, not a part of
    // one.
    EXPECT_LT(again.find("\r\nHarbour\r\n"), again.find("\r\nOutpost\r\n"));
    EXPECT_GT(text.find("\r\nHarbour\r\n"), text.find("\r\nOutpost\r\n"));
}

// A missing scene is a valid state and must load, unlike a positive number that matches no gear,
// which is refused.
TEST_F(CampaignFile, ASceneNumberBelowOneIsNoScene) {
    camp->GB->SCENE = nullptr; // not in the adventure: written as -1
    TextReader in(written());
    CAMPAIGN* back = READCAMPAIGN(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GB->SCENE, nullptr);
    DISPOSECAMPAIGN(back);
}

// Every prefix of a good file is refused: the reader stops at the end of the file at
// each step, reports, and frees what it read (the sanitizer build checks the last).
TEST_F(CampaignFile, AFileCutAtAnyLineIsRefused) {
    // With a frozen map in the file, some of the cuts fall inside the map list too.
    freeze("Harbour", 5);
    const std::string text = written();
    size_t lines = 0;
    // Each step moves past the two characters of a line end. For "a\r\nb\r\n" the first find gives
    // 1 and the prefix is "a\r\n"; the second gives 4, and 4 + 2 is the full size, so the loop
    // stops with lines at 2.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++lines;
        // The last line end closes the complete file, which is not a cut and would be accepted.
        if (at + 2 == text.size()) break;
        TextReader in(text.substr(0, at + 2));
        test::ReportedLines reports;
        CAMPAIGN* back = READCAMPAIGN(in);
        EXPECT_EQ(back, nullptr) << "cut after line " << lines;
        // The pointer is null when the test passes; the call matters only when a campaign came
        // back against expectation.
        DISPOSECAMPAIGN(back);
        // This has to stop the test, because back() on an empty list is undefined.
        ASSERT_FALSE(reports.lines.empty());
        EXPECT_NE(reports.lines.back().find("ReadCampaign"), std::string::npos);
    }
    // Guards against passing on a text so short that hardly any cuts were tried.
    EXPECT_GT(lines, 20u);
}

TEST_F(CampaignFile, DamagedFieldsAreRefused) {
    const std::string good = written();
    // Clock, scale, the map record, then the scene number.
    TextWriter head;
    // Only the number of lines matters here, not the words. Two lines stand for clock and scale
    // and WRITEMAP adds its own, so the count of line ends is the zero-based index of the line
    // after the map.
    head.line("clock");
    head.line("scale");
    WRITEMAP(camp->GB->MAP, head);
    size_t scene_line = 0;
    for (char c : head.text())
        scene_line += c == '\n';
    // Swaps the content of one line, counted from zero, and leaves its line end in place. Index 1
    // skips one line end and so replaces the scale. The index must belong to an existing line,
    // since the finds are not checked.
    auto replace_line = [&](size_t index, const std::string& with) {
        std::string t = good;
        size_t start = 0;
        for (size_t i = 0; i < index; ++i)
            start = t.find("\r\n", start) + 2;
        t.replace(start, t.find("\r\n", start) - start, with);
        return t;
    };
    // Putting in the value already there must change nothing. If the layout shifted, the cases
    // below would damage some other line and prove nothing about the scene.
    ASSERT_EQ(replace_line(scene_line, "2"), good) << "the scene number of Dunes is 2";
    // Alters the shared campaign only while the text is made. The root pointer is kept in src
    // because camp->SOURCE may be null by the time the kind is restored.
    auto written_with_root = [&](int16_t kind, bool present) {
        GEAR* src = camp->SOURCE;
        const int16_t g = src->G;
        src->G = kind;
        if (!present) camp->SOURCE = nullptr;
        const std::string t = written();
        camp->SOURCE = src;
        src->G = g;
        return t;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // All the texts are built here, before the first is read. 70000 is a well-formed number but
    // too large for 16 bits, so that case tests the range rather than the parsing.
    const Case cases[] = {
        {"clock not a number", replace_line(0, "noon")},
        {"clock with junk after it", replace_line(0, "12x")},
        {"scale out of range", replace_line(1, "70000")},
        {"a map tile that is not a number", replace_line(6, "lots")},
        {"scene number that names nothing", replace_line(scene_line, "999")},
        {"scene number missing", replace_line(scene_line, "")},
        {"root that is not an adventure", written_with_root(GG_PLOT, true)},
        {"no adventure at all", written_with_root(GG_ADVENTURE, false)},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        TextReader in(c.text);
        test::ReportedLines reports;
        CAMPAIGN* back = READCAMPAIGN(in);
        EXPECT_EQ(back, nullptr) << c.what;
        DISPOSECAMPAIGN(back);
        EXPECT_FALSE(reports.lines.empty()) << c.what;
    }
}

TEST_F(CampaignFile, ASceneNumberThatNamesAnotherKindOfGearIsRefused) {
    // The plot must join the tree before the text is written, so that it has a number of its own
    // and the scene's number is taken from the same tree.
    GEAR* plot = ADDGEAR(camp->SOURCE->SUBCOM, camp->SOURCE);
    plot->G = GG_PLOT;
    std::string text = written();
    const std::string number = "\r\n" + std::to_string(FINDGEARINDEX(camp->SOURCE, dunes)) + "\r\n";
    // The search starts at the first line of three asterisks, so an equal number earlier in the
    // text is passed over. If either is absent, the result is npos and the assert stops the test.
    const size_t at = text.find(number, text.find("\r\n***\r\n"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, number.size(),
                 "\r\n" + std::to_string(FINDGEARINDEX(camp->SOURCE, plot)) + "\r\n");
    TextReader in(text);
    CAMPAIGN* back = READCAMPAIGN(in);
    EXPECT_EQ(back, nullptr);
    DISPOSECAMPAIGN(back);
}

// ---- Saves ----

TEST_F(CampaignFile, ThePlayersSaveWritesTheAddressBookAndTheCampaign) {
    fe.set_message("SAVEGAME_OK", "Game saved.");
    STORESATT(PHONE_NAME_LIST, "Mira <the mechanic>");
    const std::string version = VERSION_ALL;
    VERSION_ALL = "9.9 test";
    ASSERT_TRUE(PCSAVECAMPAIGN(camp, ada, true));
    VERSION_ALL = version;
    EXPECT_TRUE(transcript_has("MSG Game saved."));
    // written() runs after the save and so includes the version the save stored on ada. The match
    // shows that the version was set before the file was written.
    EXPECT_EQ(read_bytes(saves + "RPGAda.txt"), written());
    const std::string book = read_bytes(saves + "PHONEAda.txt");
    EXPECT_EQ(book, "%%% File saved by SaveStringList %%%\r\nMira <the mechanic>\r\n");
    EXPECT_EQ(GEARSATTVALUE(ada, "VERSION_RUNNING"), "9.9 test");

    // The autosave is silent; with the time-stamp option it goes beside the plain one.
    fe.set_message("SAVEGAME_OK", "Game saved again.");
    // The option is global, so it is switched off again straight after the one call that needs it.
    CHEAT_AUTOSAVE_WITH_TIMESTAMP = true;
    EXPECT_TRUE(PCSAVECAMPAIGN(camp, ada, false));
    CHEAT_AUTOSAVE_WITH_TIMESTAMP = false;
    // The changed wording tells this save's message from that of the first one, which is still in
    // the transcript.
    EXPECT_FALSE(transcript_has("Game saved again."));
    EXPECT_TRUE(fs::exists(saves + "RPGAda_98765.txt"));
    EXPECT_TRUE(fs::exists(saves + "PHONEAda_98765.txt"));
}

TEST_F(CampaignFile, RefusedAndFailedSavesKeepTheOldFilesAndSayNothingGood) {
    fe.set_message("SAVEGAME_OK", "Game saved.");
    fe.set_message("SAVEGAME_Cannot", "Cannot save in a battle.");
    fe.set_message("SAVEGAME_NoGood", "Nothing to save here.");
    fe.set_message("SAVEGAME_Failed", "The save failed.");
    struct Case {
        const char* what;
        const char* says;
        // Lambdas without captures convert to plain function pointers, so the fixture is passed in
        // as an argument.
        void (*spoil)(CampaignFile&);
        void (*mend)(CampaignFile&);
    };
    // The first three cases are refused because of the campaign's state; the last three fail while
    // writing.
    const Case cases[] = {
        {"Brask battle board", "Cannot save in a battle.",
         [](CampaignFile& t) { t.camp->GB->BRASKMODE = true; },
         [](CampaignFile& t) { t.camp->GB->BRASKMODE = false; }},
        {"no scene", "Nothing to save here.", [](CampaignFile& t) { t.camp->GB->SCENE = nullptr; },
         [](CampaignFile& t) { t.camp->GB->SCENE = t.dunes; }},
        {"no player character", "Nothing to save here.", [](CampaignFile& t) { t.ada = nullptr; },
         [](CampaignFile& t) { t.ada = t.camp->GB->MEKS; }},
        {"the address book's name is taken by a folder", "The save failed.",
         [](CampaignFile& t) { fs::create_directory(t.saves + "PHONEAda.txt"); },
         [](CampaignFile& t) { fs::remove(t.saves + "PHONEAda.txt"); }},
        {"full disk", "The save failed.",
         [](CampaignFile&) {
             // Writing past the size limit raises SIGXFSZ, which ends the process by default. Once
             // ignored, the write just returns an error, as on a full disk.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small{100, RLIM_INFINITY};
             ::getrlimit(RLIMIT_FSIZE, &small);
             // getrlimit has overwritten both fields, so the soft limit is set again. The hard
             // limit stays as it was, which lets the mend step raise the soft one back to it.
             small.rlim_cur = 100;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [](CampaignFile&) {
             rlimit l;
             ::getrlimit(RLIMIT_FSIZE, &l);
             l.rlim_cur = l.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &l);
             // The default action returns only after the limit is lifted, so no write in between
             // can end the process.
             std::signal(SIGXFSZ, SIG_DFL);
         }},
        {"read-only save folder", "The save failed.",
         [](CampaignFile& t) { ::chmod(t.saves.c_str(), 0500); },
         [](CampaignFile& t) { ::chmod(t.saves.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        // Root ignores the folder's permission bits, so the save would succeed and the case would
        // fail for no good reason.
        if (std::string(c.what) == "read-only save folder" && ::geteuid() == 0) {
            std::printf("(the read-only case needs a user whom permissions stop)\n");
            continue;
        }
        // The old files are laid down before spoil runs, because some cases stop the test itself
        // from writing here.
        write_bytes(saves + "RPGAda.txt", "old campaign");
        write_bytes(saves + "CHAAda.txt", "the character");
        erase_after_first_save(saves + "CHAAda.txt");
        fe.set_message("SAVEGAME_OK", "Game saved.");
        // The transcript keeps growing from case to case, so only the lines from this position on
        // belong to the current save.
        const size_t before = fe.transcript().size();
        c.spoil(*this);
        bool ok;
        {
            test::ReportedLines reports;
            // Alerts go to the front end so that they land in the same transcript as the messages,
            // which makes their order comparable.
            set_alert_hook([this](const std::string& m) { fe.alert(m); });
            ok = PCSAVECAMPAIGN(camp, ada, true);
            set_alert_hook(nullptr);
        }
        // Mending comes before the checks, so they read the folder under normal conditions and the
        // next case starts from a sound campaign.
        c.mend(*this);
        EXPECT_FALSE(ok) << c.what;
        std::string said;
        for (size_t k = before; k < fe.transcript().size(); ++k)
            said += fe.transcript()[k] + "\n";
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << "\n" << said;
        // A failed write is told in the player's words at once, before the box with its
        // reason waits for a key.
        if (said.find("ALERT ") != std::string::npos) {
            // If the message is absent, its position is npos, the largest value, and the
            // comparison fails as it should.
            EXPECT_LT(said.find("MSG " + std::string(c.says)), said.find("ALERT "))
                << c.what << "\n"
                << said;
        }
        EXPECT_EQ(said.find("Game saved."), std::string::npos) << c.what;
        EXPECT_EQ(read_bytes(saves + "RPGAda.txt"), "old campaign") << c.what;
        EXPECT_TRUE(fs::exists(saves + "CHAAda.txt")) << c.what;
        size_t entries = 0;
        for (const auto& e : fs::directory_iterator(saves)) {
            (void)e;
            ++entries;
        }
        // The three are the old campaign, the character file and perhaps an address book that was
        // written before the campaign failed.
        EXPECT_LE(entries, 3u) << c.what << ": no temporary file is left";
    }
    // The waiting path outlives the test, so it is cleared to keep a later test's save from acting
    // on it.
    erase_after_first_save("");
}

TEST_F(CampaignFile, TheFirstSuccessfulSaveErasesTheWaitingCharacterFile) {
    write_bytes(saves + "CHAAda.txt", "the character");
    erase_after_first_save(saves + "CHAAda.txt");
    // An autosave counts as the first save too.
    ASSERT_TRUE(PCSAVECAMPAIGN(camp, ada, false));
    EXPECT_FALSE(fs::exists(saves + "CHAAda.txt"));
    write_bytes(saves + "CHAAda.txt", "a newer character");
    ASSERT_TRUE(PCSAVECAMPAIGN(camp, ada, false));
    EXPECT_TRUE(fs::exists(saves + "CHAAda.txt")) << "only the first save erases";
}

TEST_F(CampaignFile, TheTraceSaveIsCompressedAndDecompressesToTheCampaign) {
    ASSERT_TRUE(PCSAVECAMPAIGN_FOR_TRACE(camp, ada));
    EXPECT_FALSE(fs::exists(saves + "RPGAda.98765.txt"));
    ASSERT_TRUE(fs::exists(saves + "RPGAda.98765.txt.gz"));
    EXPECT_FALSE(fs::exists(saves + "PHONEAda.txt")) << "the plain save's book is not touched";
    EXPECT_TRUE(fs::exists(saves + "PHONEAda.98765.txt")) << "the trace save's own book";
    ASSERT_TRUE(DECOMPRESS(saves + "RPGAda.98765.txt.gz", saves + "copy"));
    EXPECT_EQ(read_bytes(saves + "copy"), written());

    // A failed decompression must leave an existing target file as it was.
    write_bytes(saves + "copy", "kept");
    test::ReportedLines reports;
    EXPECT_FALSE(DECOMPRESS(saves + "nothing.gz", saves + "copy"));
    EXPECT_EQ(read_bytes(saves + "copy"), "kept");
}

// A pilot whose name came from a file and is longer than a file name allows: every
// save, the stamped and the trace saves included, is written under a cut name that
// fits, with its address book beside it.
TEST_F(CampaignFile, AnOverlongPilotNameIsCutForEverySave) {
    const std::string e = "\xC3\xA9";
    // Each repeat adds two bytes, so the name holds 200 bytes, while file name limits are counted
    // in bytes.
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += e;
    SETSATT(ada, "name <" + name + ">");
    STORESATT(PHONE_NAME_LIST, "Mira <the mechanic>");
    ASSERT_TRUE(PCSAVECAMPAIGN(camp, ada, true));
    CHEAT_AUTOSAVE_WITH_TIMESTAMP = true;
    const bool stamped = PCSAVECAMPAIGN(camp, ada, false);
    CHEAT_AUTOSAVE_WITH_TIMESTAMP = false;
    EXPECT_TRUE(stamped);
    EXPECT_TRUE(PCSAVECAMPAIGN_FOR_TRACE(camp, ada));
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(saves))
        files.push_back(f.path().filename().string());
    std::sort(files.begin(), files.end());
    // Three saves with two files each. If the cut had removed a stamp, two saves would share a
    // name and the count would be lower.
    ASSERT_EQ(files.size(), 6u);
    for (const std::string& f : files)
        EXPECT_LE(f.size(), 255u) << f;
    // Each campaign file has its book under the same name.
    for (const std::string& f : files) {
        if (f.rfind("RPG", 0) != 0) continue;
        // Derives the book's name from the campaign's: RPGx.98765.txt.gz gives PHONEx.98765.txt,
        // as the trace save's book is not compressed. PHONE is two letters longer than RPG, so the
        // cut must leave room for it.
        std::string book = "PHONE" + f.substr(3);
        if (book.size() > 3 && book.compare(book.size() - 3, 3, ".gz") == 0)
            book.resize(book.size() - 3);
        EXPECT_TRUE(std::find(files.begin(), files.end(), book) != files.end()) << f;
    }
}

} // namespace
} // namespace zk
