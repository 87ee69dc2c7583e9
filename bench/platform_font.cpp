// Reading the installed screen fonts: what the first text on a graph screen costs a session, once
// for each cell height (EGA 14 rows, VGA 19). Target: under 1.5 ms a font (it was 9 ms when
// FreeType inflated the compressed file itself). A later session takes the finished table from
// the cache: the cached figures are that.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/font.h"

namespace {

constexpr const char* kTerminus14 = "/usr/share/fonts/X11/misc/ter-u14n_unicode.pcf.gz";
constexpr const char* kTerminus16 = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";

void Load(benchmark::State& state, const char* path, int cellHeight) {
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("xfonts-terminus is not installed");
    return;
  }
  for (auto _ : state) {
    velgra::BitmapFont font = velgra::LoadCellFont(path, cellHeight);
    if (!font.fromFile) {
      state.SkipWithError("the font file was not read");
      break;
    }
    benchmark::DoNotOptimize(font.rows.data());
  }
}

void LoadCached(benchmark::State& state, const char* path, int cellHeight) {
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("xfonts-terminus is not installed");
    return;
  }
  const std::string cache = std::filesystem::temp_directory_path() / "velgra_bench_font_cache";
  std::filesystem::remove_all(cache);
  velgra::LoadCellFontCached(path, cellHeight, cache);  // the entry a first session leaves
  for (auto _ : state) {
    velgra::BitmapFont font = velgra::LoadCellFontCached(path, cellHeight, cache);
    if (!font.fromFile) {
      state.SkipWithError("the font file was not read");
      break;
    }
    benchmark::DoNotOptimize(font.rows.data());
  }
  std::filesystem::remove_all(cache);
}

void BM_LoadTerminus14ForEga(benchmark::State& state) { Load(state, kTerminus14, 14); }
void BM_LoadTerminus16ForVga(benchmark::State& state) { Load(state, kTerminus16, 19); }
void BM_CachedTerminus16ForVga(benchmark::State& state) { LoadCached(state, kTerminus16, 19); }

BENCHMARK(BM_LoadTerminus14ForEga)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTerminus16ForVga)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedTerminus16ForVga)->Unit(benchmark::kMicrosecond);

}  // namespace
