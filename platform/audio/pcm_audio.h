#pragma once
// Sound out and in as 16-bit PCM: a sink the app plays decoded audio and
// alert sounds into, a source the talk path reads the microphone from. Over
// SDL2 audio: the system's device on a desktop; SDL's "disk" driver in tests
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE / SDL_DISKAUDIOFILEIN).

namespace platform::audio {}  // namespace platform::audio
