#include "platform/window/sdl_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace velgra::window {
namespace {

struct Loaded {
  SdlLibrary functions;
  std::string error;
};

Loaded Load() {
  Loaded l;
  const char* name = std::getenv("VELGRA_SDL2_LIBRARY");
  if (!name || !*name) name = kSdlLibrary;
  // Never closed: SDL keeps threads and handlers of its own until the process ends.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    l.error = std::string("--window needs SDL2 (") + kSdlLibrary +
              ", Debian package libsdl2-2.0-0): " + (why ? why : name);
    return l;
  }
#define VELGRA_SDL_RESOLVE(fn)                                      \
  if (void* p = dlsym(handle, "SDL_" #fn))                          \
    l.functions.fn = reinterpret_cast<decltype(l.functions.fn)>(p); \
  else if (l.error.empty())                                         \
    l.error = std::string("--window needs SDL2 2.0.16 or later (") + name + " has no SDL_" #fn ")";
  VELGRA_SDL_FUNCTIONS(VELGRA_SDL_RESOLVE)
#undef VELGRA_SDL_RESOLVE
  return l;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string* error) {
  static const Loaded loaded = Load();
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace velgra::window
