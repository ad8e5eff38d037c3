// The glyph editor's operations on the maximal font (255 glyphs of 255 x 255, a
// strip of 65,280 x 255), in memory: a pencil stroke, a width change of the
// first glyph, which moves every later one, and the undo of that change.
#include <benchmark/benchmark.h>

#include "core/conversion.h"
#include "core/edit.h"
#include "core/effects.h"
#include "core/fon.h"
#include "core/fontfile.h"
#include "core/stripfile.h"
#include "tests/support/test_support.h"

namespace {

// 255 glyphs, `height` high, all `width` wide but the first, which is `firstWidth`.
std::vector<std::uint8_t> makeFont(int firstWidth, int width = 255, int height = 255) {
  lk::FonWriter out(lk::FontHeader{255, std::uint8_t(height)},
                    (std::size_t(firstWidth) + 254 * std::size_t(width)) * std::size_t(height));
  for (int k = 0; k < 255; ++k) {
    const int w = k == 0 ? firstWidth : width;
    std::uint8_t* pixels = out.addGlyph(std::uint8_t(w));
    for (int i = 0; i < w * height; ++i) pixels[i] = std::uint8_t((i * 7 + k) % 200);
  }
  return std::move(out).finish(lk::testing::greys());
}

const std::vector<std::uint8_t>& maximalFont(int firstWidth = 255) {
  static const std::vector<std::uint8_t> maximal = makeFont(255), narrower = makeFont(254);
  return firstWidth == 255 ? maximal : narrower;
}

lk::ConversionState loaded(bool indexed, int firstWidth = 255) {
  lk::ConversionState state;
  lk::testing::QuietUi ui;
  if (indexed) lk::importImage(state, {8, lk::Bitmap::indexed(1, 1, lk::testing::greys())}, ui);
  lk::loadFont(state, maximalFont(firstWidth));
  return state;
}

const char* formName(bool indexed) { return indexed ? "indexed form" : "colour form"; }

// A drag across glyph 100 as the mouse reports it: 64 segments, one step.
void Stroke(benchmark::State& s) {
  const bool indexed = s.range(0);
  lk::ConversionState state = loaded(indexed);
  const int x = state.layout().start(100);
  for (auto _ : s) {
    std::optional<lk::Edit> stroke;
    lk::Point last{x, 0};
    for (int i = 1; i <= 64; ++i) {
      const lk::Point next{x + i * 4 % 255, i * 4 % 255};
      if (auto segment = lk::drawLine(state, 100, last, next, std::uint8_t(201 + i % 2))) {
        if (stroke)
          stroke->absorb(*segment);
        else
          stroke = std::move(segment);
      }
      last = next;
    }
    s.PauseTiming();
    if (stroke) stroke->undo(state);
    s.ResumeTiming();
  }
  s.SetLabel(formName(indexed));
}

// Every glyph of the maximal font is as wide as a glyph can be: the first one
// is made one column narrower, and then one wider again, at its left edge.
void NarrowFirstGlyph(benchmark::State& s) {
  const bool indexed = s.range(0);
  lk::ConversionState state = loaded(indexed);
  lk::testing::QuietUi ui;
  for (auto _ : s) {
    auto edit = lk::narrowGlyph(state, 0, lk::Side::Left, ui);
    s.PauseTiming();
    edit->undo(state);
    s.ResumeTiming();
  }
  s.SetLabel(formName(indexed));
}

void WidenFirstGlyph(benchmark::State& s) {
  const bool indexed = s.range(0);
  lk::ConversionState state = loaded(indexed);
  lk::testing::QuietUi ui;
  lk::narrowGlyph(state, 0, lk::Side::Left, ui);
  for (auto _ : s) {
    auto edit = lk::widenGlyph(state, 0, lk::Side::Left, 0, ui);
    s.PauseTiming();
    edit->undo(state);
    s.ResumeTiming();
  }
  s.SetLabel(formName(indexed));
}

void UndoWidenFirstGlyph(benchmark::State& s) {
  const bool indexed = s.range(0);
  lk::ConversionState state = loaded(indexed);
  lk::testing::QuietUi ui;
  lk::narrowGlyph(state, 0, lk::Side::Left, ui);
  for (auto _ : s) {
    s.PauseTiming();
    auto edit = lk::widenGlyph(state, 0, lk::Side::Left, 0, ui);
    s.ResumeTiming();
    edit->undo(state);
  }
  s.SetLabel(formName(indexed));
}

// The first widening after a load, when the strip's memory has no room yet:
// on a font one column short of the maximal one.
void WidenFirstGlyphAfterLoad(benchmark::State& s) {
  lk::testing::QuietUi ui;
  for (auto _ : s) {
    s.PauseTiming();
    lk::ConversionState state = loaded(false, 254);
    s.ResumeTiming();
    benchmark::DoNotOptimize(lk::widenGlyph(state, 0, lk::Side::Left, 0, ui));
    s.PauseTiming();
    state = {};
    s.ResumeTiming();
  }
}

void AddRowAtTheTop(benchmark::State& s) {
  lk::ConversionState state = loaded(false);
  lk::testing::QuietUi ui;
  lk::removeRows(state, lk::Edge::Bottom, 1, ui);  // a row to spare: the maximal font has all 255
  for (auto _ : s) {
    auto added = lk::addRows(state, lk::Edge::Top, 1, 0, ui);
    s.PauseTiming();
    added->undo(state);
    s.ResumeTiming();
  }
}

// Effects on every glyph, one step: an outline of 1 and a shadow at 1,1 on a
// font of 252 x 252 glyphs, which they grow to the maximal font (all but a
// fifth of its pixels are ink), or a recolouring of three entries on the
// maximal font itself.
void EffectsOnEveryGlyph(benchmark::State& s) {
  const bool grow = s.range(0) == 0;
  lk::ConversionState state;
  lk::loadFont(state, grow ? makeFont(252, 252, 252) : maximalFont());
  lk::Effects effects;
  if (grow) {
    effects.outline = lk::Effects::Outline{201, 1};
    effects.shadow = lk::Effects::Shadow{202, 1, 1};
  } else {
    effects.recolour = {{1, 2}, {2, 1}, {3, 203}};
  }
  std::vector<std::size_t> glyphs(255);
  for (std::size_t k = 0; k < glyphs.size(); ++k) glyphs[k] = k;
  lk::testing::QuietUi ui;
  for (auto _ : s) {
    auto edit = lk::applyEffects(state, glyphs, effects, ui);
    s.PauseTiming();
    if (!edit || state.strip.height() != 255) s.SkipWithError("no edit");
    if (edit) edit->undo(state);
    s.ResumeTiming();
  }
  s.SetLabel(grow ? "outline and shadow" : "recolouring");
}

}  // namespace

BENCHMARK(Stroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(NarrowFirstGlyph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WidenFirstGlyph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoWidenFirstGlyph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WidenFirstGlyphAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AddRowAtTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(EffectsOnEveryGlyph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
