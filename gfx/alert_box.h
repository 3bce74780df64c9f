// The alerting box drawn by the game itself, for when the system's message box cannot be
// shown (its X11 form needs the server's core fonts, which many servers lack).
#pragma once

#include <string>

namespace zk::sdl {

// Shows the message captioned "ERROR" and waits until a key, a click or the window's
// closing dismisses it: over the game's window when it is open (the screen behind is
// given back afterwards), else in a small window of its own. False when not even that
// can be shown.
bool show_own_alert_box(const std::string& message);

} // namespace zk::sdl
