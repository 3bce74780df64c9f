#include "core/textlist.h"

#include "core/errmsg.h"
#include "core/safe_write.h"

#include <algorithm>
#include <sys/stat.h>

namespace zk {

std::FILE* open_text_file(const std::string& name) {
    struct stat st;
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::fopen(name.c_str(), "rb");
}

bool read_text_line(std::FILE* file, std::string& line, size_t limit) {
    line.clear();
    // Only limit + 1 bytes are kept, so an endless line costs no memory; the extra byte
    // tells whether a CR kept at the cut really ends the line.
    size_t length = 0;
    bool ends_in_cr = false;
    int c;
    // The unlocked form: a lock per byte made reading the data files a tenth of start-up.
    while ((c = getc_unlocked(file)) != EOF && c != '\n') {
        ++length;
        ends_in_cr = (c == '\r');
        if (line.size() <= limit) line.push_back(static_cast<char>(c));
    }
    if (c == EOF && length == 0) return false;
    size_t content = ends_in_cr ? length - 1 : length;
    line.resize(std::min(content, limit));
    return true;
}

SATT* read_string_list(std::FILE* file) {
    SATT* list = nullptr;
    std::string line;
    if (!read_text_line(file, line)) return nullptr;
    while (read_text_line(file, line))
        if (!line.empty()) STORESATT(list, line);
    return list;
}

SATT* LOADSTRINGLIST(const std::string& file_name) {
    std::FILE* f = open_text_file(file_name);
    if (!f) return nullptr;
    SATT* list = read_string_list(f);
    // Callers expect a list in every case; a read fault gives what was read, logged.
    if (std::ferror(f)) ERRORMESSAGE_FORK("Read error in file \"" + file_name + "\".");
    std::fclose(f);
    return list;
}

bool SAVESTRINGLIST(const std::string& file_name, SATT* list) {
    SafeWriter out(file_name);
    out.write_line(STRING_LIST_HEADER);
    for (SATT* s = list; s; s = s->NEXT)
        out.write_line(s->INFO);
    return out.commit();
}

} // namespace zk
