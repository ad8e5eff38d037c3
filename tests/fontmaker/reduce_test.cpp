// The drawing choices of the maker strip and its reduction to a palette, on
// real installed fonts: the reduction against a plain search of every pixel,
// crisp strips of two colours, outline and shadow where they belong and never
// cut off, and the font made from the reduced strip.
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

#include <algorithm>
#include <set>

#include "core/conversion.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "fontmaker/fonts.h"
#include "fontmaker/reduce.h"
#include "fontmaker/render.h"
#include "tests/support/qt_support.h"
#include "tests/support/test_support.h"

using lk::maker::Style;
Q_DECLARE_METATYPE(Style)
Q_DECLARE_METATYPE(lk::Palette)

namespace {

using lk::testing::saveArtifact;

QFont face(const QString& family, int pixels, bool bold = false, bool italic = false) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setItalic(italic);
  f.setKerning(false);
  return f;
}

Style crisp() {
  Style s;
  s.smooth = false;
  return s;
}

lk::Rgb rgbOf(QRgb p) { return {std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))}; }
QRgb qrgbOf(lk::Rgb c) { return qRgb(c.r, c.g, c.b); }

// Every grey twice (entries 0 to 63 and again 64 to 127), reds, blues, and
// fuchsia, black and white among the blues, white three times in all.
lk::Palette paletteWithDuplicates() {
  lk::Palette p{};
  for (int i = 0; i < 64; ++i) {
    const auto v = std::uint8_t(i * 4 + 3);
    p[i] = p[64 + i] = {v, v, v};
    p[128 + i] = {v, 0, 0};
    p[192 + i] = {0, 0, v};
  }
  p[250] = p[251] = lk::kFuchsia;
  p[252] = {0, 0, 0};
  p[253] = {255, 255, 255};
  return p;
}

lk::Palette samplePalette() {
  QFile file(QStringLiteral(LK_SAMPLE));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no sample font");
  const QByteArray bytes = file.readAll();
  return lk::readFon({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}).palette;
}

bool isSeparator(const lk::maker::StripLayout& layout, int x) {
  const auto at = std::lower_bound(layout.x.begin(), layout.x.end(), x + 1);
  const std::size_t i = std::size_t(at - layout.x.begin()) - 1;
  return x == layout.x[i] + layout.advance[i];
}

// One glyph drawn alone in black on white, its origin at `origin` of a
// canvas of `size`, as the strip draws it: its own glyph, no shaping.
QImage glyphAlone(const QFont& font, bool smooth, int code, QSize size, QPoint origin) {
  QFont drawn(font);
  if (!smooth) drawn.setStyleStrategy(QFont::NoAntialias);
  const QImage probe(1, 1, QImage::Format_RGB32);
  const QRawFont raw = QRawFont::fromFont(QFont(drawn, &probe));
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.setPen(Qt::black);
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(raw.glyphIndexesForString(lk::maker::characterOf(code)).mid(0, 1));
  run.setPositions({QPointF(0, 0)});
  painter.drawGlyphRun(origin, run);
  return canvas;
}

// Grows a set of pixels by an outline of this width, by its definition: a
// 1-pixel outline reaches the 8 neighbours, a 2-pixel one the 5 x 5 square
// around a pixel without that square's 4 corners.
std::set<std::pair<int, int>> grown(const std::set<std::pair<int, int>>& pixels, int width) {
  std::set<std::pair<int, int>> out;
  for (auto [x, y] : pixels)
    for (int dy = -width; dy <= width; ++dy)
      for (int dx = -width; dx <= width; ++dx)
        if (!(width == 2 && std::abs(dx) == 2 && std::abs(dy) == 2)) out.insert({x + dx, y + dy});
  return out;
}

std::set<std::pair<int, int>> shifted(const std::set<std::pair<int, int>>& pixels, int dx, int dy) {
  std::set<std::pair<int, int>> out;
  for (auto [x, y] : pixels) out.insert({x + dx, y + dy});
  return out;
}

const lk::Rgb kInk{20, 20, 20}, kPaper{250, 250, 250}, kOutline{255, 0, 0}, kShadow{0, 0, 255};

Style effects(int outline, std::optional<std::pair<int, int>> shadow) {
  Style s = crisp();
  s.ink = kInk;
  s.paper = kPaper;
  if (outline > 0) s.outline = lk::maker::Outline{kOutline, outline};
  if (shadow) s.shadow = lk::maker::Shadow{kShadow, shadow->first, shadow->second};
  return s;
}

// What a cell should show for a glyph of ink pixels `ink` (cell
// coordinates): the shadow under the outline under the ink.
QImage expectedCell(const std::set<std::pair<int, int>>& ink, const Style& style, QSize size) {
  QImage cell(size, QImage::Format_RGB32);
  cell.fill(qrgbOf(style.paper));
  const std::set<std::pair<int, int>> shape = style.outline ? grown(ink, style.outline->width) : ink;
  auto paint = [&](const std::set<std::pair<int, int>>& pixels, lk::Rgb colour) {
    for (auto [x, y] : pixels)
      if (cell.rect().contains(x, y)) cell.setPixel(x, y, qrgbOf(colour));
  };
  if (style.shadow) paint(shifted(shape, style.shadow->dx, style.shadow->dy), style.shadow->colour);
  if (style.outline) paint(shape, style.outline->colour);
  paint(ink, style.ink);
  return cell;
}

}  // namespace

class ReduceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(fonts::useTahoma(), "Wine's Tahoma (fonts-wine) is needed");
    for (const char* family : {"DejaVu Sans", "DejaVu Serif"})
      QVERIFY(QFontDatabase::families().contains(QLatin1String(family)));
  }

  // Each glyph pixel is the entry a plain search of the palette finds for its
  // colour; each separator column the export's separator entry for the
  // entries of the top row; the font made of it holds exactly these pixels
  // with the layout's widths, and a scan of the reduced strip finds them too.
  void reductionIsThePlainSearch_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<Style>("style");
    QTest::addColumn<lk::Palette>("palette");
    Style rich;
    rich.outline = lk::maker::Outline{{40, 40, 160}, 2};
    rich.shadow = lk::maker::Shadow{{90, 90, 90}, 2, 1};
    rich.gradient = lk::maker::Gradient{{255, 220, 0}, {200, 0, 0}};
    Style inkOnPaper;
    inkOnPaper.ink = {255, 0, 255};  // the separator's colour as ink
    inkOnPaper.paper = {10, 10, 60};
    const std::pair<const char*, lk::Palette> palettes[] = {{"start-up", lk::startupPalette()},
                                                            {"duplicates", paletteWithDuplicates()},
                                                            {"sample", samplePalette()}};
    for (const auto& [name, palette] : palettes) {
      QTest::addRow("DejaVu Sans 16, %s", name) << face("DejaVu Sans", 16) << Style{} << palette;
      QTest::addRow("DejaVu Serif 48 bold, %s", name) << face("DejaVu Serif", 48, true) << Style{} << palette;
      QTest::addRow("Tahoma 11 rich, %s", name) << face("Tahoma", 11) << rich << palette;
      QTest::addRow("DejaVu Sans 14 fuchsia ink, %s", name) << face("DejaVu Sans", 14) << inkOnPaper << palette;
    }
  }
  void reductionIsThePlainSearch() {
    QFETCH(QFont, font);
    QFETCH(Style, style);
    QFETCH(lk::Palette, palette);
    const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(font, style);
    const QImage& strip = drawn.image;
    const lk::maker::StripLayout& layout = drawn.layout;
    const lk::Bitmap reduced = lk::maker::reduceStrip(strip, layout, palette);
    QCOMPARE(reduced.width(), strip.width());
    QCOMPARE(reduced.height(), strip.height());
    QVERIFY(reduced.isIndexed());
    QCOMPARE(reduced.palette(), palette);

    std::array<bool, 256> topRow{};
    for (int y = 0; y < strip.height(); ++y)
      for (int x = 0; x < strip.width(); ++x) {
        if (isSeparator(layout, x)) continue;
        const std::uint8_t expected = lk::nearestEntry(palette, rgbOf(strip.pixel(x, y)));
        if (reduced.indexRow(y)[x] != expected)
          QFAIL(qPrintable(
              QStringLiteral("pixel %1,%2: entry %3, not %4").arg(x).arg(y).arg(reduced.indexRow(y)[x]).arg(expected)));
        if (y == 0) topRow[expected] = true;
      }
    const lk::SeparatorEntry separator = lk::separatorEntry(palette, topRow);
    for (std::size_t i = 0; i < layout.x.size(); ++i)
      for (int y = 0; y < strip.height(); ++y)
        QCOMPARE(reduced.indexRow(y)[layout.x[i] + layout.advance[i]], separator.entry);

    // The font: the layout's widths, the reduced cells as its glyphs.
    lk::testing::RecordingUi ui;
    const auto file = lk::maker::makeFont(strip, layout, palette, ui);
    QVERIFY(file);
    QVERIFY(ui.messages.empty());
    lk::ConversionState state;
    lk::loadFont(state, *file);
    QCOMPARE(state.caption, lk::statusCaption({223, std::uint8_t(strip.height())}));
    QCOMPARE(state.widths, layout.advance);
    QCOMPARE(*state.fontPalette, palette);
    for (int y = 0; y < strip.height(); ++y)
      for (int x = 0; x < strip.width(); ++x)
        if (!isSeparator(layout, x)) QCOMPARE(state.strip.row(y)[x], reduced.indexRow(y)[x]);

    // Where the palette has a colour that no top-row pixel has, the scan of
    // the reduced strip splits it where the layout does.
    if (!separator.collides) {
      lk::ConversionState imported;
      QVERIFY(lk::importImage(imported, {8, reduced}, ui));
      lk::scan(imported, ui);
      QCOMPARE(imported.widths, layout.advance);
    }
  }

  // Without edge smoothing the glyphs hold the ink's and the paper's nearest
  // entries and nothing else.
  void crispUsesTwoEntries_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<lk::Rgb>("ink");
    QTest::addColumn<lk::Rgb>("paper");
    QTest::addColumn<lk::Palette>("palette");
    QFont underlined = face("DejaVu Sans", 20, true);
    underlined.setUnderline(true);
    QTest::newRow("black on white") << face("DejaVu Sans", 14) << lk::Rgb{0, 0, 0} << lk::Rgb{255, 255, 255}
                                    << lk::startupPalette();
    QTest::newRow("red on dark blue, underlined bold")
        << underlined << lk::Rgb{200, 30, 30} << lk::Rgb{10, 10, 60} << lk::startupPalette();
    QTest::newRow("Tahoma 12, duplicates")
        << face("Tahoma", 16) << lk::Rgb{250, 250, 250} << lk::Rgb{3, 3, 3} << paletteWithDuplicates();
    QTest::newRow("DejaVu Serif 30, sample")
        << face("DejaVu Serif", 30) << lk::Rgb{255, 255, 0} << lk::Rgb{0, 0, 0} << samplePalette();
  }
  void crispUsesTwoEntries() {
    QFETCH(QFont, font);
    QFETCH(lk::Rgb, ink);
    QFETCH(lk::Rgb, paper);
    QFETCH(lk::Palette, palette);
    Style style = crisp();
    style.ink = ink;
    style.paper = paper;
    const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(font, style);
    const lk::Bitmap reduced = lk::maker::reduceStrip(drawn.image, drawn.layout, palette);
    std::set<int> used;
    for (int y = 0; y < reduced.height(); ++y)
      for (int x = 0; x < reduced.width(); ++x)
        if (!isSeparator(drawn.layout, x)) used.insert(reduced.indexRow(y)[x]);
    QCOMPARE(used, (std::set<int>{lk::nearestEntry(palette, ink), lk::nearestEntry(palette, paper)}));
  }

  // The "I" of DejaVu Sans, crisp, is a solid bar; its outline is the bar
  // grown by the outline's width (a 2-pixel one without the outermost corner
  // pixels), its shadow the outlined bar moved by the offset, under it.
  void outlineAndShadowOfAnI_data() {
    QTest::addColumn<int>("outline");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("outline 1") << 1 << 0 << 0;
    QTest::newRow("outline 2") << 2 << 0 << 0;
    QTest::newRow("shadow 1,1") << 0 << 1 << 1;
    QTest::newRow("shadow -2,3") << 0 << -2 << 3;
    QTest::newRow("outline 1, shadow 1,1") << 1 << 1 << 1;
    QTest::newRow("outline 2, shadow 3,-2") << 2 << 3 << -2;
  }
  void outlineAndShadowOfAnI() {
    QFETCH(int, outline);
    QFETCH(int, dx);
    QFETCH(int, dy);
    const QFont font = face("DejaVu Sans", 24);
    const int i = 'I' - lk::maker::kFirstCode;
    const lk::maker::RenderedStrip plain = lk::maker::drawStrip(font, effects(0, std::nullopt));
    const auto shadow = dx || dy ? std::optional(std::pair(dx, dy)) : std::nullopt;
    const Style style = effects(outline, shadow);
    const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(font, style);

    // The bar of the plain strip.
    QRect bar;
    for (int y = 0; y < plain.image.height(); ++y)
      for (int x = plain.layout.x[i]; x < plain.layout.x[i] + plain.layout.advance[i]; ++x)
        if (plain.image.pixel(x, y) == qrgbOf(kInk)) bar |= QRect(x - plain.layout.x[i], y, 1, 1);
    QVERIFY(bar.width() >= 2 && bar.height() >= 15);
    for (int y = bar.top(); y <= bar.bottom(); ++y)
      for (int x = bar.left(); x <= bar.right(); ++x)
        QCOMPARE(plain.image.pixel(plain.layout.x[i] + x, y), qrgbOf(kInk));

    // In the cell with effects the bar stands at the same place from the
    // glyph's origin; the cell holds exactly bar, outline and shadow.
    const lk::maker::StripLayout& layout = drawn.layout;
    const QPoint moved(layout.left[i], layout.ascent - plain.layout.ascent);
    std::set<std::pair<int, int>> ink;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
      for (int x = bar.left(); x <= bar.right(); ++x) ink.insert({x + moved.x(), y + moved.y()});
    const QSize cellSize(layout.advance[i], layout.height);
    const QImage cell = drawn.image.copy(layout.x[i], 0, cellSize.width(), cellSize.height());
    saveArtifact(cell.scaled(cell.size() * 8),
                 QStringLiteral("I-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    QCOMPARE(cell, expectedCell(ink, style, cellSize));
  }

  // With any drawing choice every glyph of a face, overhanging italic ones
  // and the caron of ď too, stands whole in its cell: the cell holds what the
  // glyph drawn alone with room around it holds, grown and moved by outline
  // and shadow. Each cell is wider than the advance by at least the reach of
  // both on each side.
  void nothingIsCutOff_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<Style>("style");
    QTest::newRow("DejaVu Sans 20, outline 2, shadow 2,2") << face("DejaVu Sans", 20) << effects(2, std::pair(2, 2));
    QTest::newRow("DejaVu Serif italic 24, outline 1, shadow -3,-1")
        << face("DejaVu Serif", 24, false, true) << effects(1, std::pair(-3, -1));
    QTest::newRow("Tahoma 11, shadow 1,1") << face("Tahoma", 11) << effects(0, std::pair(1, 1));
    QTest::newRow("DejaVu Serif bold italic 40, outline 2")
        << face("DejaVu Serif", 40, true, true) << effects(2, std::nullopt);
    QTest::newRow("DejaVu Sans 14, crisp colours only") << face("DejaVu Sans", 14) << effects(0, std::nullopt);
  }
  void nothingIsCutOff() {
    QFETCH(QFont, font);
    QFETCH(Style, style);
    const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(font, style);
    const lk::maker::StripLayout& layout = drawn.layout;
    const lk::maker::StripLayout plain = lk::maker::measureStrip(font, Style{});
    const int reachLeft =
        (style.outline ? style.outline->width : 0) + (style.shadow ? std::max(0, -style.shadow->dx) : 0);
    const int reachRight =
        (style.outline ? style.outline->width : 0) + (style.shadow ? std::max(0, style.shadow->dx) : 0);
    int overhanging = 0;
    for (int i = 0; i < lk::maker::kCodeCount; ++i) {
      QVERIFY(layout.left[i] >= reachLeft);
      QVERIFY(layout.advance[i] - plain.advance[i] - layout.left[i] >= reachRight);
      const QSize cellSize(layout.advance[i], layout.height);
      // Alone, with a margin of a whole cell around it.
      const QSize canvas = cellSize * 3;
      const QImage alone = glyphAlone(font, false, lk::maker::kFirstCode + i, canvas,
                                      QPoint(cellSize.width() + layout.left[i], cellSize.height() + layout.ascent));
      std::set<std::pair<int, int>> ink;
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
          if (alone.pixel(x, y) != qRgb(255, 255, 255)) {
            ink.insert({x - cellSize.width(), y - cellSize.height()});
            if (x - cellSize.width() < layout.left[i] || x - cellSize.width() >= layout.left[i] + plain.advance[i])
              ++overhanging;
          }
      // Nothing of it or of its outline and shadow lies outside the cell.
      std::set<std::pair<int, int>> all = style.outline ? grown(ink, style.outline->width) : ink;
      if (style.shadow) {
        const auto moved = shifted(all, style.shadow->dx, style.shadow->dy);
        all.insert(moved.begin(), moved.end());
      }
      for (auto [x, y] : all)
        if (!QRect(QPoint(0, 0), cellSize).contains(x, y))
          QFAIL(qPrintable(
              QStringLiteral("code %1: pixel %2,%3 outside its cell").arg(lk::maker::kFirstCode + i).arg(x).arg(y)));
      const QImage cell = drawn.image.copy(layout.x[i], 0, cellSize.width(), cellSize.height());
      if (cell != expectedCell(ink, style, cellSize))
        QFAIL(qPrintable(QStringLiteral("code %1").arg(lk::maker::kFirstCode + i)));
    }
    if (font.italic()) QVERIFY(overhanging > 0);  // the case this row is for
    saveArtifact(drawn.image.copy(0, 0, std::min(drawn.image.width(), 600), drawn.image.height()),
                 QStringLiteral("effects-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
  }

  // The ink's gradient runs from its top colour in the cell's first row to
  // its bottom colour in the last.
  void gradientRunsDown() {
    Style style = crisp();
    style.gradient = lk::maker::Gradient{{255, 255, 0}, {0, 0, 255}};
    const QFont font = face("DejaVu Sans", 30);
    const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(font, style);
    const int i = 'I' - lk::maker::kFirstCode;
    int previousBlue = -1, rows = 0;
    for (int y = 0; y < drawn.layout.height; ++y)
      for (int x = drawn.layout.x[i]; x < drawn.layout.x[i] + drawn.layout.advance[i]; ++x) {
        const QRgb p = drawn.image.pixel(x, y);
        if (p == qRgb(255, 255, 255)) continue;
        // On the line from yellow to blue, blue growing down the rows.
        QVERIFY(std::abs(qRed(p) - qGreen(p)) <= 1 && std::abs(qRed(p) + qBlue(p) - 255) <= 2);
        const double expected = 255.0 * (y + 0.5) / drawn.layout.height;
        QVERIFY2(std::abs(qBlue(p) - expected) <= 3, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(qBlue(p))));
        QVERIFY(qBlue(p) >= previousBlue);
        if (qBlue(p) != previousBlue) ++rows;
        previousBlue = qBlue(p);
        break;
      }
    QVERIFY(rows >= 15);
  }

  // A strip that no font can hold is told, and gives no file.
  void fontsItCannotMake_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QString>("message");
    QTest::newRow("256 rows") << 256 << QList<int>{3, 4} << QString::fromStdString(lk::messages::tooHigh(256));
    QTest::newRow("a glyph of 256 columns")
        << 10 << QList<int>{3, 256, 4} << QString::fromStdString(lk::messages::glyphTooWide(1, 256));
    QTest::newRow("255 rows, 255 columns") << 255 << QList<int>{255} << QString();
  }
  void fontsItCannotMake() {
    QFETCH(int, height);
    QFETCH(QList<int>, widths);
    QFETCH(QString, message);
    const lk::maker::StripLayout layout =
        lk::maker::layoutStrip(height, 0, std::vector<int>(widths.begin(), widths.end()));
    QImage strip(layout.width, height, QImage::Format_RGB32);
    strip.fill(Qt::white);
    lk::testing::RecordingUi ui;
    const auto file = lk::maker::makeFont(strip, layout, lk::startupPalette(), ui);
    const auto expected = message.isEmpty() ? std::vector<std::string>() : std::vector{message.toStdString()};
    QVERIFY2(ui.messages == expected, ui.messages.empty() ? "no message" : ui.messages.front().c_str());
    QCOMPARE(file.has_value(), message.isEmpty());
  }
};

QTEST_MAIN(ReduceTest)
#include "reduce_test.moc"
