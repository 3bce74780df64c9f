// Start-up of the folder, version and message modules: the folder checks run in a
// deliverable started from a temporary working folder, the rest in this process.
#include "core/gears_base.h"
#include "core/version.h"
#include "files_fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace zk {
namespace {

using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// An exit code of -1 means that the program did not exit by itself, for example because a signal
// ended it.
struct Outcome {
    int exit_code = -1;
    std::string err;
};

// run() changes the folder before it starts the program, so ZK_BINARY_DIR has to be an absolute
// path.
std::string deliverable(const char* name) {
    const char* dir = std::getenv("ZK_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

// Runs the program in the folder with the arguments and extra environment, standard
// input empty, and returns its exit code and standard error.
Outcome run(const std::string& program, const std::string& folder,
            const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    // Standard error goes to a file rather than a pipe, so the parent can simply wait and read it
    // afterwards, with no risk that a full pipe stalls the program.
    const std::string err_file = folder + "/.stderr";
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves through _exit so that it neither flushes the test's buffers a second
        // time nor runs its exit handlers. 126 and 127 keep a failed start apart from the exit
        // code 1 that the tests expect.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open("/dev/null", O_WRONLY);
        int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // putenv stores the pointer, not a copy; the strings belong to the caller's vector and
        // live until execv. An entry such as "HOME=" sets the variable to empty and does not
        // remove it.
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        // The program's path is argv[0], so the first of args arrives as argument 1.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    Outcome o;
    int status = 0;
    ::waitpid(pid, &status, 0);
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after waitpid, when the output is complete, and then deleted so that the tested
    // folder holds no trace of the run.
    o.err = read_bytes(err_file);
    ::unlink(err_file.c_str());
    return o;
}

// Each line gets its line end, the last one too, so the result can be compared with the whole of
// standard error.
std::string lines(std::initializer_list<std::string> ls) {
    std::string s;
    for (const std::string& l : ls)
        s += l + "\n";
    return s;
}

// Returns 0 when the path does not exist, which cannot be taken for the 0700 the tests ask for.
mode_t mode_of(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// stat follows links, so a link to a folder counts as a folder.
bool is_dir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The missing data folders do not stop the program at once: all five are reported, the
// configuration folders are made, parent before child, and only then does it exit with 1.
TEST(StartUp, MissingDataFoldersAreReportedConfigurationMadeThenExitOne) {
    TempFolder tmp;
    Outcome o = run(deliverable("brask-legacy-release"), tmp.path, {"cfg"});
    EXPECT_EQ(o.exit_code, 1);
    // Compares the whole output, so the order counts and no further message may appear. The
    // argument "cfg" comes back as "cfg/".
    EXPECT_EQ(o.err,
              lines({"Directory \"Design\" is not found.", "Directory \"Series\" is not found.",
                     "Directory \"GameData\" is not found.", "Directory \"Image\" is not found.",
                     "Directory \"Sound\" is not found.", "Directory \"cfg/\" is not found.",
                     "Making a directory \"cfg/\" ...", "Directory \"cfg/SaveGame/\" is not found.",
                     "Making a directory \"cfg/SaveGame/\" ..."}));
    EXPECT_TRUE(is_dir(tmp / "cfg/SaveGame"));
    EXPECT_EQ(mode_of(tmp / "cfg"), 0700u);
    EXPECT_EQ(mode_of(tmp / "cfg/SaveGame"), 0700u);
}

TEST(StartUp, OnlyTheMissingFoldersAreReported) {
    TempFolder tmp;
    for (const char* d : {"Design", "Series", "GameData"})
        ::mkdir((tmp / d).c_str(), 0700);
    ::mkdir((tmp / "cfg").c_str(), 0700);
    // A file under the name of a data folder is reported just like a missing folder.
    write_bytes(tmp / "Sound", "a file is not a folder");
    // The argument already ends in a slash; the expected paths show that no second one is added.
    Outcome o = run(deliverable("brask-legacy-release"), tmp.path, {"cfg/"});
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_EQ(o.err,
              lines({"Directory \"Image\" is not found.", "Directory \"Sound\" is not found.",
                     "Directory \"cfg/SaveGame/\" is not found.",
                     "Making a directory \"cfg/SaveGame/\" ..."}));
    EXPECT_TRUE(is_dir(tmp / "cfg/SaveGame"));
}

TEST(StartUp, UnmakeableConfigurationFolderStopsWithExitOne) {
    TempFolder tmp;
    // A file in the place of the parent folder makes it impossible to create "blocker/cfg", even
    // for root.
    write_bytes(tmp / "blocker", "");
    Outcome o = run(deliverable("brask-legacy-release"), tmp.path, {"blocker/cfg"});
    EXPECT_EQ(o.exit_code, 1);
    // Searched for rather than compared, because the data folders are missing too and their lines
    // stand in the same output. The reason names "blocker", the part of the path that is in the
    // way, and not the whole path.
    EXPECT_NE(o.err.find("Making a directory \"blocker/cfg/\" ...\nCan not make a directory. "
                         "\"blocker\" is a file, not a directory.\n"),
              std::string::npos)
        << o.err;
}

// The folder errors that stop the program name their reason, and reach standard error
// in every flavour.
TEST(StartUp, FolderErrorsTellWhyOnStandardError) {
    // All data folders exist, so only the configuration folder can be the cause of the exit.
    TempFolder tmp;
    for (const char* d : {"Design", "Series", "GameData", "Image", "Sound"})
        ::mkdir((tmp / d).c_str(), 0700);
    write_bytes(tmp / "a-file", "");
    // The reason is the text expected right after the general message. For the home folder it
    // stops at the colon, because what follows there is left open. The empty argument with an
    // empty XDG_CONFIG_HOME leads the program to HOME.
    struct Case {
        const char* what;
        std::string argument;
        std::vector<std::string> env;
        std::string reason;
    } cases[] = {
        {"the argument is a file", "a-file", {}, "\"a-file\" is a file, not a directory."},
        // A home in a file system that takes no new folders, not even from root.
        {"a home that cannot be written",
         "",
         {"XDG_CONFIG_HOME=", "HOME=/sys/zk-home"},
         "\"/sys/zk-home\": "},
    };
    for (const Case& c : cases)
        for (const char* program : {"brask-legacy-release", "brask-legacy-debug"}) {
            Outcome o = run(deliverable(program), tmp.path, {c.argument}, c.env);
            EXPECT_EQ(o.exit_code, 1) << c.what << " " << program;
            EXPECT_NE(o.err.find("Can not make a directory. " + c.reason), std::string::npos)
                << c.what << " " << program << ": " << o.err;
        }
}

// Without the screen message table the text programs stop as the graphical one does,
// before any screen opens.
TEST(StartUp, TextProgramsStopWithoutTheScreenMessageTable) {
    // GameData exists but is empty, so the folder checks pass and the message table is the first
    // thing found missing.
    TempFolder tmp;
    for (const char* d : {"Design", "Series", "GameData", "Image", "Sound"})
        ::mkdir((tmp / d).c_str(), 0700);
    for (const char* program : {"brask-legacy-release", "brask-text-release",
                                "brask-sdltext-release", "brask-legacy-debug"}) {
        // DISPLAY names no usable X display, so a program that went on too far could not open a
        // window on the tester's screen.
        Outcome o = run(deliverable(program), tmp.path, {"cfg"}, {"DISPLAY=:zk-none"});
        EXPECT_EQ(o.exit_code, 1) << program;
        EXPECT_NE(o.err.find("Standard_Message_File was not found.\n"), std::string::npos)
            << program << ": " << o.err;
    }
}

// A screen message table that lacks what the main menu shows would leave menus and
// prompts blank: the programs stop on it as on a missing one.
TEST(StartUp, ADamagedScreenMessageTableStopsThePrograms) {
    TempFolder tmp;
    for (const char* d : {"Design", "Series", "GameData", "Image", "Sound"})
        ::mkdir((tmp / d).c_str(), 0700);
    // Holds a header line and five entries of the form key, space, text in angle brackets.
    // RESTORE_Failed is left out on purpose: the last two cases need a table that lacks only this
    // one or has it empty.
    std::string whole = "Screen messages\r\n";
    for (const char* key : {"STARTRPG_NewChar", "SelectCampaignFile", "ENTERCAMPAIGN_NoAdventure",
                            "ENTERCAMPAIGN_BadAdventure", "NEWRPGCAMP_NoCamps"})
        whole += std::string(key) + " <text>\r\n";
    // The field lacks names the entry that the error message must mention. Where several are
    // absent, as in the first two cases, the test asks for STARTRPG_NewChar. An entry with empty
    // brackets counts as lacking, since it would show nothing. The random bytes are given with
    // their length of 18 because they contain a NUL, at which a plain C string would end.
    struct Case {
        const char* what;
        std::string table;
        const char* lacks;
    } cases[] = {
        {"random bytes", std::string("\x8f\x01<\xe3>\nq\x00\x7f <z\n\xff\xfe>>\n", 18),
         "STARTRPG_NewChar"},
        {"the header alone", "Screen messages\r\n", "STARTRPG_NewChar"},
        {"one entry missing", whole, "RESTORE_Failed"},
        {"one entry empty", whole + "RESTORE_Failed <>\r\n", "RESTORE_Failed"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same table, and the programs then run against it in turn in the
        // same folder.
        write_bytes(tmp / "GameData/messages.txt", c.table);
        for (const char* program :
             {"brask-legacy-release", "brask-sdltext-release", "brask-gfx-release"}) {
            // The graphical program opens its window (on SDL's dummy screen) first.
            Outcome o = run(deliverable(program), tmp.path, {"cfg"},
                            {"DISPLAY=:zk-none", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                             "ZK_NO_MESSAGEBOX=1"});
            EXPECT_EQ(o.exit_code, 1) << c.what << " " << program;
            EXPECT_NE(o.err.find("Standard_Message_File lacks \"" + std::string(c.lacks) + "\".\n"),
                      std::string::npos)
                << c.what << " " << program << ": " << o.err;
        }
    }
}

TEST(StartUp, TemporariesOfInterruptedSavesGo) {
    TempFolder tmp;
    for (const char* d : {"Design", "Series", "GameData", "Image", "Sound", "cfg", "cfg/SaveGame"})
        ::mkdir((tmp / d).c_str(), 0700);
    // Each of the three folders involved is covered: the configuration folder, the saved games and
    // the data's Series. The last two also hold a finished file, which must survive.
    for (const char* f : {"cfg/.zkbrask.cfg.tmp-Ab12Cd", "cfg/SaveGame/.ZKUTeam.txt.tmp-x1y2z3",
                          "cfg/SaveGame/ZKUTeam.txt", "Series/.MAP_Harbour.txt.tmp-Qw3rty",
                          "Series/MAP_Harbour.txt"}) {
        write_bytes(tmp / f, "x");
        // One second after the start of 1970, so all five files are older than the start of the
        // program and only the form of the name decides.
        const timespec past[2] = {{1, 0}, {1, 0}};
        ::utimensat(AT_FDCWD, (tmp / f).c_str(), past, 0);
    }
    // The outcome is not looked at. GameData has no message table, so the clean-up has to happen
    // before the program stops for that reason.
    run(deliverable("brask-legacy-release"), tmp.path, {"cfg"});
    EXPECT_FALSE(std::filesystem::exists(tmp / "cfg/.zkbrask.cfg.tmp-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "cfg/SaveGame/.ZKUTeam.txt.tmp-x1y2z3"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "cfg/SaveGame/ZKUTeam.txt"));
    // The map editor saves into the data's Series folder.
    EXPECT_FALSE(std::filesystem::exists(tmp / "Series/.MAP_Harbour.txt.tmp-Qw3rty"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "Series/MAP_Harbour.txt"));
}

TEST(StartUp, EmptyArgumentUsesTheUsersConfigurationFolder) {
    TempFolder tmp;
    // Neither "xdg" nor "deeper" exists, so the program has to make the whole chain of parents and
    // then "zkbrask" and "SaveGame" within it.
    const std::string xdg = tmp / "xdg/deeper";
    Outcome o =
        run(deliverable("brask-legacy-release"), tmp.path, {""}, {"XDG_CONFIG_HOME=" + xdg});
    // The exit code is 1 because the data folders are missing, not because of the configuration
    // folder, which is made successfully.
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_TRUE(is_dir(xdg + "/zkbrask/SaveGame"));
    EXPECT_EQ(mode_of(tmp / "xdg"), 0700u); // parents are made private too
    EXPECT_NE(o.err.find("Making a directory \"" + xdg + "/zkbrask/\" ..."), std::string::npos);
}

TEST(StartUp, DebugFlavourWritesTheLinesToTheDebugLog) {
    TempFolder tmp;
    // Earlier text in the log shows whether the program appends or starts the file again.
    write_bytes(tmp / "debug.log", "earlier run\n");
    // Standard error is compared as a whole below, so in this flavour the lines about making
    // "cfg/" must not appear there; they belong in the log only.
    Outcome o = run(deliverable("brask-legacy-debug"), tmp.path, {"cfg"});
    EXPECT_EQ(o.exit_code, 1);
    // The lines that stop the program also reach standard error.
    EXPECT_EQ(o.err,
              lines({"Directory \"Design\" is not found.", "Directory \"Series\" is not found.",
                     "Directory \"GameData\" is not found.", "Directory \"Image\" is not found.",
                     "Directory \"Sound\" is not found."}));
    std::string log = read_bytes(tmp / "debug.log");
    // Appended after the earlier run; module lines around the reports, finalizations last.
    std::vector<std::string> expected_in_order = {
        "earlier run\n",
        "DEBUG: errmsg\n",
        "DEBUG: version\n",
        "DEBUG: gears_base\n",
        "Directory \"Design\" is not found.\n",
        "Making a directory \"cfg/SaveGame/\" ...\n",
        "DEBUG: gears_base(finalization)\n",
        "DEBUG: version(finalization)\n",
        "DEBUG: errmsg(finalization)\n",
    };
    // The end of the last match. Each search starts there, so the lines must come in this order,
    // though others may stand between them. With "earlier run\n" at the start of the log, found is
    // 0 and at becomes 12.
    size_t at = 0;
    for (const std::string& line : expected_in_order) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << line << log;
        at = found + line.size();
    }
    // The last match has to reach the end of the log, so nothing may be written after the final
    // finalization line.
    EXPECT_EQ(at, log.size()) << log;
}

TEST(Folders, ConfigurationFolderChoice) {
    const char* saved_xdg = std::getenv("XDG_CONFIG_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied before the first setenv, because changing a variable can invalidate the pointer that
    // getenv returned. From here on the pointers serve only to tell whether the variable was set.
    const std::string xdg_copy = saved_xdg ? saved_xdg : "",
                      home_copy = saved_home ? saved_home : "";
    ::setenv("HOME", "/home/pilot", 1);

    // A given folder wins over the environment, stays relative if it was so, and ends in exactly
    // one slash.
    EXPECT_EQ(config_directory_for("games/cfg"), "games/cfg/");
    EXPECT_EQ(config_directory_for("/games/cfg/"), "/games/cfg/");
    ::setenv("XDG_CONFIG_HOME", "/conf/", 1);
    // With no folder given, "zkbrask/" is added to XDG_CONFIG_HOME, again without doubling its
    // final slash. Null counts as empty.
    EXPECT_EQ(config_directory_for(""), "/conf/zkbrask/");
    EXPECT_EQ(config_directory_for(nullptr), "/conf/zkbrask/");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(config_directory_for(""), "/home/pilot/.config/zkbrask/");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(config_directory_for(""), "/home/pilot/.config/zkbrask/");

    // A variable that was not set is removed again instead of being left empty, so later tests and
    // the programs they start see the old environment.
    saved_xdg ? ::setenv("XDG_CONFIG_HOME", xdg_copy.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    saved_home ? ::setenv("HOME", home_copy.c_str(), 1) : ::unsetenv("HOME");
}

TEST(Folders, NamesDerivedFromTheConfigurationFolder) {
    // One call sets all the names below, and they stay set for the rest of the process.
    set_config_directory(config_directory_for("/games/cfg"));
    EXPECT_EQ(CONFIG_DIRECTORY, "/games/cfg/");
    EXPECT_EQ(CONFIG_FILE, "/games/cfg/zkbrask.cfg");
    EXPECT_EQ(SAVE_GAME_DIRECTORY, "/games/cfg/SaveGame/");
    // The names ending in BASE are beginnings of file names, not folders: "Team.txt" added to the
    // unit base gives "ZKUTeam.txt" in SaveGame.
    EXPECT_EQ(SAVE_CHARACTER_BASE, "/games/cfg/SaveGame/CHA");
    EXPECT_EQ(SAVE_UNIT_BASE, "/games/cfg/SaveGame/ZKU");
    EXPECT_EQ(SAVE_CAMPAIGN_BASE, "/games/cfg/SaveGame/RPG");
    EXPECT_EQ(SAVE_CAMPAIGN_ADDRESSBOOK_BASE, "/games/cfg/SaveGame/PHONE");
}

TEST(Folders, FileNamesFromDataFilesStayInTheirFolder) {
    // Two dots in a row are refused anywhere, even in the harmless "x..txt", and so is each slash.
    // "%2F" passes because the check looks at the raw name and does not decode it. The name with a
    // NUL is refused, since the system's file calls would see only "a".
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"PLOT_heron.txt", true},
        {"My%2FUnit.txt", true},
        {".hidden", true},
        {"", false},
        {"..", false},
        {"a/b.txt", false},
        {"../x.txt", false},
        {"x..txt", false},
        {"/etc/passwd", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_safe_file_name(c.name), c.safe) << c.name;
    test::ReportedLines reports;
    // Applies the check to one name and also reports a refused one, quoting it; a good name leaves
    // no line.
    EXPECT_TRUE(check_file_name("ok.txt"));
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_FALSE(check_file_name("../secret.txt"));
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("\"../secret.txt\""), std::string::npos);
}

TEST(Version, StampFileSetsTheWholeVersion) {
    TempFolder tmp;
    test::WorkingFolder cwd(tmp.path);
    // The folder has no stamp file yet. That is no error: the text is empty and VERSION_ALL simply
    // ends after "MSG:".
    LOAD_VERSION();
    EXPECT_EQ(VERSION_TXT, "");
    EXPECT_EQ(VERSION_ALL, std::string(VERSION_ORG) + " BIN: I18N 2023060501 MSG:");

    // Only the first line counts, without its CR LF. Loading again replaces the earlier text and
    // does not add to it.
    write_bytes("txt_stamp.txt", "Tables of today\r\nsecond line\r\n");
    LOAD_VERSION();
    EXPECT_EQ(VERSION_TXT, "Tables of today");
    EXPECT_EQ(VERSION_ALL, std::string(VERSION_ORG) + " BIN: I18N 2023060501 MSG:Tables of today");

    // A line of 400 bytes without a line end is cut to 255.
    write_bytes("txt_stamp.txt", std::string(400, 's'));
    LOAD_VERSION();
    EXPECT_EQ(VERSION_TXT, std::string(255, 's'));
}

TEST(Version, ShippedStampIsRead) {
    LOAD_VERSION(); // tests run in data/
    EXPECT_FALSE(VERSION_TXT.empty());
    // rfind with position 0 checks only the beginning, so the rest of the version may change
    // without breaking the test.
    EXPECT_EQ(std::string(VERSION_ORG).rfind("1.310-", 0), 0u);
}

} // namespace
} // namespace zk
