// The start-up module of the text front end: it lays out the zones for the configured
// screen size, opens the deliverable's screen at that size, installs the front end
// over it and closes everything again at the finish.
#pragma once

#include "text/screen.h"

#include <memory>

namespace zk {

// Opens a screen of cols x rows cells; nil when it cannot (reported by the screen).
using ScreenOpener = std::unique_ptr<TextScreen> (*)(int cols, int rows);

// Makes the program's front-end module open its screen of this kind with the opener.
void use_text_screen(ScreenOpener open, ScreenKind kind);

} // namespace zk
