/*
 * Splits a pattern at its last slash into folder and mask, reads the folder, and keeps the names
 * the mask matches, sorted. The SATT functions wrap list_files and store only the raw names.
 */
#include "core/filelist.h"

#include "core/texutil.h"

#include <algorithm>
#include <dirent.h>

namespace zk {

namespace {

char fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names that differ only in case are ordered by raw bytes, so "A.txt" precedes "a.txt" and the
// result does not depend on folder order.
bool folded_less(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

} // namespace

bool wildcard_match(const std::string& pattern, const std::string& name) {
    // Greedy match with one backtrack point: linear in practice, never exponential.
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            // Lets the last star swallow one more character. For "*ab" on "aab", the "b" fails at
            // index 1, so matching restarts at "a" with n = 1 and succeeds.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<FileName> list_files(const std::string& pattern) {
    std::vector<FileName> found;
    size_t slash = pattern.rfind('/');
    std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (mask.empty()) return found;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list, just like no match.
    if (!dir) return found;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (wildcard_match(mask, name)) found.push_back({name, TEXTDECODE(name)});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const FileName& a, const FileName& b) { return folded_less(a.raw, b.raw); });
    return found;
}

void EXPANDFILELIST(SATT*& list, const std::string& pattern) {
    for (const FileName& f : list_files(pattern))
        STORESATT(list, f.raw);
}

SATT* CREATEFILELIST(const std::string& pattern) {
    SATT* list = nullptr;
    EXPANDFILELIST(list, pattern);
    return list;
}

} // namespace zk
