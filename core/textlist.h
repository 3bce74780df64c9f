// Text-list files: a header line, then one entry per line (LF or CR LF when read, CR LF
// when written), each cut to 255 bytes, empty lines skipped.
#pragma once

#include "core/gears.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace zk {

inline constexpr size_t TEXT_LINE_LIMIT = 255;
inline constexpr const char* STRING_LIST_HEADER = "%%% File saved by SaveStringList %%%";

// Opens a regular file for reading; nullptr when there is none (folders, devices and
// pipes count as missing, so that a stray name can never block a loader).
std::FILE* open_text_file(const std::string& name);

// Reads one line without its LF or CR LF, keeping its first `limit` bytes and
// dropping the rest. False at the end of the file when nothing was left to read.
bool read_text_line(std::FILE* file, std::string& line, size_t limit = TEXT_LINE_LIMIT);

// The entries of an open text-list file: the header is skipped, empty lines dropped.
SATT* read_string_list(std::FILE* file);

// A new list of the file's entries; nil (an empty list) when the file is missing.
SATT* LOADSTRINGLIST(const std::string& file_name);

// Replaces the file with the header and every line of the list, exactly as stored.
// False (after an alerting report) when the file could not be written; the old file
// is then unchanged.
bool SAVESTRINGLIST(const std::string& file_name, SATT* list);

} // namespace zk
