// Start-up of the encoding module: the system encoding from the settings table, the
// terminal encoding from the environment or the settings, then the converters.
#include "core/encoding.h"
#include "core/messages.h"
#include "core/texutil.h"

namespace zk {

namespace {
std::string setting(const char* key) {
    return I18N_SETTINGS(key, "");
}
} // namespace

void GET_SENC() {
    SENC = PARSE_ENCTYPE(setting("SYSTEM_ENCODING"), SYSTEM_CHARSET);
}

void GET_TENC() {
    std::string name = terminal_encoding_from_environment();
    for (const char* key :
         {"TERMINAL_ENCODING_DEFAULT_MSWIN", "TERMINAL_ENCODING_DEFAULT", "SYSTEM_ENCODING"}) {
        if (!name.empty()) break;
        name = setting(key);
    }
    if (name == "C" || name == "c") name = "ISO8859-1";
    TENC = PARSE_ENCTYPE(name, TERMINAL_CHARSET);
    // Without the setting the screens read left to right (an empty truth value would
    // count as true).
    TERMINAL_BIDIRTL = EVALUATETF(I18N_SETTINGS("TERMINAL_ENCODING_CONV_bidiRTL", "FALSE"));
    TERMINAL_BIDIRTL_PUNCTUATION = std::string(" ").append(setting("bidiRTL_CONVERT_PUNCTUATION"));
    TERMINAL_BIDIRTL_CONVPAIR1 = std::string("< ").append(setting("bidiRTL_CONVERT_CHAR_PAIR1"));
    TERMINAL_BIDIRTL_CONVPAIR2 = std::string("> ").append(setting("bidiRTL_CONVERT_CHAR_PAIR2"));
}

void GET_ENC() {
    GET_SENC();
    GET_TENC();
}

void termenc_init() {
    SENC = ENC_UNKNOWN;
    SYSTEM_CHARSET.clear();
    GET_ENC();
    INIT_TENC();
    INIT_UNICODE();
}

void termenc_fini() {
    close_converters();
}

} // namespace zk
