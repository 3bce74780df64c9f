// Case-blind comparison of byte strings, folding the ASCII letters only (other bytes,
// multibyte characters included, compare as they are).
#pragma once

#include <string_view>

namespace zk {

constexpr char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

constexpr bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

} // namespace zk
