#include "story/services.h"

#include "core/hooktables.h"

namespace zk {

StoryServices& story_services() {
    static StoryServices services;
    return services;
}

namespace {
const bool registered = register_hooks<StoryServices>(
    "StoryServices", []() -> const StoryServices& { return story_services(); },
    {ZK_HOOK(StoryServices, ISARCHENEMY), ZK_HOOK(StoryServices, ISARCHALLY),
     ZK_HOOK(StoryServices, SCENEDESC), ZK_HOOK(StoryServices, ELEMENTNAME),
     ZK_HOOK(StoryServices, ELEMENTLOCATION), ZK_HOOK(StoryServices, FORCEINTERACT),
     ZK_HOOK(StoryServices, CHECKMECHAEQUIPPED), ZK_HOOK(StoryServices, REMOVELANCEMATE)});
} // namespace

namespace {
// The hook's answer, or the neutral value when nobody installed it.
template <typename R, typename F, typename... A> R ask(const F& hook, R neutral, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : neutral;
}
} // namespace

namespace svc {
#define ZK_S story_services()

bool ISARCHENEMY(GEAR* ADV, GEAR* NPC) {
    return ask<bool>(ZK_S.ISARCHENEMY, false, ADV, NPC);
}
bool ISARCHALLY(GEAR* ADV, GEAR* NPC) {
    return ask<bool>(ZK_S.ISARCHALLY, false, ADV, NPC);
}
std::string SCENEDESC(GAMEBOARD* GB, GEAR* SCENE) {
    return ask<std::string>(ZK_S.SCENEDESC, std::string(), GB, SCENE);
}
std::string ELEMENTNAME(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB) {
    return ask<std::string>(ZK_S.ELEMENTNAME, std::string(), ADV, PLOT, N, GB);
}
int32_t ELEMENTLOCATION(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB) {
    return ask<int32_t>(ZK_S.ELEMENTLOCATION, 0, ADV, PLOT, N, GB);
}
#undef ZK_S
} // namespace svc

} // namespace zk
