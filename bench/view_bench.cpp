// The converter window with the largest font the format allows: 255 glyphs of
// 255 x 255 pixels, a strip of 65,280 x 255. Measures opening it into the
// window and painting the strip view while it scrolls.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

#include "app/converterwindow.h"
#include "app/stripview.h"
#include "bench/qt_bench.h"
#include "controls/vcl.h"
#include "core/fon.h"
#include "tests/support/qt_support.h"

namespace {

using bench::maximalFont;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

struct Window {
  lk::testing::ScriptedDialogs dialogs;
  std::unique_ptr<ConverterWindow> w;
  Window() : w(std::make_unique<ConverterWindow>()) {
    w->setArguments({});
    w->show();
  }
};

void BM_OpenMaximalFont(benchmark::State& state) {
  const QString path = maximalFont(folder());
  Window win;
  for (auto _ : state) {
    win.w->openFile(path);
    QCoreApplication::processEvents();  // the repaint after the load
  }
  state.counters["strip_width"] = win.w->state().strip.width();
}
BENCHMARK(BM_OpenMaximalFont)->Unit(benchmark::kMillisecond);

// One step of scrolling: the viewport drawn at the new position, as a
// person dragging the scroll bar would see it.
void scrollSteps(benchmark::State& state, bool indexed) {
  const QString path = maximalFont(folder());
  Window win;
  win.w->openFile(path);
  if (indexed) {
    // The indexed form: exported and imported again.
    const QString bmp = folder().filePath(QStringLiteral("max.bmp"));
    win.dialogs.answers = QStringList{bmp, bmp};
    win.w->exportClicked();
    win.w->importClicked();
  }
  QScrollBar* bar = win.w->stripArea->horizontalScrollBar();
  QWidget* viewport = win.w->stripArea->viewport();
  QImage shot(viewport->size(), QImage::Format_RGB32);
  const int step = state.range(0);
  int value = 0;
  for (auto _ : state) {
    value = value + step > bar->maximum() ? 0 : value + step;
    bar->setValue(value);
    viewport->render(&shot);
    benchmark::DoNotOptimize(shot.constBits());
  }
  state.counters["viewport_width"] = viewport->width();
  state.SetItemsProcessed(state.iterations());
}

void BM_ScrollColourStrip(benchmark::State& state) { scrollSteps(state, false); }
void BM_ScrollIndexedStrip(benchmark::State& state) { scrollSteps(state, true); }
BENCHMARK(BM_ScrollColourStrip)->Arg(8)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollIndexedStrip)->Arg(8)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
