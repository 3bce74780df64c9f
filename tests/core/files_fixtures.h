// Fixtures of the file tests: a fresh temporary folder removed with everything in it
// afterwards, a guard that makes a folder the working folder for a while, and a
// recorder of the reported error lines.
#pragma once

#include "core/errmsg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zk::test {

struct TempFolder {
    std::string path;
    TempFolder() {
        char name[] = "/tmp/zk-core-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

struct WorkingFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit WorkingFolder(const std::string& folder) { std::filesystem::current_path(folder); }
    ~WorkingFolder() { std::filesystem::current_path(previous); }
};

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ReportedLines {
    std::vector<std::string> lines;
    ReportedLines() {
        set_report_observer([this](const std::string& line) { lines.push_back(line); });
    }
    ~ReportedLines() { set_report_observer(nullptr); }
};

} // namespace zk::test
