// The version stamp: the program's own version, the version of the message tables it
// was written for, and the stamp of the tables actually installed (txt_stamp.txt).
// Saved units, campaigns and characters carry VERSION_ALL under the three tags.
#pragma once

#include <string>

namespace zk {

inline constexpr const char* VERSION_ORG = "1.310-linux";
inline constexpr const char* VERSION_I18N = " I18N 2023060501";
inline constexpr const char* FN_VERSION_TXT = "txt_stamp.txt";
inline constexpr const char* VERSION_GENERATE_TAG = "VERSION_GENERATE";
inline constexpr const char* VERSION_START_TAG = "VERSION_START";
inline constexpr const char* VERSION_RUNNING_TAG = "VERSION_RUNNING";

// First line of the stamp file (empty without one), and the whole stamp.
extern std::string VERSION_TXT;
extern std::string VERSION_ALL;

// Reads the stamp file of the working folder and sets VERSION_TXT and VERSION_ALL.
void LOAD_VERSION();

void version_init();

} // namespace zk
