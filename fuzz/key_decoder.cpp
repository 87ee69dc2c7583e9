// Terminal input bytes through the key decoder. A 0xFF byte stands for a pause (the escape time
// passing); every event is taken out as it comes.
#include "platform/terminal/key_decoder.h"

using namespace velgra::terminal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  KeyDecoder decoder(KeyDecoder::kEscapeMs, (data[0] & 1) != 0);
  auto drain = [&] {
    while (decoder.HasEvent()) {
      const auto event = decoder.Next();
      if (event && event->kind == InputEvent::Kind::DeviceAttributes) AnnouncesSixel(event->text);
    }
  };
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size) {
      decoder.Timeout(data[++i]);
    } else {
      decoder.Add(data[i]);
    }
    drain();
  }
  decoder.Timeout(KeyDecoder::kEscapeMs);
  drain();
  return 0;
}
