// Word readers, templates, escapes, widths, the right-to-left reordering and the line
// editor on arbitrary bytes in every encoding: no crash, no hang, no read past a string,
// and the escape round trip holds.
#include "core/texutil.h"
#include "core/encoding.h"
#include "core/mbcs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace zk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SENC = PARSE_ENCTYPE("UTF-8", SYSTEM_CHARSET);
    TENC = PARSE_ENCTYPE("EUC-JP", TERMINAL_CHARSET);
    if (!open_terminal_converters()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const ENC_TYPE enc = static_cast<ENC_TYPE>(data[0] % 9);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const ENC_TYPE saved_senc = SENC, saved_tenc = TENC;
    SENC = enc;
    TENC = enc;

    std::string s = text;
    while (!s.empty()) {
        EXTRACTWORD(s);
        EXTRACTVALUE(s);
    }
    bool spaced, i18n;
    for (bool eow : {false, true}) {
        s = text;
        while (!s.empty())
            EXTRACTWORD_INTERNAL(s, spaced, i18n, eow);
    }
    REPLACEHASH(text, "a", text, "", "#1");
    REPLACEHASH(text, text);
    ASTRINGHASBSTRINGNUM(text, "a");
    PARTMATCHESCRITERIA(text, text);
    WIDTHMBCHARSTR(text);
    HEADMBCHAR(text);
    TAILMBCHAR(text);
    MBCHARTRIMEDLENGTH(text, static_cast<int16_t>(size % 40));
    CONV_BIDIRTL(text);
    TEXTDECODE(text);
    const std::string name = text.substr(0, 85);
    if (TEXTDECODE(TEXTENCODE(name)) != name) std::abort();

    // The editor reads terminal bytes; converters stay UTF-8 to EUC-JP.
    SENC = saved_senc;
    TENC = saved_tenc;
    std::string line, work;
    int8_t state = 0;
    for (char key : text) {
        EDITMBCHARSTR(line, 40, 40, static_cast<uint8_t>(key), nullptr, state, work);
        if (line.size() > 40) std::abort();
    }
    return 0;
}
