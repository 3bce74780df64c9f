/*
 * Replaces files so that the target's name leads to either the old contents or the complete new
 * ones. SafeWriter opens a temporary beside the target and collects bytes in buffer_; commit()
 * writes out the rest, syncs, closes and renames. The first failure goes through fail(), which
 * keeps the reason in error_ and discards the temporary; later steps test good() and do nothing,
 * so a caller needs to check the result of commit() alone. remove_stale_temporaries() clears up
 * after runs that ended before a commit or a discard.
 */
#include "core/safe_write.h"

#include "core/errmsg.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zk {

namespace {

constexpr size_t kBufferLimit = 1 << 16;
// Temporaries are "." + (part of) the target's name + this mark + six characters.
constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempRandom = 6;

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file would get, or the mode of the file being replaced, so that
// rewriting a file never changes who may read it.
mode_t mode_for(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    // umask() tells the old mask only in exchange for a new one, so the old one is put back at
    // once. With a mask of 022 a new file gets 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated. On false, errno still holds the reason.
bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SafeWriter::SafeWriter(std::string target) : target_(std::move(target)) {
    const std::string base = base_of(target_);
    if (base.empty() || base == "." || base == "..") {
        fail("not a file name", EINVAL);
        return;
    }
    // A dot name with a suffix that no listing pattern ("*.txt") matches, short enough
    // to be a valid name even when the target's name is as long as names may be.
    std::string folder = folder_of(target_);
    // Staying in the target's folder keeps the temporary on the same file system, which rename()
    // needs. For "save.txt" the name looks like ".save.txt.tmp-Ab12Cd".
    std::string templ = (target_.find('/') == std::string::npos ? std::string() : folder + "/") +
                        "." + base.substr(0, 200) + std::string(kTempMark) + "XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        fail("can not create a temporary file", errno);
        return;
    }
    temp_.assign(name.data());
    // mkstemp() gives access to the owner alone, so the final mode is set here, before the rename
    // puts the file under the target's name.
    if (::fchmod(fd_, mode_for(target_)) != 0) fail("can not set the file mode", errno);
}

SafeWriter::~SafeWriter() {
    if (!done_) discard();
}

void SafeWriter::write(std::string_view bytes) {
    if (!good() || done_) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferLimit) flush_buffer();
}

void SafeWriter::write_line(std::string_view text) {
    write(text);
    write("\r\n");
}

void SafeWriter::flush_buffer() {
    if (!write_all(fd_, buffer_.data(), buffer_.size())) fail("write failed", errno);
    buffer_.clear();
}

void SafeWriter::fail(const std::string& what, int err) {
    if (error_.empty()) error_ = what + " (" + std::strerror(err) + ")";
    discard();
}

void SafeWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool SafeWriter::commit() {
    // A second call repeats the answer without reporting a failure again.
    if (done_) return good();
    done_ = true;
    if (good()) flush_buffer();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (good() && ::fsync(fd_) != 0) fail("can not flush to disk", errno);
    if (good()) {
        int fd = fd_;
        // Cleared before close() so that fail(), which discards, does not close the same
        // descriptor twice.
        fd_ = -1;
        if (::close(fd) != 0) fail("close failed", errno);
    }
    if (good() && std::rename(temp_.c_str(), target_.c_str()) != 0) fail("rename failed", errno);
    if (good()) {
        temp_.clear(); // it is the target now
        int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Some file systems cannot sync a folder (EINVAL); the rename is then as durable
        // as they make it.
        if (dir < 0) {
            fail("can not open its folder", errno);
        } else {
            if (::fsync(dir) != 0 && errno != EINVAL) fail("can not sync its folder", errno);
            ::close(dir);
        }
    }
    if (!good()) ERRORMESSAGE_ABOUT_FILE("Can not write file \"", target_, "\": " + error_ + ".");
    return good();
}

bool safe_write_file(const std::string& path, std::string_view contents) {
    SafeWriter w(path);
    w.write(contents);
    return w.commit();
}

bool is_safe_write_temporary(std::string_view name) {
    const size_t tail = kTempMark.size() + kTempRandom;
    // A dot, at least one byte of name, five of mark and six random characters: 13 bytes at the
    // shortest, as in ".a.tmp-Ab12Cd".
    if (name.size() < 1 + 1 + tail || name[0] != '.') return false;
    if (name.substr(name.size() - tail, kTempMark.size()) != kTempMark) return false;
    for (char c : name.substr(name.size() - kTempRandom))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int remove_stale_temporaries(const std::string& folder, const struct timespec& before) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!is_safe_write_temporary(e->d_name)) continue;
        const std::string path = prefix + e->d_name;
        struct stat st;
        // lstat() does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool older =
            st.st_mtim.tv_sec < before.tv_sec ||
            (st.st_mtim.tv_sec == before.tv_sec && st.st_mtim.tv_nsec < before.tv_nsec);
        if (older && ::unlink(path.c_str()) == 0) {
            ERRORMESSAGE_FORK("Removed \"" + path + "\", left behind by an interrupted save.");
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace zk
