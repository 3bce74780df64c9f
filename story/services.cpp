#include "story/services.h"

namespace zk {

StoryServices& story_services() {
    static StoryServices services;
    return services;
}

namespace {
// The hook's answer, or the neutral value when nobody installed it.
template <typename R, typename F, typename... A> R ask(const F& hook, R neutral, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : neutral;
}
} // namespace

namespace svc {
#define ZK_S story_services()

int REACTIONSCORE(GEAR* SCENE, GEAR* PC, GEAR* NPC) {
    return ask<int>(ZK_S.REACTIONSCORE, 0, SCENE, PC, NPC);
}
bool ISSEXY(GEAR* PC, GEAR* NPC) {
    return ask<bool>(ZK_S.ISSEXY, false, PC, NPC);
}
GEAR* SEEKFACTION(GEAR* SCENE, int32_t FID) {
    return ask<GEAR*>(ZK_S.SEEKFACTION, nullptr, SCENE, FID);
}
bool FACTIONISINACTIVE(GEAR* FAC) {
    return ask<bool>(ZK_S.FACTIONISINACTIVE, false, FAC);
}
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
std::string FORMATCHATSTRINGBYGENDER(const std::string& MSG, GEAR* NPC) {
    return ZK_S.FORMATCHATSTRINGBYGENDER ? ZK_S.FORMATCHATSTRINGBYGENDER(MSG, NPC) : MSG;
}
std::string IDLECHATTER(GEAR* NPC) {
    return ask<std::string>(ZK_S.IDLECHATTER, std::string(), NPC);
}
#undef ZK_S
} // namespace svc

} // namespace zk
