#include "core/hooktables.h"

namespace zk {

namespace {
// Built on first use: tables register from the static initialisers of their own files.
std::vector<HookTable>& tables() {
    static std::vector<HookTable> list;
    return list;
}
} // namespace

void register_hook_table(const std::string& name,
                         std::function<std::vector<std::string>()> empty_hooks) {
    tables().push_back({name, std::move(empty_hooks)});
}

const std::vector<HookTable>& hook_tables() {
    return tables();
}

} // namespace zk
