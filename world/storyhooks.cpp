/*
 * Holds the one shared table of story callbacks and registers its five entries by name during
 * static initialization.
 */
#include "world/storyhooks.h"

#include "core/hooktables.h"

namespace zk {

StoryHooks& story_hooks() {
    // Built on first call, so other static initializers may use it.
    static StoryHooks hooks;
    return hooks;
}

namespace {
const bool registered = register_hooks<StoryHooks>(
    "StoryHooks", []() -> const StoryHooks& { return story_hooks(); },
    {ZK_HOOK(StoryHooks, PERSONALITYCOMPATABILITY), ZK_HOOK(StoryHooks, ISSEXY),
     ZK_HOOK(StoryHooks, CREATERUMORLIST), ZK_HOOK(StoryHooks, FORMATCHATSTRINGBYGENDER),
     ZK_HOOK(StoryHooks, NEWCID)});
} // namespace

} // namespace zk
