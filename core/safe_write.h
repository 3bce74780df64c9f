// Every file the game writes goes through here: the data goes to a temporary file
// beside the target, every write is checked, the file is flushed to disk and only
// then renamed over the target, and the folder is synced. On any failure the old
// file stays as it was, the temporary is removed, the failure is reported with the
// alerting error routine and the caller gets false, so that it neither shows success
// nor erases anything it was about to replace.
#pragma once

#include <string>
#include <string_view>
#include <time.h>

namespace zk {

// Streaming form, for writers that produce their file piece by piece.
class SafeWriter {
  public:
    explicit SafeWriter(std::string target);
    ~SafeWriter(); // abandons the temporary unless commit() succeeded
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    // Appends bytes; a failure is remembered and reported by commit().
    void write(std::string_view bytes);
    // Appends the text and the CR LF line end of the game's text files.
    void write_line(std::string_view text);
    // Whether everything so far has worked.
    bool good() const { return error_.empty(); }
    // Flushes, syncs and renames over the target. Reports and returns false on failure.
    bool commit();

  private:
    void flush_buffer();
    void fail(const std::string& what, int err);
    void discard();

    std::string target_;
    std::string temp_;
    std::string error_; // the reason of the first failure, empty while all is well
    std::string buffer_;
    int fd_ = -1;
    bool done_ = false;
};

// Replaces the file at path with contents (one call of the streaming form).
bool safe_write_file(const std::string& path, std::string_view contents);

// Whether a file name is one of the temporaries this helper makes.
bool is_safe_write_temporary(std::string_view name);
// Removes the temporaries that interrupted saves left in the folder, those last changed
// before the moment given (a save still running in another program is newer); returns
// how many went.
int remove_stale_temporaries(const std::string& folder, const struct timespec& before);

} // namespace zk
