/*
 * Opens SDL_mixer at a fixed rate with sixteen channels, and silences them before closing the
 * device.
 */
#include "gfx/mixer.h"

#include <SDL_mixer.h>

namespace zk::sdl {

bool open_mixer(SDL_AudioFormat format) {
    if (Mix_OpenAudio(22050, format, 2, MIXER_BUFFER_SAMPLES) != 0) return false;
    Mix_AllocateChannels(16);
    return true;
}

void close_mixer() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
}

} // namespace zk::sdl
