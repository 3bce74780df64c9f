// Line-oriented text files: read whole (plain or gzip-compressed, LF or CR LF line
// ends), written with CR LF. Writers build their text in memory and hand it to the
// safe-write helper, so a failed save never leaves half a file behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

// Reads a whole file; a gzip-compressed file is decompressed. False when it cannot be read.
bool read_text_file(const std::string& path, std::string& out);

class TextReader {
  public:
    TextReader() = default;
    explicit TextReader(std::string content) : text_(std::move(content)) {}

    // The next line without its line end (LF, CR LF, or a lone CR before the end).
    // False at the end of the text.
    bool next(std::string& line);
    bool at_end() const { return pos_ >= text_.size(); }
    // Number of lines read so far.
    size_t line_number() const { return line_no_; }

  private:
    std::string text_;
    size_t pos_ = 0;
    size_t line_no_ = 0;
};

class TextWriter {
  public:
    void line(std::string_view text) {
        text_.append(text);
        text_.append("\r\n");
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

} // namespace zk
