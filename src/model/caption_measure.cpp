#include "model/caption_measure.h"

#include "base/char_widths.h"

namespace velgra {
namespace {

constexpr char kGrave = '`';

}  // namespace

float CharWidth(unsigned char code) { return CharWidthOf(code); }

CaptionMeasure MeasureCaption(std::string_view text) {
  CaptionMeasure m;
  int level = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^') {
      ++level;
    } else if (c == kGrave || c == '_') {
      --level;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) continue;  // a lone backslash at the end draws nothing
      const char e = text[++i];
      if (e == ' ')
        m.width += level == 0 ? 0.33f : 0.26f;
      else if (e == '!')
        m.width -= level == 0 ? 0.33f : 0.26f;
      else if (level == 0) {
        m.width += 0.75f;
        ++m.normal;
      } else {
        m.width += 0.6f;
        ++m.script;
      }
    } else if (level == 0) {
      ++m.normal;
      m.width += CharWidth(static_cast<unsigned char>(c));
    } else {
      ++m.script;
      m.width += 0.8f * CharWidth(static_cast<unsigned char>(c));
    }
  }
  m.special = static_cast<int>(text.size()) - m.normal - m.script;
  return m;
}

}  // namespace velgra
