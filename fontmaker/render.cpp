#include "fontmaker/render.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "controls/fonts.h"
#include "core/bmp.h"
#include "core/errors.h"
#include "core/files.h"

namespace lk::maker {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, clamped to int.
int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t n = a * b;
  const std::int64_t q = n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c);
  return int(std::clamp<std::int64_t>(q, INT_MIN, INT_MAX));
}

// A strip beyond this many pixels (1 GiB at 4 bytes each) is refused as the
// image facility refuses one it cannot allocate, before memory runs out.
constexpr std::int64_t kMaxStripPixels = std::int64_t(1) << 28;

Error outOfResources() { return Error("Out of system resources"); }

// The 223 characters in code order, one UTF-16 unit each.
const QString& characters() {
  static const QString text = [] {
    // ICU's table: the five bytes code page 1250 leaves undefined come out as
    // the C1 controls of the same number, as Windows decodes them.
    QByteArray bytes;
    for (int code = kFirstCode; code <= kLastCode; ++code) bytes.append(char(code));
    return QString(QStringDecoder("windows-1250").decode(bytes));
  }();
  return text;
}

// Each character's own glyph in the face the font resolves to, found in the
// face's character map alone: no shaping, which would lay out a soft hyphen
// as invisible, and no fallback to other faces, so a character the face lacks
// shows the face's missing-glyph sign. The advances come from the same glyphs.
struct Glyphs {
  QRawFont face;
  QList<quint32> index;  // for k = 33 .. 255
  StripLayout layout;
};

Glyphs glyphsOf(const QFont& font) {
  // Metrics for the kind of image the strip is drawn into.
  const QImage probe(1, 1, QImage::Format_RGB32);
  Glyphs glyphs;
  glyphs.face = QRawFont::fromFont(QFont(font, &probe));
  glyphs.index = glyphs.face.glyphIndexesForString(characters());
  glyphs.index.resize(kCodeCount);  // an unusable face gives none: glyph 0, the missing glyph
  const QList<QPointF> advances = glyphs.face.advancesForGlyphIndexes(glyphs.index);
  std::vector<int> widths(kCodeCount, 0);
  for (qsizetype i = 0; i < advances.size(); ++i) widths[i] = qRound(advances[i].x());
  const fonts::CellMetrics cell = fonts::cellMetrics(font, &probe);
  glyphs.layout = layoutStrip(cell.height(), cell.ascent, std::move(widths));
  return glyphs;
}

// The strip's rows that Qt's underline of the font covers, found by
// underlining spaces with the baseline at the strip's: the line then sits
// where the font's own text has it.
std::vector<int> underlineRows(const QFont& font, const StripLayout& layout) {
  QImage probe(1, layout.height, QImage::Format_RGB32);
  probe.fill(Qt::white);
  QPainter painter(&probe);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(0, layout.ascent, QString(16, u' '));  // wide enough at the smallest sizes
  painter.end();
  std::vector<int> rows;
  for (int y = 0; y < probe.height(); ++y)
    if (probe.pixel(0, y) != QColor(Qt::white).rgb()) rows.push_back(y);
  return rows;
}

}  // namespace

int pixelsForPoints(int points) { return mulDiv(points, kDpi, 72); }

int MakerFont::size() const { return mulDiv(height, 72, kDpi); }

void MakerFont::setSize(int points) { height = pixelsForPoints(points); }

QFont toQFont(const MakerFont& font) {
  QFont f;
  // An empty face would otherwise resolve to whichever family Qt lists first.
  f.setFamily(font.face.isEmpty() ? QGuiApplication::font().family() : font.face);
  const std::int64_t magnitude = font.height < 0 ? -std::int64_t(font.height) : font.height;
  f.setPixelSize(int(std::clamp<std::int64_t>(magnitude, 1, kMaxPixels)));
  f.setBold(font.bold);
  f.setUnderline(font.underline);
  f.setKerning(false);
  return f;
}

QString characterOf(int code) { return characters().mid(code - kFirstCode, 1); }

std::optional<int> parseSize(const QString& text) {
  qsizetype i = 0;
  const bool negative = !text.isEmpty() && text[0] == u'-';
  if (negative) ++i;
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > std::int64_t(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return int(value);
}

StripLayout layoutStrip(int height, int ascent, std::vector<int> advances) {
  StripLayout layout;
  layout.height = height;
  layout.ascent = ascent;
  layout.x.reserve(advances.size());
  std::int64_t x = 0;
  for (int& w : advances) {
    w = std::max(w, 0);
    layout.x.push_back(int(x));
    x += std::int64_t(w) + 1;
    if (x > INT_MAX) throw outOfResources();
  }
  layout.width = int(x);
  layout.advance = std::move(advances);
  return layout;
}

StripLayout measureStrip(const QFont& font) { return glyphsOf(font).layout; }

QImage renderStrip(const QFont& font, const QColor& ink) {
  const Glyphs glyphs = glyphsOf(font);
  const StripLayout& layout = glyphs.layout;
  if (layout.height <= 0 || std::int64_t(layout.width) * layout.height > kMaxStripPixels) throw outOfResources();
  QImage strip(layout.width, layout.height, QImage::Format_RGB32);
  if (strip.isNull()) throw outOfResources();
  strip.fill(Qt::white);

  QGlyphRun run;
  run.setRawFont(glyphs.face);
  run.setPositions({QPointF(0, 0)});
  // The underline goes across each whole cell, as text of that width has it.
  const std::vector<int> underline = font.underline() ? underlineRows(font, layout) : std::vector<int>();

  QPainter painter(&strip);
  painter.setPen(ink);
  const QColor fuchsia(lk::kFuchsia.r, lk::kFuchsia.g, lk::kFuchsia.b);
  for (int i = 0; i < kCodeCount; ++i) {
    const int x = layout.x[i];
    const int w = layout.advance[i];
    painter.setClipping(false);
    painter.fillRect(x + w, 0, 1, layout.height, fuchsia);
    painter.fillRect(x, 0, w, layout.height, Qt::white);  // the opaque cell
    // When this glyph is drawn the strip ends at its separator, so its ink
    // reaches no further right than that; on the left the cell's edge keeps
    // the previous separator whole.
    painter.setClipRect(x, 0, w + 1, layout.height);
    run.setGlyphIndexes({glyphs.index[i]});
    painter.drawGlyphRun(QPointF(x, layout.ascent), run);
    for (int y : underline) painter.fillRect(x, y, w, 1, ink);
    // The converter finds separators in the top row only and takes the
    // top-right pixel as their colour: ink there would merge two glyphs.
    painter.setClipping(false);
    painter.fillRect(x + w, 0, 1, 1, fuchsia);
  }
  painter.end();
  return strip;
}

Bitmap toBitmap(const QImage& strip) {
  static_assert(sizeof(Rgb) == 3, "rows of Rgb are packed r, g, b bytes");
  const QImage rgb = strip.convertToFormat(QImage::Format_RGB888);
  Bitmap bitmap = Bitmap::rgb(rgb.width(), rgb.height(), Rgb{255, 255, 255});
  for (int y = 0; y < rgb.height(); ++y)
    std::copy_n(rgb.constScanLine(y), std::size_t(rgb.width()) * 3, reinterpret_cast<std::uint8_t*>(bitmap.rgbRow(y)));
  return bitmap;
}

std::string saveStrip(const QImage& strip, const std::string& chosenName) {
  const std::string target = forceExtension(chosenName, ".bmp");
  const std::vector<std::uint8_t> bytes = encodeBmp24(toBitmap(strip));
  writeWholeFile(target, bytes);
  return target;
}

}  // namespace lk::maker
