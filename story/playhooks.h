// Hands the layers below the story services they call upward: the combat loop and
// the scene player (triggers, the player character, the grabbed gear) and the world's
// questions about people (personality, how a line is worded).
#pragma once

namespace zk {

void install_story_services();

} // namespace zk
