// A key script: parsed whole, and every word looked up as a key name.
#include "platform/headless/headless.h"

using namespace velgra::headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    ParseScript(text);
  } catch (const ScriptError&) {
  }
  if (size <= 64) KeyFromName(text);
  return 0;
}
