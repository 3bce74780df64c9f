#include "frontend/frontend.h"

namespace zk {

namespace {
FrontEnd* g_frontend = nullptr;
}

void install_frontend(FrontEnd* fe) { g_frontend = fe; }
FrontEnd* frontend() { return g_frontend; }

void DIALOGMSG(const std::string& msg) {
    if (g_frontend) g_frontend->DIALOGMSG(msg);
}

} // namespace zk
