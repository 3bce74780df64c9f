// The one interface through which the game reaches the screen. Each front end
// (graphical, text, scripted) implements it; game code calls the free functions.
#pragma once

#include <string>

namespace zk {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    virtual void DIALOGMSG(const std::string& msg) = 0;
};

// Installs the running front end (not owned); nil removes it.
void install_frontend(FrontEnd* fe);
FrontEnd* frontend();

void DIALOGMSG(const std::string& msg);

} // namespace zk
