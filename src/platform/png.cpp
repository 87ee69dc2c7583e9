#include "platform/png.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <stdexcept>

#include "base/runtime_error.h"
#include "platform/graphics_screen.h"

namespace velgra {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> indices,
                                           const std::vector<std::uint32_t>& paletteRgb) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("EncodeIndexedPng: empty image");
  if (indices.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument("EncodeIndexedPng: pixel count does not match the size");
  if (paletteRgb.empty() || paletteRgb.size() > 256)
    throw std::invalid_argument("EncodeIndexedPng: palette needs 1 to 256 entries");
  for (std::uint8_t v : indices)
    if (v >= paletteRgb.size())
      throw std::invalid_argument("EncodeIndexedPng: pixel index past the palette");

  // Sixteen colours or fewer pack two pixels a byte.
  const int depth = paletteRgb.size() <= 16 ? 4 : 8;
  const std::size_t rowBytes =
      depth == 4 ? (static_cast<std::size_t>(width) + 1) / 2 : static_cast<std::size_t>(width);
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    if (depth == 8) {
      raw.insert(raw.end(), row, row + width);
    } else {
      for (int x = 0; x < width; x += 2) {
        const std::uint8_t hi = row[x], lo = x + 1 < width ? row[x + 1] : 0;
        raw.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
      }
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("EncodeIndexedPng: zlib failed");
  packed.resize(packedSize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, static_cast<std::uint32_t>(width));
  PutU32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), 3, 0, 0, 0});
  PutChunk(out, "IHDR", ihdr);
  std::vector<std::uint8_t> plte;
  for (std::uint32_t rgb : paletteRgb) {
    plte.push_back(static_cast<std::uint8_t>(rgb >> 16));
    plte.push_back(static_cast<std::uint8_t>(rgb >> 8));
    plte.push_back(static_cast<std::uint8_t>(rgb));
  }
  PutChunk(out, "PLTE", plte);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> EncodeScreenPng(const GraphicsScreen& screen) {
  std::vector<std::uint32_t> palette(16);
  for (int v = 0; v < 16; ++v) palette[v] = screen.RgbOf(v);
  return EncodeIndexedPng(screen.Width(), screen.Height(), screen.Pixels(), palette);
}

void WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(errno, "open " + path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ThrowErrno(err, "write " + path);
    }
    done += static_cast<std::size_t>(n);
  }
  // Delayed write errors (a full disk over the network) only show up here.
  if (::close(fd) != 0) ThrowErrno(errno, "close " + path);
}

}  // namespace velgra
