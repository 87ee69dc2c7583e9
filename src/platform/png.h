#pragma once
// A PNG file of an indexed image (colour indices 0..15 and their palette).
#include <cstdint>
#include <string>
#include <span>
#include <vector>

namespace velgra {

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> indices,
                                           const std::vector<std::uint32_t>& paletteRgb);
// The graphics screen as shown (palette applied), at its native size.
class GraphicsScreen;
std::vector<std::uint8_t> EncodeScreenPng(const GraphicsScreen& screen);
// Writes bytes to a file; failures throw RuntimeError.
void WriteBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace velgra
