#pragma once
// SDL2, loaded when a window opens: the terminal program neither needs the library nor pays at
// every start for loading it and the many libraries it brings (X11, Wayland, PulseAudio, D-Bus).
// The table's types come from SDL's own declarations, so a call through it is checked as a call
// of the function itself.
#include <SDL.h>

#include <string>

namespace velgra::window {

// The library's file name as the dynamic loader finds it (Debian: libsdl2-2.0-0).
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// clang-format off
#define VELGRA_SDL_FUNCTIONS(X)                                                                  \
  X(Init) X(InitSubSystem) X(Quit) X(GetError) X(SetHint) X(GetTicks) X(Delay)                   \
  X(GetDisplayUsableBounds) X(CreateWindow) X(DestroyWindow) X(SetWindowMinimumSize)             \
  X(SetWindowTitle) X(SetWindowKeyboardGrab) X(CreateRenderer) X(DestroyRenderer)                \
  X(GetRendererOutputSize) X(SetRenderDrawColor) X(RenderClear) X(RenderCopy)                    \
  X(RenderPresent) X(CreateTexture) X(DestroyTexture) X(UpdateTexture) X(StartTextInput)         \
  X(WaitEvent) X(WaitEventTimeout) X(PollEvent) X(OpenAudioDevice) X(CloseAudioDevice)           \
  X(PauseAudioDevice) X(QueueAudio) X(GetQueuedAudioSize) X(ClearQueuedAudio)
// clang-format on

struct SdlLibrary {
#define VELGRA_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  VELGRA_SDL_FUNCTIONS(VELGRA_SDL_MEMBER)
#undef VELGRA_SDL_MEMBER
};

// The functions, loaded on the first call (VELGRA_SDL2_LIBRARY names another file to load);
// nullptr, with why in *error, where the library or one of its functions is missing.
const SdlLibrary* LoadSdl(std::string* error);

}  // namespace velgra::window
