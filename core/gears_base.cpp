#include "core/gears_base.h"

#include "core/errmsg.h"
#include "core/modules.h"
#include "core/safe_write.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace zk {

std::string CONFIG_DIRECTORY;
std::string CONFIG_FILE;
std::string SAVE_GAME_DIRECTORY;
std::string SAVE_CHARACTER_BASE;
std::string SAVE_UNIT_BASE;
std::string SAVE_CAMPAIGN_BASE;
std::string SAVE_CAMPAIGN_ADDRESSBOOK_BASE;
bool STARTUP_OK = true;

namespace {

std::string g_first_argument;

bool is_folder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string with_separator(std::string folder) {
    if (folder.empty() || folder.back() != OS_DIR_SEPARATOR) folder.push_back(OS_DIR_SEPARATOR);
    return folder;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Creates the folder and every missing parent, private to the player. On failure the
// reason names the part of the path that could not be made.
bool make_folders(const std::string& path, std::string& reason) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != OS_DIR_SEPARATOR) continue;
        std::string part = path.substr(0, i);
        if (is_folder(part)) continue;
        if (exists(part)) {
            reason = "\"" + part + "\" is a file, not a directory";
            return false;
        }
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = "\"" + part + "\": " + std::strerror(errno);
            return false;
        }
    }
    if (is_folder(path)) return true;
    reason = "\"" + path + "\" is not a directory";
    return false;
}

void ensure_folder(const std::string& folder) {
    if (is_folder(folder)) return;
    // Making the folders of a first start is no error: the lines go to the log only,
    // so that no box greets a new player.
    ERRORMESSAGE_FORK("Directory \"" + folder + "\" is not found.");
    ERRORMESSAGE_FORK("Making a directory \"" + folder + "\" ...");
    std::string reason;
    if (!make_folders(folder, reason)) {
        report_fatal_error("Can not make a directory. " + reason + ".");
        fatal_exit(1);
    }
}

} // namespace

std::string config_directory_for(const char* first_argument) {
    if (first_argument && *first_argument) return with_separator(first_argument);
    // A relative XDG_CONFIG_HOME is invalid by its own rules and is ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = (xdg && xdg[0] == '/') ? xdg : home_folder() + "/.config";
    return with_separator(base) + "zkbrask/";
}

void set_config_directory(const std::string& folder) {
    CONFIG_DIRECTORY = with_separator(folder);
    CONFIG_FILE = CONFIG_DIRECTORY + "zkbrask.cfg";
    SAVE_GAME_DIRECTORY = CONFIG_DIRECTORY + SAVE_GAME_DIRNAME + OS_DIR_SEPARATOR;
    SAVE_CHARACTER_BASE = SAVE_GAME_DIRECTORY + "CHA";
    SAVE_UNIT_BASE = SAVE_GAME_DIRECTORY + "ZKU";
    SAVE_CAMPAIGN_BASE = SAVE_GAME_DIRECTORY + "RPG";
    SAVE_CAMPAIGN_ADDRESSBOOK_BASE = SAVE_GAME_DIRECTORY + "PHONE";
}

void CHECKDIRECTORYPRESENT() {
    // Every data folder is reported before anything else happens, so that one run
    // names all that is missing.
    for (const char* name :
         {DESIGN_DIRNAME, SERIES_DIRNAME, DATA_DIRNAME, GRAPHICS_DIRNAME, SOUND_DIRNAME}) {
        if (is_folder(name)) continue;
        report_fatal_error(std::string("Directory \"") + name + "\" is not found.");
        STARTUP_OK = false;
    }
    ensure_folder(CONFIG_DIRECTORY);
    ensure_folder(SAVE_GAME_DIRECTORY);
    if (!STARTUP_OK) fatal_exit(1);
}

bool is_safe_file_name(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos &&
           name.find(OS_DIR_SEPARATOR) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

bool check_file_name(const std::string& name) {
    if (is_safe_file_name(name)) return true;
    ERRORMESSAGE_FORK("Refused the file name \"" + name +
                      "\": a data file may not name \"/\" or \"..\".");
    return false;
}

void set_program_arguments(int argc, char** argv) {
    g_first_argument = (argc > 1 && argv && argv[1]) ? argv[1] : "";
}

void gears_base_init() {
    struct timespec started {};
    ::clock_gettime(CLOCK_REALTIME, &started);
    set_config_directory(config_directory_for(g_first_argument.c_str()));
    CHECKDIRECTORYPRESENT();
    remove_stale_temporaries(CONFIG_DIRECTORY, started);
    remove_stale_temporaries(SAVE_GAME_DIRECTORY, started);
    remove_stale_temporaries(SERIES_DIRNAME, started); // the map editor saves there
}

} // namespace zk
