#include "platform/terminal/graph_render.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "platform/graphics_screen.h"

namespace velgra::terminal {
namespace {

// Source ranges [first, last) of n equal parts of a length; a part smaller than a pixel still
// gets the pixel under it.
struct Span {
  int first, last;
};

std::vector<Span> Spans(int length, int parts) {
  std::vector<Span> s(parts);
  for (int i = 0; i < parts; ++i) {
    int a = static_cast<int>(static_cast<long long>(i) * length / parts);
    int b = static_cast<int>(static_cast<long long>(i + 1) * length / parts);
    if (a >= length) a = length - 1;
    if (b <= a) b = a + 1;
    s[i] = {a, b};
  }
  return s;
}

// Braille dot bits by (column, row) inside the cell.
constexpr std::uint8_t kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
// Quadrant glyphs by bits (1 top left, 2 top right, 4 bottom left, 8 bottom right).
constexpr char32_t kQuadrant[16] = {U' ',     U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                    U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                    U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const unsigned char* data, std::size_t n) {
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < n; i += 3) {
    unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  if (i < n) {
    unsigned v = data[i] << 16;
    if (i + 1 < n) v |= data[i + 1] << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < n ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

int NearestPcColour(std::uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    std::uint32_t pc = PcColour(i);
    long dr = static_cast<long>((rgb >> 16) & 255) - static_cast<long>((pc >> 16) & 255);
    long dg = static_cast<long>((rgb >> 8) & 255) - static_cast<long>((pc >> 8) & 255);
    long db = static_cast<long>(rgb & 255) - static_cast<long>(pc & 255);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Box FitBox(int areaWidth, int areaHeight, double unitAspect, double shape) {
  Box b;
  if (areaWidth <= 0 || areaHeight <= 0) return b;
  b.height = areaHeight;
  b.width = static_cast<int>(std::lround(areaHeight * shape / unitAspect));
  if (b.width > areaWidth) {
    b.width = areaWidth;
    b.height = static_cast<int>(std::lround(areaWidth * unitAspect / shape));
  }
  b.width = std::clamp(b.width, 1, areaWidth);
  b.height = std::clamp(b.height, 1, areaHeight);
  b.x = (areaWidth - b.width) / 2;
  b.y = (areaHeight - b.height) / 2;
  return b;
}

std::vector<GraphCell> RenderCells(PixelView image, const std::array<std::uint8_t, 16>& colourOf,
                                   CellStyle style, int cols, int rows) {
  std::vector<GraphCell> cells;
  if (cols <= 0 || rows <= 0) return cells;
  cells.resize(static_cast<std::size_t>(cols) * rows);
  if (image.width <= 0 || image.height <= 0 || !image.pixels) return cells;

  const int dotsX = 2, dotsY = style == CellStyle::Braille ? 4 : 2;
  const std::vector<Span> xs = Spans(image.width, cols * dotsX);
  const std::vector<Span> ys = Spans(image.height, rows * dotsY);

  std::vector<std::array<int, 16>> counts(cols);
  // Per cell and dot: which colours its pixels have, one bit each.
  std::vector<std::uint16_t> present(static_cast<std::size_t>(cols) * dotsX * dotsY);

  for (int row = 0; row < rows; ++row) {
    for (auto& c : counts) c.fill(0);
    std::fill(present.begin(), present.end(), 0);
    for (int dy = 0; dy < dotsY; ++dy) {
      const Span sy = ys[row * dotsY + dy];
      for (int y = sy.first; y < sy.last; ++y) {
        const std::uint8_t* line = image.pixels + static_cast<std::size_t>(y) * image.width;
        for (int col = 0; col < cols; ++col) {
          std::array<int, 16>& count = counts[col];
          for (int dx = 0; dx < dotsX; ++dx) {
            const Span sx = xs[col * dotsX + dx];
            std::uint16_t mask = 0;
            for (int x = sx.first; x < sx.last; ++x) {
              int c = colourOf[line[x] & 15];
              ++count[c];
              mask |= static_cast<std::uint16_t>(1u << c);
            }
            present[(static_cast<std::size_t>(col) * dotsY + dy) * dotsX + dx] |= mask;
          }
        }
      }
    }
    for (int col = 0; col < cols; ++col) {
      const std::array<int, 16>& count = counts[col];
      int bg = 0;
      for (int c = 1; c < 16; ++c)
        if (count[c] > count[bg]) bg = c;
      int fg = -1;
      for (int c = 0; c < 16; ++c)
        if (c != bg && count[c] > 0 && (fg < 0 || count[c] > count[fg])) fg = c;
      GraphCell& cell = cells[static_cast<std::size_t>(row) * cols + col];
      cell.bg = static_cast<std::uint8_t>(bg);
      cell.fg = static_cast<std::uint8_t>(fg < 0 ? bg : fg);
      if (fg < 0) continue;
      unsigned bits = 0;
      const std::uint16_t notBg = static_cast<std::uint16_t>(~(1u << bg));
      for (int dy = 0; dy < dotsY; ++dy)
        for (int dx = 0; dx < dotsX; ++dx) {
          if (!(present[(static_cast<std::size_t>(col) * dotsY + dy) * dotsX + dx] & notBg)) continue;
          bits |= style == CellStyle::Braille ? kBrailleBit[dy][dx] : 1u << (dy * 2 + dx);
        }
      cell.glyph = style == CellStyle::Braille ? static_cast<char32_t>(0x2800 + bits) : kQuadrant[bits];
    }
  }
  return cells;
}

void OverlayText(std::vector<GraphCell>& cells, int cols, int rows, int screenWidth, int screenHeight,
                 const std::vector<TextRun>& runs, const std::array<std::uint8_t, 16>& colourOf) {
  if (cols <= 0 || rows <= 0 || screenWidth <= 0 || screenHeight <= 0 ||
      cells.size() < static_cast<std::size_t>(cols) * rows)
    return;
  struct Placed {
    int row;
    long long c0, c1, start;
    const TextRun* run;
  };
  std::vector<Placed> placed;
  for (const TextRun& run : runs) {
    const int length = static_cast<int>(run.text.size());
    if (length == 0 || run.charWidth <= 0 || run.charHeight <= 0) continue;
    const long long x1 = run.x, x2 = run.x + static_cast<long long>(length) * run.charWidth;
    const long long y1 = run.y, y2 = run.y + run.charHeight;
    if (x2 <= 0 || y2 <= 0 || x1 >= screenWidth || y1 >= screenHeight) continue;
    const int row = std::clamp(static_cast<int>((y1 + y2) / 2.0 * rows / screenHeight), 0, rows - 1);
    const long long c0 = std::max(x1 * cols / screenWidth, 0LL);
    const long long c1 = std::min<long long>((x2 * cols + screenWidth - 1) / screenWidth, cols);
    placed.push_back({row, c0, c1, (c0 + c1 - length) / 2, &run});
  }
  // Where cells are wider than the screen's characters a run takes more room than its box: it
  // moves right of the one before it on its row, and back inside the edges.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.row != b.row ? a.row < b.row : a.run->x < b.run->x;
  });
  for (std::size_t i = 0; i < placed.size(); ++i) {
    Placed& p = placed[i];
    const long long length = static_cast<long long>(p.run->text.size());
    if (i > 0 && placed[i - 1].row == p.row) {
      const Placed& before = placed[i - 1];
      const long long beforeLength = static_cast<long long>(before.run->text.size());
      // Words apart on the screen stay apart.
      const bool gap = p.run->x >= before.run->x + (beforeLength + 1) * before.run->charWidth;
      p.start = std::max(p.start, before.start + beforeLength + (gap ? 1 : 0));
    }
    p.start = std::max(std::min(p.start, cols - length), 0LL);
  }
  for (const Placed& p : placed) {
    const TextRun& run = *p.run;
    const std::uint8_t fg = colourOf[run.colour & 15];
    // The ground is the colour the cells under the text show most.
    std::array<int, 16> grounds{};
    for (long long c = p.c0; c < p.c1; ++c) ++grounds[cells[static_cast<std::size_t>(p.row) * cols + c].bg];
    int bg = 0;
    for (int i = 1; i < 16; ++i)
      if (grounds[i] > grounds[bg]) bg = i;
    if (bg == fg) bg = fg == 0 ? 15 : 0;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      const long long c = p.start + static_cast<long long>(i);
      if (c >= cols) break;
      const unsigned char code = static_cast<unsigned char>(run.text[i]);
      cells[static_cast<std::size_t>(p.row) * cols + c] =
          GraphCell{code == 0 ? U' ' : Cp437ToUnicode(code), fg, static_cast<std::uint8_t>(bg)};
    }
  }
}

std::vector<GraphCell> RenderCellsWithText(PixelView image, const std::vector<TextRun>& runs,
                                           const std::array<std::uint8_t, 16>& colourOf,
                                           CellStyle style, int cols, int rows) {
  if (runs.empty() || image.width <= 0 || image.height <= 0 || !image.pixels)
    return RenderCells(image, colourOf, style, cols, rows);
  // The text's own ink takes the colour most of the rest of its box has, so no dots of it show
  // round the letters.
  std::vector<std::uint8_t> plain(image.pixels, image.pixels + static_cast<std::size_t>(image.width) * image.height);
  for (const TextRun& run : runs) {
    const int x1 = std::max(run.x, 0), y1 = std::max(run.y, 0);
    const int x2 = static_cast<int>(std::min<long long>(
        run.x + static_cast<long long>(run.text.size()) * run.charWidth, image.width));
    const int y2 = static_cast<int>(std::min<long long>(static_cast<long long>(run.y) + run.charHeight, image.height));
    std::array<int, 16> count{};
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) ++count[plain[static_cast<std::size_t>(y) * image.width + x] & 15];
    const int ink = run.colour & 15;
    int ground = ink == 0 ? 1 : 0;
    for (int c = 0; c < 16; ++c)
      if (c != ink && count[c] > count[ground]) ground = c;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) {
        std::uint8_t& p = plain[static_cast<std::size_t>(y) * image.width + x];
        if ((p & 15) == ink) p = static_cast<std::uint8_t>(ground);
      }
  }
  std::vector<GraphCell> cells =
      RenderCells(PixelView{plain.data(), image.width, image.height}, colourOf, style, cols, rows);
  OverlayText(cells, cols, rows, image.width, image.height, runs, colourOf);
  return cells;
}

std::vector<std::uint8_t> ScaleKeepingInk(PixelView image, const Palette& palette, int width,
                                          int height) {
  if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0 || !image.pixels) return {};
  // Values that show alike count as one colour: each value stands for the first of its look.
  std::array<std::uint8_t, 16> look{};
  for (int i = 0; i < 16; ++i) {
    look[i] = static_cast<std::uint8_t>(i);
    for (int j = 0; j < i; ++j)
      if (palette[j] == palette[i]) {
        look[i] = static_cast<std::uint8_t>(j);
        break;
      }
  }
  const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  std::array<std::size_t, 16> total{};
  for (std::size_t i = 0; i < n; ++i) ++total[look[image.pixels[i] & 15]];
  int background = 0;
  for (int c = 1; c < 16; ++c)
    if (total[c] > total[background]) background = c;

  const std::vector<Span> xs = Spans(image.width, width);
  const std::vector<Span> ys = Spans(image.height, height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::array<int, 16> count{};
      int best = -1;
      for (int sy = ys[y].first; sy < ys[y].last; ++sy) {
        const std::uint8_t* line = image.pixels + static_cast<std::size_t>(sy) * image.width;
        for (int sx = xs[x].first; sx < xs[x].last; ++sx) {
          const int v = line[sx] & 15;
          if (look[v] == background) continue;
          if (++count[v] > (best < 0 ? 0 : count[best])) best = v;
        }
      }
      if (best < 0)
        best = image.pixels[static_cast<std::size_t>(ys[y].first) * image.width + xs[x].first] & 15;
      out[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(best);
    }
  return out;
}

std::string EncodeSixel(PixelView image, const Palette& palette, int outWidth, int outHeight) {
  std::string out = "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, outWidth);
  out += ';';
  AppendNumber(out, outHeight);
  if (outWidth <= 0 || outHeight <= 0 || image.width <= 0 || image.height <= 0 || !image.pixels) {
    out += "\x1b\\";
    return out;
  }
  out.reserve(32 * 1024);
  for (int i = 0; i < 16; ++i) {
    std::uint32_t rgb = palette[i];
    out += '#';
    AppendNumber(out, i);
    out += ";2;";
    AppendNumber(out, static_cast<int>(((rgb >> 16) & 255) * 100 / 255.0 + 0.5));
    out += ';';
    AppendNumber(out, static_cast<int>(((rgb >> 8) & 255) * 100 / 255.0 + 0.5));
    out += ';';
    AppendNumber(out, static_cast<int>((rgb & 255) * 100 / 255.0 + 0.5));
  }
  const std::vector<std::uint8_t> scaled = ScaleKeepingInk(image, palette, outWidth, outHeight);

  // Six rows of one colour, one byte a column.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * outWidth);
  for (int top = 0; top < outHeight; top += 6) {
    unsigned used = 0;
    const int bandRows = std::min(6, outHeight - top);
    for (int r = 0; r < bandRows; ++r) {
      const std::uint8_t* line = scaled.data() + static_cast<std::size_t>(top + r) * outWidth;
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << r);
      for (int x = 0; x < outWidth; ++x) {
        int c = line[x];
        if (!(used & (1u << c))) {
          used |= 1u << c;
          std::fill_n(bits.begin() + static_cast<std::ptrdiff_t>(c) * outWidth, outWidth, 0);
        }
        bits[static_cast<std::size_t>(c) * outWidth + x] |= bit;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!(used & (1u << c))) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(out, c);
      const std::uint8_t* b = bits.data() + static_cast<std::size_t>(c) * outWidth;
      int end = outWidth;
      while (end > 0 && b[end - 1] == 0) --end;  // blank columns at the end need not be sent
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && b[x + run] == b[x]) ++run;
        const char ch = static_cast<char>(63 + b[x]);
        if (run > 3) {
          out += '!';
          AppendNumber(out, run);
          out += ch;
        } else {
          out.append(run, ch);
        }
        x += run;
      }
    }
    if (top + 6 < outHeight) out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string EncodeKitty(PixelView image, const Palette& palette, int cols, int rows) {
  const std::size_t n = static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0);
  std::vector<unsigned char> rgb(n * 3);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t c = palette[image.pixels[i] & 15];
    rgb[i * 3] = static_cast<unsigned char>(c >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(c >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(c);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED) != Z_OK)
    packedSize = 0;
  const std::string payload = Base64(packed.data(), packedSize);

  constexpr std::size_t kChunk = 4096;
  std::string out;
  out.reserve(payload.size() + payload.size() / kChunk * 16 + 128);
  std::size_t pos = 0;
  do {
    const std::size_t len = std::min(kChunk, payload.size() - pos);
    const bool last = pos + len >= payload.size();
    out += "\x1b_G";
    if (pos == 0) {
      out += "a=T,f=24,o=z,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height) +
             ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",i=1,p=1,C=1,q=2,";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(payload, pos, len);
    out += "\x1b\\";
    pos += len;
  } while (pos < payload.size());
  return out;
}

std::string KittyDeleteAll() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace velgra::terminal
