/*
 * Turns rendered bands into a run-length encoded PCX byte stream. The constructor puts the header
 * at the front of data_, AddRows encodes rows behind it, and Spill hands the buffer to the FILE
 * once it holds 64 KiB. Finish has to come last, or the tail stays in memory. An empty palette
 * selects the one-plane path; any other palette selects four planes.
 */
#include "pcx_writer.h"

#include <algorithm>
#include <array>
#include <bit>

namespace printgl {
namespace {

std::uint32_t Packed(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// Compares squared RGB distances. The strict "less than" lets the lower index win a tie, and an
// empty palette gives 0.
int Nearest(std::uint32_t v, const std::vector<Rgb>& palette) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = static_cast<long>((v >> 16) & 255) - palette[i].r;
    const long dg = static_cast<long>((v >> 8) & 255) - palette[i].g;
    const long db = static_cast<long>(v & 255) - palette[i].b;
    const long dist = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || dist < bestDistance) bestDistance = dist, best = static_cast<int>(i);
  }
  return best;
}

void Put16(std::string& s, int v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}

// A width of 17 gives (32 / 16) * 2 = 4 bytes; the bits beyond the width are padding.
int BytesPerLine(int width) { return ((width + 15) / 16) * 2; }  // whole 16-bit words

std::string Header(int width, int height, int dpiX, int dpiY, int planes, const std::vector<Rgb>& palette) {
  std::string h;
  h += static_cast<char>(10);  // ZSoft
  h += static_cast<char>(5);   // version 3.0 and later
  h += static_cast<char>(1);   // run-length encoding
  h += static_cast<char>(1);   // bits per pixel and plane
  Put16(h, 0);
  Put16(h, 0);
  // The window's right and bottom edges are inclusive, hence the minus one.
  Put16(h, width - 1);
  Put16(h, height - 1);
  Put16(h, dpiX);
  Put16(h, dpiY);
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb c = i < palette.size() ? palette[i] : Rgb{};
    h += static_cast<char>(c.r);
    h += static_cast<char>(c.g);
    h += static_cast<char>(c.b);
  }
  h += '\0';  // reserved
  h += static_cast<char>(planes);
  Put16(h, BytesPerLine(width));
  Put16(h, 1);  // a colour palette
  // The fields above fill 70 bytes; the zero padding brings the header to its fixed 128, where the
  // row data starts.
  h.resize(128, '\0');
  return h;
}

// cairo keeps the first pixel of a byte in its lowest bit on this byte order; PCX in its highest.
const std::array<std::uint8_t, 256> kReverse = [] {
  std::array<std::uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) {
    int r = 0;
    // On a little-endian machine 0x01 becomes 0x80; on a big-endian one the table maps each byte
    // to itself.
    for (int b = 0; b < 8; ++b)
      if (v & (1 << b)) r |= std::endian::native == std::endian::little ? 0x80 >> b : 1 << b;
    t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(r);
  }
  return t;
}();

constexpr std::size_t kSpill = 1 << 16;

}  // namespace

bool IsMonochrome(const std::vector<Rgb>& penColours) {
  return std::all_of(penColours.begin(), penColours.end(),
                     [](Rgb c) { return c == Rgb{255, 255, 255} || c == Rgb{0, 0, 0}; });
}

std::vector<Rgb> ColourPalette(const std::vector<Rgb>& penColours) {
  std::vector<Rgb> palette{{255, 255, 255}};
  // Starting with white keeps index 0 for paper, so a white pen adds no second entry. Sixteen is
  // what four planes can number.
  for (Rgb c : penColours)
    if (palette.size() < 16 && std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
  return palette;
}

// A count byte has its top two bits set and six bits of length, so a run stops at 63. A lone byte
// that looks like a count needs one of its own: 0xC5 becomes C1 C5, while a lone 0x41 is written
// bare.
void EncodeRow(const std::uint8_t* row, int bytes, std::string& out) {
  int i = 0;
  while (i < bytes) {
    const std::uint8_t v = row[i];
    int run = 1;
    while (i + run < bytes && run < 63 && row[i + run] == v) ++run;
    if (run > 1 || (v & 0xC0) == 0xC0) out += static_cast<char>(0xC0 | run);
    out += static_cast<char>(v);
    i += run;
  }
}

PcxWriter::PcxWriter(std::FILE* out, int width, int height, int dpiX, int dpiY, std::vector<Rgb> palette)
    : f_(out), width_(width), bytes_(BytesPerLine(width)), palette_(std::move(palette)) {
  const bool mono = palette_.empty();
  data_ = mono ? Header(width, height, dpiX, dpiY, 1, {{0, 0, 0}, {255, 255, 255}})
               : Header(width, height, dpiX, dpiY, 4, palette_);
  for (Rgb c : palette_) packed_.push_back(Packed(c));
  // lastIndex_ starts at 0, so the remembered colour has to be entry 0 as well.
  if (!mono) lastColour_ = packed_[0];
  // The initial 0xFF keeps the padding bytes of a monochrome row white, as MonochromeRow never
  // writes them.
  for (auto& p : planes_) p.resize(static_cast<std::size_t>(bytes_), mono ? 0xFF : 0);
}

void PcxWriter::MonochromeRow(const unsigned char* row) {
  std::vector<std::uint8_t>& line = planes_[0];
  const int full = width_ / 8, rest = width_ % 8;
  for (int i = 0; i < full; ++i) line[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(~kReverse[row[i]]);
  if (rest > 0)  // bits past the right edge stay paper
    line[static_cast<std::size_t>(full)] = static_cast<std::uint8_t>(~kReverse[row[full] & ((1u << rest) - 1)]);
  EncodeRow(line.data(), bytes_, data_);
}

void PcxWriter::ColourRow(const std::uint32_t* row) {
  // The loop below just sets bits, so the previous row has to be cleared first.
  for (auto& p : planes_) std::fill(p.begin(), p.end(), 0);
  for (int x = 0; x < width_; ++x) {
    // The top byte of an RGB24 pixel is undefined and must not take part in the comparison.
    const std::uint32_t v = row[x] & 0xFFFFFFu;
    // Neighbouring pixels mostly share a colour; the palette is searched only when it changes.
    if (v != lastColour_) {
      const auto at = std::find(packed_.begin(), packed_.end(), v);
      lastIndex_ = static_cast<unsigned>(at != packed_.end() ? at - packed_.begin() : Nearest(v, palette_));
      lastColour_ = v;
    }
    if (lastIndex_ == 0) continue;
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    const std::size_t at = static_cast<std::size_t>(x >> 3);
    // Each plane holds one bit of the index: index 5 sets planes 0 and 2.
    for (int p = 0; p < 4; ++p)
      if (lastIndex_ & (1u << p)) planes_[p][at] |= bit;
  }
  for (const auto& p : planes_) EncodeRow(p.data(), bytes_, data_);
}

// A failed write clears ok_ for good, and the buffer is emptied even then.
bool PcxWriter::Spill(bool all) {
  if (!all && data_.size() < kSpill) return ok_;
  if (!data_.empty() && std::fwrite(data_.data(), 1, data_.size(), f_) != data_.size()) ok_ = false;
  data_.clear();
  return ok_;
}

bool PcxWriter::AddRows(const Surface& band, int first, int rows) {
  for (int y = 0; y < rows; ++y) {
    if (palette_.empty()) {
      MonochromeRow(band.row(first + y));
    } else {
      ColourRow(reinterpret_cast<const std::uint32_t*>(band.row(first + y)));
    }
    if (!Spill(false)) return false;
  }
  return true;
}

bool PcxWriter::Finish() { return Spill(true); }

}  // namespace printgl
