/*
 * Joins two built-in version strings with the first line of the stamp file; without that file,
 * VERSION_ALL simply ends in " MSG:".
 */
#include "core/version.h"

#include "core/textlist.h"

#include <cstdio>

namespace zk {

std::string VERSION_TXT;
std::string VERSION_ALL;

void LOAD_VERSION() {
    VERSION_TXT.clear();
    if (std::FILE* f = open_text_file(FN_VERSION_TXT)) {
        read_text_line(f, VERSION_TXT);
        std::fclose(f);
    }
    VERSION_ALL = std::string(VERSION_ORG) + " BIN:" + VERSION_I18N + " MSG:" + VERSION_TXT;
}

void version_init() {
    LOAD_VERSION();
}

} // namespace zk
