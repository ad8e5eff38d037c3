// The core's operations on a maximal font (255 glyphs of 255 x 255) and on one of
// real size (140 glyphs, 30 high), in memory, without file I/O.
#include <benchmark/benchmark.h>

#include <random>

#include "core/bmp.h"
#include "core/conversion.h"
#include "core/fontfile.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "tests/support/test_support.h"

namespace {

using lk::testing::QuietUi;

// Builds a font file in memory: the count and the height in a byte each, then for each glyph its
// width and w * height pixel bytes, then 256 colours of three bytes. The maximal font is thus 2 +
// 255 * (1 + 255 * 255) + 768 = 16,582,400 bytes. Count, height and width must fit a byte.
std::vector<std::uint8_t> makeFont(int count, int height, int maxWidth) {
  // The fixed seed gives the same font in each run, so timings of different runs compare.
  std::mt19937 random(1);
  std::vector<std::uint8_t> out{std::uint8_t(count), std::uint8_t(height)};
  for (int k = 0; k < count; ++k) {
    // A count of 255 makes all glyphs maxWidth wide; otherwise widths vary from 4 to maxWidth, so
    // 24 gives 4 + (0 to 20). maxWidth must be above 3 in that case, or the remainder would have
    // no valid divisor.
    const int w = count == 255 ? maxWidth : 4 + int(random() % (maxWidth - 3));
    out.push_back(std::uint8_t(w));
    // Glyph-like content: runs of background with some ink, no separator colour.
    for (int i = 0; i < w * height; ++i) out.push_back(random() % 4 ? 0 : std::uint8_t(1 + random() % 200));
  }
  for (int i = 0; i < 256; ++i) out.insert(out.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
  return out;
}

// Each font is built once, at the first call, and shared by all benchmarks. Both are built even
// when only one is asked for, so the first call should stay outside a timed loop.
const std::vector<std::uint8_t>& font(bool maximal) {
  static const auto big = makeFont(255, 255, 255);
  static const auto real = makeFont(140, 30, 24);
  return maximal ? big : real;
}

lk::ConversionState loaded(bool maximal, bool indexed) {
  lk::ConversionState state;
  QuietUi ui;
  // The one-pixel indexed picture must be imported before the font is loaded; this step is all
  // that sets the two save benchmarks apart.
  if (indexed) lk::importImage(state, {8, lk::Bitmap::indexed(1, 1, state.paletteStrip)}, ui);
  lk::loadFont(state, font(maximal));
  return state;
}

// Call this after the timed loop, when the count of iterations is final. The rate is counted in
// bytes of the font file, also where a benchmark reads or writes a picture, so the rates of
// different operations can be compared.
void setLabel(benchmark::State& s, bool maximal) {
  s.SetLabel(maximal ? "255 glyphs of 255x255" : "140 glyphs, 30 high");
  s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(font(maximal).size()));
}

void Load(benchmark::State& s) {
  const bool maximal = s.range(0);
  for (auto _ : s) {
    // A new state in each pass keeps one load from building on the last; making and destroying it
    // is part of the time.
    lk::ConversionState state;
    lk::loadFont(state, font(maximal));
    benchmark::DoNotOptimize(state.strip.width());
  }
  setLabel(s, maximal);
}

void SaveColourForm(benchmark::State& s) {
  const bool maximal = s.range(0);
  // Loading happens once, before the loop, so only the encoding is timed.
  lk::ConversionState state = loaded(maximal, false);
  QuietUi ui;
  for (auto _ : s) benchmark::DoNotOptimize(lk::encodeFont(state, ui).size());
  setLabel(s, maximal);
}

void SaveIndexedForm(benchmark::State& s) {
  const bool maximal = s.range(0);
  lk::ConversionState state = loaded(maximal, true);
  QuietUi ui;
  for (auto _ : s) benchmark::DoNotOptimize(lk::encodeFont(state, ui).size());
  setLabel(s, maximal);
}

void Export(benchmark::State& s) {
  const bool maximal = s.range(0);
  const lk::ConversionState state = loaded(maximal, false);
  for (auto _ : s) benchmark::DoNotOptimize(lk::exportBytes(state, lk::defaultStripFormat()).size());
  setLabel(s, maximal);
}

void Import(benchmark::State& s) {
  const bool maximal = s.range(0);
  // The export that makes the BMP is not timed, but decoding its bytes is, since decodeBmp is
  // called within the loop.
  const auto bmp = lk::exportBytes(loaded(maximal, false), lk::defaultStripFormat());
  QuietUi ui;
  for (auto _ : s) {
    lk::ConversionState state;
    lk::importImage(state, lk::decodeBmp(bmp), ui);
    benchmark::DoNotOptimize(state.strip.width());
  }
  setLabel(s, maximal);
}

// The same strip from the PNG the export writes: zlib's inflation of its
// image data is most of it (bench/inflate_floor --time gives that alone).
void ImportPng(benchmark::State& s) {
  const bool maximal = s.range(0);
  // As with the BMP, the PNG is made once beforehand, and each pass decodes it and imports the
  // result.
  const auto png = lk::exportBytes(loaded(maximal, false), *lk::stripFormatNamed("x.png"));
  QuietUi ui;
  for (auto _ : s) {
    lk::ConversionState state;
    lk::importImage(state, lk::decodeStripFile(png, lk::PixelsOf::EightBit), ui);
    benchmark::DoNotOptimize(state.strip.width());
  }
  setLabel(s, maximal);
}

// The strip as a true-colour picture (as Pillow's convert('RGB') leaves it),
// back into the font's palette.
void ImportIntoPalette(benchmark::State& s) {
  const bool maximal = s.range(0);
  const lk::ConversionState from = loaded(maximal, false);
  const lk::Bitmap indexed = lk::exportImage(from);
  // The true-colour copy is filled pixel by pixel before the loop, so this slow conversion does
  // not count.
  lk::Bitmap rgb = lk::Bitmap::rgb(indexed.width(), indexed.height(), {});
  for (int y = 0; y < indexed.height(); ++y)
    for (int x = 0; x < indexed.width(); ++x) rgb.rgbRow(y)[x] = indexed.colour(x, y);
  QuietUi ui;
  for (auto _ : s) {
    // Each pass starts from the same loaded font, so the time includes a copy of the whole state,
    // strip and all.
    lk::ConversionState state = from;
    lk::importIntoPalette(state, rgb, *from.fontPalette, ui);
    benchmark::DoNotOptimize(state.strip.width());
  }
  setLabel(s, maximal);
}

void Scan(benchmark::State& s) {
  const bool maximal = s.range(0);
  lk::ConversionState state = loaded(maximal, false);
  QuietUi ui;
  for (auto _ : s) {
    // The state is not reset between passes: each scan after the first works on what the one
    // before it left.
    lk::scan(state, ui);
    benchmark::DoNotOptimize(state.widths.size());
  }
  setLabel(s, maximal);
}

}  // namespace

// The argument reaches s.range(0) as the flag for size: 1 runs the maximal font, 0 the one of real
// size.
BENCHMARK(Load)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveColourForm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveIndexedForm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Export)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Import)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportPng)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportIntoPalette)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
