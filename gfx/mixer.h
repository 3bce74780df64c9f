// The sound mixer of the SDL programs (the graphical front end and the SDL character
// grid): 22050 Hz, 16-bit stereo, 16 mixing channels.
#pragma once

#include <SDL_audio.h>

namespace zk::sdl {

// SDL lets a closing device drain its queued buffers first, about three buffers' worth,
// so the buffer is kept small enough for the program to quit at once: 256 samples,
// 12 ms at 22050 Hz (the 4096 of old took half a second).
constexpr int MIXER_BUFFER_SAMPLES = 256;

// Opens the audio device (its subsystem started) and allocates the channels; false when
// there is no device.
bool open_mixer(SDL_AudioFormat format);
// Halts every channel, then closes the device.
void close_mixer();

} // namespace zk::sdl
