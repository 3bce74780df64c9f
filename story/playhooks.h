// Hands the combat loop and the scene player the script services they call upward.
#pragma once

namespace zk {

void install_story_play_services();

} // namespace zk
