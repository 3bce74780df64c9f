// The tables of hooks through which a lower layer calls a higher one (or a module that
// is started later). Each table registers itself where it is defined, naming every
// hook it holds; after the real start-up every hook must be filled, and the start-up
// completeness test walks the registered tables to prove it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zk {

struct HookTable {
    std::string name;
    // The names of the hooks that are still empty.
    std::function<std::vector<std::string>()> empty_hooks;
};

void register_hook_table(const std::string& name,
                         std::function<std::vector<std::string>()> empty_hooks);
const std::vector<HookTable>& hook_tables();

// One member of a table of hooks, by name, with the test whether it is filled.
template <class T> struct NamedHook {
    const char* name;
    bool (*is_set)(const T&);
};
// clang-format off
#define ZK_HOOK(Table, member) \
    ::zk::NamedHook<Table>{#member, [](const Table& t) { return static_cast<bool>(t.member); }}
// clang-format on

namespace detail {
struct AnyMember {
    template <class T> operator T() const;
};
// The number of members of an aggregate whose members are all hooks.
template <class T, class... A> constexpr std::size_t member_count() {
    if constexpr (requires { T{A{}..., AnyMember{}}; })
        return member_count<T, A..., AnyMember>();
    else
        return sizeof...(A);
}
} // namespace detail

// Registers the table that `get` returns with the list of its hooks; the list must
// name every member, so a hook added to the table without being listed fails to build.
template <class T, std::size_t N, class Get>
bool register_hooks(const char* name, Get get, const NamedHook<T> (&hooks)[N]) {
    static_assert(N == detail::member_count<T>(), "list every hook of the table");
    std::vector<NamedHook<T>> list(hooks, hooks + N);
    register_hook_table(name, [get, list] {
        std::vector<std::string> empty;
        const T& table = get();
        for (const auto& h : list)
            if (!h.is_set(table)) empty.push_back(h.name);
        return empty;
    });
    return true;
}

} // namespace zk
