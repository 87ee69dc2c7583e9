/*
 * Shows a plot's page in the terminal and, when a file name is given, also saves it as a PNG.
 * ShowPreview measures the terminal, picks one of three displays and has the page rendered to fit,
 * then encodes the image as sixels, as a base64 PNG for the kitty graphics protocol, or as braille
 * characters in 256 colours. The output is gathered in one string before it is written straight to
 * the descriptor. When told to wait, it holds the alternate screen until a key is pressed.
 */
#include "preview.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "printgl.h"

namespace printgl {
namespace {

// Covers code points up to U+FFFF, which is enough for the braille block: U+2801 becomes E2 A0 81.
void AppendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A write may take only part of the data, so the rest is offered again; an error drops what is
// left.
void WriteAll(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string Base64(const std::string& in) {
  static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kDigits[(v >> k) & 63];
  }
  // One byte left over gives two digits and "==", two give three digits and "=": "M" becomes
  // "TQ==".
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// cairo hands over the PNG in pieces, so each is appended to the string behind closure.
cairo_status_t ToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string PngBytes(const Surface& image) {
  std::string png;
  cairo_surface_write_to_png_stream(image.get(), ToString, &png);
  return png;
}

enum class Display { Cells, Sixel, Kitty };

// A non-empty VELGRA_GRAPH decides alone, and any word but the two tested means cells. Without it
// only kitty is detected, so sixels have to be asked for.
Display ChosenDisplay() {
  if (const char* chosen = std::getenv("VELGRA_GRAPH"); chosen != nullptr && *chosen != '\0') {
    if (std::strcmp(chosen, "sixel") == 0) return Display::Sixel;
    if (std::strcmp(chosen, "kitty") == 0) return Display::Kitty;
    return Display::Cells;
  }
  const char* term = std::getenv("TERM");
  const bool kitty = std::getenv("KITTY_WINDOW_ID") != nullptr || (term != nullptr && std::strcmp(term, "xterm-kitty") == 0);
  return kitty ? Display::Kitty : Display::Cells;
}

// An image of the frame scaled to fit w x h pixels, keeping its proportions.
Surface Fit(const Drawing& d, const Layout& l, const Options& o, int w, int h, bool antialias) {
  // The tighter side sets the scale: a frame of 11000 x 8500 in 160 x 92 pixels is limited by its
  // height and comes out 119 x 92. The clamps keep a very thin frame at least one pixel wide.
  const double s = std::min(w / l.frame.Width(), h / l.frame.Height());
  const int bw = std::clamp(static_cast<int>(std::lround(l.frame.Width() * s)), 1, w);
  const int bh = std::clamp(static_cast<int>(std::lround(l.frame.Height() * s)), 1, h);
  return RenderImage(d, l, o, bw, bh, CAIRO_FORMAT_RGB24, antialias);
}

}  // namespace

// Picks the nearer of the best entry in the 6 x 6 x 6 colour cube (16 to 231) and the best in the
// grey ramp (232 to 255); a tie goes to the cube. For 128, 128, 128 the cube offers 135 on each
// channel, but the ramp has 128 exactly, so the result is 244.
int Xterm256(Rgb c) {
  static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    return best;
  };
  const int r = level(c.r), g = level(c.g), b = level(c.b);
  const int cube = 16 + 36 * r + 6 * g + b;
  // A grey ramp entry may be closer for greys.
  const int grey = (c.r + c.g + c.b) / 3;
  // The ramp runs 8, 18, ... 238; adding 5 rounds to the nearest step.
  const int step = std::clamp((grey - 8 + 5) / 10, 0, 23);
  const int greyValue = 8 + 10 * step;
  auto dist = [&](int rr, int gg, int bb) {
    return (rr - c.r) * (rr - c.r) + (gg - c.g) * (gg - c.g) + (bb - c.b) * (bb - c.b);
  };
  const int cubeDist = dist(kLevels[r], kLevels[g], kLevels[b]);
  return dist(greyValue, greyValue, greyValue) < cubeDist ? 232 + step : cube;
}

// Builds a palette of at most 256 colours, then writes the picture in bands six pixels high, going
// over each band once for every colour in it. A bitmap without area or with too few pixels yields
// an empty picture that is still properly terminated.
std::string SixelImage(const Bitmap& b) {
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(b.width) + ";" + std::to_string(b.height);
  if (b.width <= 0 || b.height <= 0 || b.pixels.size() < static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height))
    return out + "\x1b\\";
  std::vector<std::uint32_t> colours;
  // Also remembers colours that came after the palette was full, so the search for the nearest
  // register runs once per distinct colour.
  std::map<std::uint32_t, int> registerOf;
  std::vector<int> reg(b.pixels.size());
  for (std::size_t i = 0; i < b.pixels.size(); ++i) {
    const std::uint32_t v = b.pixels[i] & 0xFFFFFF;
    auto it = registerOf.find(v);
    if (it == registerOf.end()) {
      int r = 0;
      if (colours.size() < 256) {
        r = static_cast<int>(colours.size());
        colours.push_back(v);
      } else {
        long best = -1;
        for (std::size_t k = 0; k < colours.size(); ++k) {
          const long dr = static_cast<long>((colours[k] >> 16) & 255) - static_cast<long>((v >> 16) & 255);
          const long dg = static_cast<long>((colours[k] >> 8) & 255) - static_cast<long>((v >> 8) & 255);
          const long db = static_cast<long>(colours[k] & 255) - static_cast<long>(v & 255);
          const long d = dr * dr + dg * dg + db * db;
          if (best < 0 || d < best) {
            best = d;
            r = static_cast<int>(k);
          }
        }
      }
      it = registerOf.emplace(v, r).first;
    }
    reg[i] = it->second;
  }
  // Sixel colour channels run from 0 to 100, so 128 becomes 50.
  auto percent = [](std::uint32_t c) { return std::to_string(static_cast<int>(c * 100 / 255.0 + 0.5)); };
  for (std::size_t k = 0; k < colours.size(); ++k)
    out += "#" + std::to_string(k) + ";2;" + percent((colours[k] >> 16) & 255) + ";" +
           percent((colours[k] >> 8) & 255) + ";" + percent(colours[k] & 255);
  const std::size_t w = static_cast<std::size_t>(b.width);
  // One row of sixels per colour; in each byte bit 0 is the top pixel of the band and bit 5 the
  // lowest.
  std::vector<std::uint8_t> bits(colours.size() * w);
  for (int top = 0; top < b.height; top += 6) {
    std::fill(bits.begin(), bits.end(), 0);
    std::vector<bool> used(colours.size());
    for (int r = 0; r < 6 && top + r < b.height; ++r)
      for (std::size_t x = 0; x < w; ++x) {
        const int k = reg[static_cast<std::size_t>(top + r) * w + x];
        used[static_cast<std::size_t>(k)] = true;
        bits[static_cast<std::size_t>(k) * w + x] |= static_cast<std::uint8_t>(1u << r);
      }
    bool first = true;
    for (std::size_t k = 0; k < colours.size(); ++k) {
      if (!used[k]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += "#" + std::to_string(k);
      const std::uint8_t* row = bits.data() + k * w;
      // Blank sixels at the end can be dropped, because '$' and '-' both return to the left edge.
      std::size_t end = w;
      while (end > 0 && row[end - 1] == 0) --end;
      for (std::size_t x = 0; x < end;) {
        std::size_t run = 1;
        while (x + run < end && row[x + run] == row[x]) ++run;
        // Sixel data characters start at 63 for an empty column: a colour in the top and third
        // rows has bits 1 + 4, giving 68, 'D'.
        const char c = static_cast<char>(63 + row[x]);
        // A repeat such as "!4~" takes three characters, so it saves nothing until the run reaches
        // four.
        if (run > 3) out += "!" + std::to_string(run) + c;
        else out.append(run, c);
        x += run;
      }
    }
    if (top + 6 < b.height) out += '-';
  }
  return out + "\x1b\\";
}

// Each cell stands for 2 x 4 pixels and can show just one ink colour. With top at 0 or more, rows
// are placed by cursor moves from that zero-based position; a negative top indents them with
// spaces and ends them with newlines.
std::string BrailleCells(const Bitmap& b, int top, int left) {
  // Unicode numbers the braille dots down the left column, then down the right, with the bottom
  // pair added last, hence the odd final row.
  static constexpr std::uint8_t kBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  const int columns = (b.width + 1) / 2, rows = (b.height + 3) / 4;
  std::string out;
  for (int row = 0; row < rows; ++row) {
    if (top >= 0)
      out += "\x1b[" + std::to_string(top + row + 1) + ";" + std::to_string(left + 1) + "H";
    else
      out += std::string(static_cast<std::size_t>(std::max(0, left)), ' ');
    // 231 is the cube's white, so blank cells look like paper. The reset that ends the row stops
    // it there, and is why lastFg starts afresh on each row.
    out += "\x1b[48;5;231m";
    int lastFg = -1;
    for (int col = 0; col < columns; ++col) {
      std::uint8_t bits = 0;
      std::array<std::pair<std::uint32_t, int>, 8> inks{};
      int kinds = 0;
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int x = 2 * col + dx, y = 4 * row + dy;
          if (x >= b.width || y >= b.height) continue;
          const std::uint32_t v = b.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
          if (v == 0xFFFFFF) continue;
          bits |= kBit[dy][dx];
          int k = 0;
          while (k < kinds && inks[static_cast<std::size_t>(k)].first != v) ++k;
          if (k == kinds) inks[static_cast<std::size_t>(kinds++)] = {v, 0};
          ++inks[static_cast<std::size_t>(k)].second;
        }
      if (bits == 0) {
        out += ' ';
        continue;
      }
      // The commonest ink wins the cell, and on a tie the one met first. There is at least one
      // candidate, since bits is not zero.
      const auto most = std::max_element(inks.begin(), inks.begin() + kinds,
                                         [](const auto& a, const auto& c) { return a.second < c.second; });
      const std::uint32_t v = most->first;
      const int fg = Xterm256({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
      if (fg != lastFg) {
        out += "\x1b[38;5;" + std::to_string(fg) + "m";
        lastFg = fg;
      }
      AppendUtf8(out, 0x2800 + bits);
    }
    out += top >= 0 ? "\x1b[0m" : "\x1b[0m\n";
  }
  return out;
}

// Tries stdout, then COLUMNS and LINES together, then the controlling terminal, and falls back on
// the defaults of TerminalSize. The variables give no pixel size, so those fields keep their
// defaults.
TerminalSize QueryTerminalSize() {
  TerminalSize t;
  winsize ws{};
  auto take = [&t, &ws] {
    t.columns = ws.ws_col;
    t.rows = ws.ws_row;
    t.pixelWidth = ws.ws_xpixel;
    t.pixelHeight = ws.ws_ypixel;
    return t;
  };
  // The call can succeed and still report a size of zero, so the counts are checked too.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return take();
  // Output to a file or a pipe: the size the caller names, else the controlling terminal's.
  const char* c = std::getenv("COLUMNS");
  const char* r = std::getenv("LINES");
  if (c != nullptr && r != nullptr) {
    // atoi gives 0 for text that is no number, which the clamp raises to 10.
    t.columns = std::clamp(std::atoi(c), 10, 1000);
    t.rows = std::clamp(std::atoi(r), 4, 1000);
    return t;
  }
  const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
  if (fd >= 0) {
    const bool got = ::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0;
    ::close(fd);
    if (got) return take();
  }
  return t;
}

// The result speaks only for the PNG file. A size that BitmapSize refuses returns before anything
// is shown, while a failure in writing still lets the preview appear.
bool ShowPreview(const Drawing& d, const Layout& l, const Options& o, bool wait, const std::string& png) {
  const TerminalSize t = QueryTerminalSize();
  const int textRows = std::max(1, t.rows - 1);  // the last row holds the prompt
  bool ok = true;
  if (!png.empty()) {
    int w = 0, h = 0;
    std::string why;
    if (!BitmapSize(l, o, w, h, why)) return false;
    std::FILE* f = std::fopen(png.c_str(), "wb");
    ok = f != nullptr && WritePng(f, RenderImage(d, l, o, w, h, CAIRO_FORMAT_RGB24, true));
    // Buffered data may reach the disk only at the close, so its result counts as well.
    if (f != nullptr && std::fclose(f) != 0) ok = false;
  }

  // Waiting, the picture has the alternate screen to itself; otherwise it stays in the scrollback.
  std::string screen = wait ? "\x1b[?1049h\x1b[?25l\x1b[2J\x1b[1;1H" : "";
  const Display display = ChosenDisplay();
  if (display == Display::Sixel) {
    // Without the terminal's pixel size, a cell of 10 x 20; never wider or taller than xterm's
    // largest picture.
    const int pw = std::min(t.pixelWidth > 0 ? t.pixelWidth : t.columns * 10, 1000);
    // 800 pixels over 40 rows make cells 20 high; the 39 text rows then leave 780 for the picture.
    const int cellHeight = t.pixelHeight > 0 ? t.pixelHeight / std::max(1, t.rows) : 20;
    const int ph = std::min(std::max(1, cellHeight * textRows), 1000);
    const Bitmap b = ToBitmap(Fit(d, l, o, pw, ph, false));
    const int cellWidth = t.pixelWidth > 0 ? std::max(1, t.pixelWidth / std::max(1, t.columns)) : 10;
    // The width is rounded up to whole cells: 595 pixels in cells of 10 take 60, so 100 columns
    // leave an indent of 20.
    const int indent = std::max(0, (t.columns - (b.width + cellWidth - 1) / cellWidth) / 2);
    if (wait) screen += "\x1b[1;" + std::to_string(indent + 1) + "H";
    screen += SixelImage(b);
  } else if (display == Display::Kitty) {
    const int pw = t.pixelWidth > 0 ? t.pixelWidth : t.columns * 10;
    const int ph = t.pixelHeight > 0 ? t.pixelHeight * textRows / std::max(1, t.rows) : textRows * 20;
    const std::string data = Base64(PngBytes(Fit(d, l, o, pw, ph, true)));
    // The protocol limits a chunk to 4096 bytes of base64. Only the first carries the picture's
    // settings, and m=1 announces that more follow: 10000 digits go out as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < data.size(); at += 4096) {
      const bool more = at + 4096 < data.size();
      screen += at == 0 ? "\x1b_Ga=T,f=100,q=2,m=" : "\x1b_Gm=";  // q=2: no replies on the input
      screen += more ? "1;" : "0;";
      screen += data.substr(at, 4096);
      screen += "\x1b\\";
    }
  } else {
    // Two pixels per column and four per row match the braille dots, so 80 columns and 23 text
    // rows allow 160 x 92.
    const Bitmap b = ToBitmap(Fit(d, l, o, 2 * t.columns, 4 * textRows, false));
    const int cellsWide = (b.width + 1) / 2, cellsHigh = (b.height + 3) / 4;
    screen += BrailleCells(b, wait ? (textRows - cellsHigh) / 2 : -1, (t.columns - cellsWide) / 2);
  }
  if (!wait) {
    WriteAll(STDOUT_FILENO, screen + "\n");
    return ok;
  }
  const std::string prompt = "printgl: " + o.plotFile + " -- press any key";
  // Cut to the terminal's width, as a prompt that wrapped on the last row would scroll the
  // picture.
  screen += "\x1b[" + std::to_string(t.rows) + ";1H\x1b[0m" + prompt.substr(0, static_cast<std::size_t>(t.columns));
  WriteAll(STDOUT_FILENO, screen);
  WaitForKey();
  // Undoes the opening sequence: colours reset, cursor shown again, then the normal screen
  // restored.
  WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[?25h\x1b[?1049l");
  return ok;
}

}  // namespace printgl
