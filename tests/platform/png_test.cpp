#include "platform/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "base/runtime_error.h"
#include "platform/graphics_screen.h"
#include "support/png_decode.h"

namespace velgra {
namespace {

TEST(Png, SixteenColoursPackTwoPixelsAByte) {
  const int w = 5, h = 3;  // odd width: the last byte of a row is half used
  std::vector<std::uint8_t> pixels(w * h);
  for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<std::uint8_t>(i % 16);
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < 16; ++i) palette.push_back(PcColour(i));
  const Decoded d = Decode(EncodeIndexedPng(w, h, pixels, palette));
  EXPECT_EQ(d.chunkOrder, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  EXPECT_EQ(d.width, w);
  EXPECT_EQ(d.height, h);
  EXPECT_EQ(d.depth, 4);
  EXPECT_EQ(d.colourType, 3);
  EXPECT_EQ(d.palette, palette);
  EXPECT_EQ(d.indices, pixels);
}

TEST(Png, LargerPalettesUseAByteAPixel) {
  const int w = 7, h = 4;
  std::vector<std::uint8_t> pixels(w * h);
  for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 % 200);
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < 200; ++i) palette.push_back(static_cast<std::uint32_t>(i * 0x010203));
  const Decoded d = Decode(EncodeIndexedPng(w, h, pixels, palette));
  EXPECT_EQ(d.depth, 8);
  EXPECT_EQ(d.palette, palette);
  EXPECT_EQ(d.indices, pixels);
}

TEST(Png, RejectsPixelsThePaletteCannotShow) {
  const std::vector<std::uint32_t> two = {0x000000, 0xFFFFFF};
  EXPECT_THROW(EncodeIndexedPng(2, 1, std::vector<std::uint8_t>{0, 2}, two), std::invalid_argument);
  EXPECT_THROW(EncodeIndexedPng(2, 2, std::vector<std::uint8_t>{0, 1}, two), std::invalid_argument);
  EXPECT_THROW(EncodeIndexedPng(0, 0, std::vector<std::uint8_t>{}, two), std::invalid_argument);
  EXPECT_THROW(EncodeIndexedPng(1, 1, std::vector<std::uint8_t>{0}, {}), std::invalid_argument);
}

TEST(Png, ScreenImageCarriesTheCurrentPalette) {
  GraphicsScreen s;
  s.SetMode(GraphicsMode::Vga);
  s.SetPaletteZero(VgaPackedToRgb(2621440));
  s.Line(0, 0, 639, 479, 14);
  s.FillRectangle(100, 100, 120, 110, 2);
  const Decoded d = Decode(EncodeScreenPng(s));
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  ASSERT_EQ(d.palette.size(), 16u);
  EXPECT_EQ(d.palette[0], 0x0000A2u);
  EXPECT_EQ(d.palette[14], 0xFFFF55u);
  EXPECT_TRUE(std::ranges::equal(d.indices, s.Pixels()));

  s.SetMode(GraphicsMode::Hercules);
  s.SetPixel(719, 347, 1);
  const Decoded mono = Decode(EncodeScreenPng(s));
  EXPECT_EQ(mono.width, 720);
  EXPECT_EQ(mono.palette[0], 0x000000u);
  EXPECT_EQ(mono.palette[1], 0xFFFFFFu);
  EXPECT_EQ(mono.indices.back(), 1);
}

TEST(Png, WriteBinaryFileWritesTheBytes) {
  const std::string path = ::testing::TempDir() + "/velgra_png_test.bin";
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF, '\r', '\n', 0x1A};
  WriteBinaryFile(path, bytes);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> back{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(back, bytes);
  WriteBinaryFile(path, {});  // rewriting truncates
  EXPECT_EQ(std::ifstream(path, std::ios::binary | std::ios::ate).tellg(), 0);
  std::remove(path.c_str());
}

TEST(Png, WriteFailuresAreRunTimeErrors) {
  try {
    WriteBinaryFile("/nonexistent-dir/x.png", {1});
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::FileNotFound);
  }
  try {
    WriteBinaryFile(::testing::TempDir(), {1});  // a directory
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::PathFileAccess);
  }
}

}  // namespace
}  // namespace velgra
