/*
 * Keeps the service callbacks in one object, built on first use, and enters its fields in the hook
 * tables by name.
 */
#include "story/services.h"

#include "core/hooktables.h"

namespace zk {

StoryServices& story_services() {
    static StoryServices services;
    return services;
}

namespace {
// Initialised for its side effect: the registration runs during static initialisation.
const bool registered = register_hooks<StoryServices>(
    "StoryServices", []() -> const StoryServices& { return story_services(); },
    {ZK_HOOK(StoryServices, OPENSHOP), ZK_HOOK(StoryServices, OPENSCHOOL),
     ZK_HOOK(StoryServices, EXPRESSDELIVERY), ZK_HOOK(StoryServices, OPENSHUTTLE),
     ZK_HOOK(StoryServices, GIVEPARTTOPC), ZK_HOOK(StoryServices, CANBEEXTRACTED),
     ZK_HOOK(StoryServices, FHQ_SELECTMECHAFORPILOT), ZK_HOOK(StoryServices, SELECTPORTRAIT),
     ZK_HOOK(StoryServices, RENAME_MECHA)});
} // namespace

} // namespace zk
