// The glyph editor window on the maximal font (255 glyphs of 255 x 255), on the
// offscreen platform: an edit as the user makes it, through the window's own
// controls, together with the repaint of the editor's view and the
// converter's strip that follows it.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/converterwindow.h"
#include "app/glypheditor.h"
#include "bench/qt_bench.h"
#include "tests/support/qt_support.h"

namespace {

struct Editor {
  QTemporaryDir dir;
  lk::testing::ScriptedDialogs dialogs;
  std::unique_ptr<ConverterWindow> w = std::make_unique<ConverterWindow>();
  GlyphEditor* e = nullptr;
  Editor() {
    w->setArguments({bench::maximalFont(dir)});
    w->show();
    w->openEditor(0);
    e = w->editor();
    e->setZoom(8);
    QCoreApplication::processEvents();
  }
  void mouse(QEvent::Type type, lk::Point p, Qt::MouseButtons buttons) {
    const QPoint at = e->canvas()->widgetRect(QRect(p.x, p.y, 1, 1)).center();
    QMouseEvent event(type, QPointF(at), QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(e->canvas(), &event);
  }
};

// A drag of 16 mouse moves across the first glyph, and what it repaints.
void BM_EditorStroke(benchmark::State& s) {
  Editor ed;
  ed.e->setEntries(201, 0);
  for (auto _ : s) {
    ed.mouse(QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    for (int i = 1; i <= 16; ++i) ed.mouse(QEvent::MouseMove, {2 + i * 3, 2 + i * 2}, Qt::LeftButton);
    ed.mouse(QEvent::MouseButtonRelease, {50, 34}, Qt::NoButton);
    QCoreApplication::processEvents();
    s.PauseTiming();
    ed.e->actions().undo->trigger();
    QCoreApplication::processEvents();
    s.ResumeTiming();
  }
}

// The first glyph one column narrower, which moves every later glyph, and
// the repaint of both views.
void BM_EditorWidthChange(benchmark::State& s) {
  Editor ed;
  for (auto _ : s) {
    ed.e->actions().narrowerLeft->trigger();
    QCoreApplication::processEvents();
    s.PauseTiming();
    ed.e->actions().undo->trigger();
    QCoreApplication::processEvents();
    s.ResumeTiming();
  }
}

// A use of the selection on the first glyph, selected whole (255 x 255), and
// the repaint it makes; undone between the runs.
void selectionEdit(benchmark::State& s, const std::function<void(GlyphEditor*)>& use) {
  Editor ed;
  ed.e->setEntries(201, 0);
  ed.e->actions().selectAll->trigger();
  QCoreApplication::processEvents();
  for (auto _ : s) {
    use(ed.e);
    QCoreApplication::processEvents();
    s.PauseTiming();
    ed.e->actions().undo->trigger();
    if (!ed.e->selection()) ed.e->actions().selectAll->trigger();
    QCoreApplication::processEvents();
    s.ResumeTiming();
  }
}

// The arrow key: the whole glyph's pixels one to the right.
void BM_EditorSelectionNudge(benchmark::State& s) {
  selectionEdit(s, [](GlyphEditor* e) { e->actions().nudge[std::size_t(lk::Direction::Right)]->trigger(); });
}

void BM_EditorSelectionFlip(benchmark::State& s) {
  selectionEdit(s, [](GlyphEditor* e) { e->actions().flipHorizontally->trigger(); });
}

// Copy, paste (floating), one pixel to the right and Enter: the block laid down, one step.
void BM_EditorCopyPasteLayDown(benchmark::State& s) {
  selectionEdit(s, [](GlyphEditor* e) {
    e->actions().copy->trigger();
    e->actions().paste->trigger();
    e->actions().nudge[std::size_t(lk::Direction::Right)]->trigger();
    e->actions().place->trigger();
  });
}

// The recovery copy of the maximal font after an edit: what the window's
// thread does (the state copied), and the whole copy (encoded as a save
// would, written atomically and synced to the state folder).
void BM_RecoveryCopy(benchmark::State& s) {
  Editor ed;
  ed.e->actions().narrowerLeft->trigger();
  QCoreApplication::processEvents();
  for (auto _ : s) {
    ed.w->recovery().write();
    s.PauseTiming();
    ed.w->recovery().finishWriting();
    s.ResumeTiming();
  }
}

void BM_RecoveryCopyWritten(benchmark::State& s) {
  Editor ed;
  ed.e->actions().narrowerLeft->trigger();
  QCoreApplication::processEvents();
  for (auto _ : s) {
    ed.w->recovery().write();
    ed.w->recovery().finishWriting();
  }
}

void BM_EditorUndoWidthChange(benchmark::State& s) {
  Editor ed;
  for (auto _ : s) {
    s.PauseTiming();
    ed.e->actions().narrowerLeft->trigger();
    QCoreApplication::processEvents();
    s.ResumeTiming();
    ed.e->actions().undo->trigger();
    QCoreApplication::processEvents();
  }
}

}  // namespace

BENCHMARK(BM_EditorStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorWidthChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorUndoWidthChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSelectionNudge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSelectionFlip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorCopyPasteLayDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryCopyWritten)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
