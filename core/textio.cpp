/*
 * Loads a text file into memory in 16 KB pieces, then hands it out line by line from a moving
 * position.
 */
#include "core/textio.h"

#include <zlib.h>

namespace zk {

bool read_text_file(const std::string& path, std::string& out) {
    out.clear();
    // gzread passes uncompressed files through unchanged, so one reader serves both.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    // A compressed file that breaks off early can still end with gzread() returning 0, so the
    // stream's error state is asked too, before gzclose() frees it.
    int err = 0;
    gzerror(f, &err);
    gzclose(f);
    return n == 0 && err == Z_OK;
}

bool TextReader::next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    size_t stop = end == std::string::npos ? text_.size() : end;
    size_t len = stop - pos_;
    if (len > 0 && text_[pos_ + len - 1] == '\r') --len;
    line.assign(text_, pos_, len);
    pos_ = end == std::string::npos ? text_.size() : end + 1;
    ++line_no_;
    return true;
}

} // namespace zk
