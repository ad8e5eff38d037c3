// The font maker's rendering: measuring the 223 characters and drawing the strip,
// at the usual 12 points and at a large 72.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "controls/fonts.h"
#include "fontmaker/render.h"

namespace {

void renderAt(benchmark::State& state, const char* face) {
  lk::maker::MakerFont font;
  font.face = QString::fromLatin1(face);
  font.setSize(int(state.range(0)));
  const QFont drawn = lk::maker::toQFont(font);
  for (auto _ : state) {
    QImage strip = lk::maker::renderStrip(drawn);
    benchmark::DoNotOptimize(strip.constBits());
  }
  const QImage strip = lk::maker::renderStrip(drawn);
  state.counters["width"] = strip.width();
  state.counters["height"] = strip.height();
}

void BM_RenderTahoma(benchmark::State& state) { renderAt(state, "Tahoma"); }
void BM_RenderDejaVuSans(benchmark::State& state) { renderAt(state, "DejaVu Sans"); }

void BM_ToBitmap(benchmark::State& state) {
  lk::maker::MakerFont font;
  font.setSize(int(state.range(0)));
  const QImage strip = lk::maker::renderStrip(lk::maker::toQFont(font));
  for (auto _ : state) {
    lk::Bitmap bitmap = lk::maker::toBitmap(strip);
    benchmark::DoNotOptimize(bitmap.rgbRow(0));
  }
}

}  // namespace

BENCHMARK(BM_RenderTahoma)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDejaVuSans)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToBitmap)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  fonts::useTahoma();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
