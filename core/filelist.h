// Listings of the files that match a wildcard pattern such as "Series/PLOT*.txt".
// "*" and "?" match without regard to ASCII case, as file names did on the platform
// the data was first written for. Listings are sorted (case-folded, then bytewise) so
// that every run and every replay sees the same order.
#pragma once

#include "core/gears.h"

#include <string>
#include <vector>

namespace zk {

// One matching entry: the name as it is on disk, for opening, and the same name with
// its file-name escapes undone, for showing to the player. The shown form may hold
// any byte ("/" included) and is never used as a path.
struct FileName {
    std::string raw;
    std::string shown;
};

// Whether name matches the wildcard pattern, ignoring ASCII case.
bool wildcard_match(const std::string& pattern, const std::string& name);

// The entries (files and folders, "." and ".." excepted) of the pattern's folder
// whose bare names match the pattern's last part, sorted.
std::vector<FileName> list_files(const std::string& pattern);

// Appends the raw bare names of list_files(pattern) to the list.
void EXPANDFILELIST(SATT*& list, const std::string& pattern);
// A new list of them; nil when nothing matches.
SATT* CREATEFILELIST(const std::string& pattern);

} // namespace zk
