#include "fontmaker/render.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/bmp.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/pixelfont.h"
#include "fontmaker/fonts.h"

namespace lk::maker {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, clamped to int.
int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t n = a * b;
  const std::int64_t q = n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c);
  return int(std::clamp<std::int64_t>(q, INT_MIN, INT_MAX));
}


Error outOfResources() { return Error(messages::outOfResources); }

// The character code k stands for, or the face's sign for none: from 0x80
// to 0x9F the C1 control of its number, as Windows reads the gaps of 1250,
// else the replacement character (a map's unlisted bytes below 0x80 too,
// which their number would make ASCII letters).
char32_t drawnCharacter(const CodePage& codePage, int code) {
  const std::optional<char32_t> c = codePage.character(std::uint8_t(code));
  return c ? *c : code >= 0x80 && code < 0xA0 ? char32_t(code) : char32_t(0xFFFD);
}

// The 223 characters of a code page in code order, one UTF-16 unit each for
// the supported code pages (all theirs lie in the Basic Multilingual Plane);
// a map's may take two.
QString charactersOf(const CodePage& codePage) {
  QString text;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const char32_t c = drawnCharacter(codePage, code);
    text.append(QString::fromUcs4(&c, 1));
  }
  return text;
}

const QString& characters(int codePage) {
  // Made for every code page at once, on first use.
  static const std::vector<std::pair<int, QString>> all = [] {
    std::vector<std::pair<int, QString>> pages;
    for (const CodePageName& c : codePages()) pages.emplace_back(c.number, charactersOf(CodePage::get(c.number)));
    return pages;
  }();
  for (const auto& [number, text] : all)
    if (number == codePage) return text;
  throw Error(unsupportedCodePageMessage(std::to_string(codePage)));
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

// The font as the style draws it: without edge smoothing, only ink and paper.
QFont drawingFont(const QFont& font, const Style& style) {
  if (style.smooth) return font;
  QFont crisp(font);
  crisp.setStyleStrategy(QFont::NoAntialias);
  return crisp;
}

// The glyph of each code's character in the face, one for each code.
QList<quint32> glyphIndexes(const QRawFont& face, const CodePage& codePage) {
  if (!codePage.isMap()) return face.glyphIndexesForString(characters(codePage.number()));
  QList<quint32> index;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const char32_t c = drawnCharacter(codePage, code);
    const QList<quint32> one = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
    index.append(one.isEmpty() ? 0 : one.front());
  }
  return index;
}

Glyphs glyphsOf(const QFont& font, const CodePage& codePage) {
  // Metrics for the kind of image the strip is drawn into.
  const QImage probe(1, 1, QImage::Format_RGB32);
  Glyphs glyphs;
  glyphs.face = QRawFont::fromFont(QFont(font, &probe));
  glyphs.index = glyphIndexes(glyphs.face, codePage);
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

// A glyph's ink as drawn: its coverage of the pixels from (left, top) on,
// relative to its origin on the baseline; no image for a glyph of no ink.
// Found by drawing it alone with room around its outline's bounds, since
// hinting may move the ink a pixel from them.
struct Ink {
  int left = 0, top = 0;
  QImage coverage;  // Alpha8
  int right() const { return left + coverage.width(); }
  int bottom() const { return top + coverage.height(); }
};

Ink inkOf(const QRawFont& face, quint32 glyph) {
  const QRectF bounds = face.boundingRect(glyph);
  const int margin = 2 + int(face.pixelSize() / 8);
  const int left = int(std::floor(bounds.left())) - margin, top = int(std::floor(bounds.top())) - margin;
  const int width = int(std::ceil(bounds.right())) + margin - left,
            height = int(std::ceil(bounds.bottom())) + margin - top;
  QImage probe(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  if (probe.isNull()) throw outOfResources();
  probe.fill(Qt::transparent);
  QPainter painter(&probe);
  painter.setPen(Qt::black);
  QGlyphRun run;
  run.setRawFont(face);
  run.setGlyphIndexes({glyph});
  run.setPositions({QPointF(0, 0)});
  painter.drawGlyphRun(QPointF(-left, -top), run);
  painter.end();
  QRect box;
  for (int y = 0; y < probe.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
    for (int x = 0; x < probe.width(); ++x)
      if (qAlpha(row[x]) != 0) box |= QRect(x, y, 1, 1);
  }
  if (box.isEmpty()) return {};
  return {box.left() + left, box.top() + top, probe.copy(box).convertToFormat(QImage::Format_Alpha8)};
}

// How far outline and shadow reach beyond the ink on each side.
struct Reach {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Reach reachOf(const Style& style) {
  const int n = style.outline ? style.outline->width : 0;
  Reach r{n, n, n, n};
  if (style.shadow) {
    r.left += std::max(0, -style.shadow->dx);
    r.right += std::max(0, style.shadow->dx);
    r.top += std::max(0, -style.shadow->dy);
    r.bottom += std::max(0, style.shadow->dy);
  }
  return r;
}

// The layout with room for the outline and the shadow: each cell wider by
// their reach on both sides, and by the ink that stands outside it; rows
// added above and below only as far as the drawing would leave the cell. A
// cell of no glyph at all (`absent`) stays as it is.
StripLayout widened(const StripLayout& plain, const std::vector<int>& underline, const Style& style,
                    const std::vector<Ink>& inks, const std::vector<bool>& absent = {}) {
  const Reach reach = reachOf(style);
  int inkTop = INT_MAX, inkBottom = INT_MIN;  // rows of the plain cell
  for (int y : underline) {
    inkTop = std::min(inkTop, y);
    inkBottom = std::max(inkBottom, y + 1);
  }
  std::vector<int> advances(kCodeCount), left(kCodeCount);
  for (int i = 0; i < kCodeCount; ++i) {
    const Ink& ink = inks[i];
    const int w = plain.advance[i];
    if (!absent.empty() && absent[i]) {
      advances[i] = w;
      continue;
    }
    left[i] = reach.left + std::max(0, -ink.left);
    advances[i] = left[i] + w + reach.right + std::max(0, ink.right() - w);
    if (ink.coverage.isNull()) continue;
    inkTop = std::min(inkTop, plain.ascent + ink.top);
    inkBottom = std::max(inkBottom, plain.ascent + ink.bottom());
  }
  if (inkTop > inkBottom) inkTop = inkBottom = 0;  // no ink at all
  const int above = std::max(0, reach.top - inkTop);
  const int below = std::max(0, inkBottom + reach.bottom - plain.height);
  return layoutStrip(above + plain.height + below, plain.ascent + above, std::move(advances), std::move(left));
}

// A pixel glyph's set bits as full coverage, cut to their bounds; no image
// for a glyph without ink.
Ink inkOf(const PixelGlyph& glyph, int ascent) {
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      if (glyph.bit(x, y)) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  if (left > right) return {};
  QImage coverage(right - left, bottom - top, QImage::Format_Alpha8);
  if (coverage.isNull()) throw outOfResources();
  coverage.fill(0);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (glyph.bit(x, y)) coverage.scanLine(y - top)[x - left] = 255;
  return {glyph.left + left, glyph.top + top - ascent, std::move(coverage)};
}

QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }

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

QString characterOf(int code, int codePage) { return characters(codePage).mid(code - kFirstCode, 1); }

QString characterOf(int code, const CodePage& codePage) {
  if (!codePage.isMap()) return characterOf(code, codePage.number());
  const char32_t c = drawnCharacter(codePage, code);
  return QString::fromUcs4(&c, 1);
}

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

StripLayout layoutStrip(int height, int ascent, std::vector<int> advances, std::vector<int> left) {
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
  left.resize(advances.size(), 0);
  layout.left = std::move(left);
  layout.advance = std::move(advances);
  return layout;
}

namespace {

// The glyphs, their layout and the underline's rows of the strip as the style
// draws it, with each glyph's own advance, which the underline spans. A strip
// of a pixel font has no face: its glyphs are their ink alone.
struct Plan {
  Glyphs glyphs;
  std::vector<int> underline;
  std::vector<int> glyphWidth;
  std::vector<Ink> ink;      // for cells that are widened, and every cell of a pixel font
  std::vector<bool> absent;  // a pixel font's cells of no glyph
  bool pixels = false;
};

Plan planStrip(const QFont& font, const Style& style, const CodePage& codePage) {
  const QFont drawn = drawingFont(font, style);
  Plan plan{glyphsOf(drawn, codePage), {}, {}, {}, {}};
  StripLayout& layout = plan.glyphs.layout;
  plan.glyphWidth = layout.advance;
  if (font.underline()) plan.underline = underlineRows(drawn, layout);
  if (style.widensCells()) {
    const int plainAscent = layout.ascent;
    for (quint32 glyph : plan.glyphs.index) plan.ink.push_back(inkOf(plan.glyphs.face, glyph));
    layout = widened(plan.glyphs.layout, plan.underline, style, plan.ink);
    for (int& y : plan.underline) y += layout.ascent - plainAscent;
  }
  return plan;
}

Plan planStrip(const PixelFont& font, const Style& style, const CodePage& codePage) {
  Plan plan;
  plan.pixels = true;
  const CodeGlyphs codes = glyphsForCodes(font, codePage);
  std::vector<int> advances;
  for (const PixelGlyph* glyph : codes.glyph) {
    advances.push_back(glyph ? glyph->advance : 0);
    plan.ink.push_back(glyph ? inkOf(*glyph, font.ascent) : Ink{});
    plan.absent.push_back(!glyph);
  }
  StripLayout& layout = plan.glyphs.layout;
  layout = layoutStrip(font.height, font.ascent, std::move(advances));
  if (style.widensCells()) layout = widened(layout, {}, style, plan.ink, plan.absent);
  return plan;
}

// The coverage of glyph i's cell by its shape, underline included; ink
// outside the cell is cut off.
QImage cellCoverage(const Plan& plan, int i, const StripLayout& layout) {
  QImage cell(layout.advance[i], layout.height, QImage::Format_Alpha8);
  if (cell.isNull()) throw outOfResources();
  cell.fill(0);
  const Ink& ink = plan.ink[i];
  const int x0 = layout.left[i] + ink.left, y0 = layout.ascent + ink.top;
  const int from = std::max(0, -x0), to = std::min(ink.coverage.width(), cell.width() - x0);
  for (int y = std::max(0, -y0); y < std::min(ink.coverage.height(), cell.height() - y0); ++y)
    if (from < to)
      std::copy(ink.coverage.constScanLine(y) + from, ink.coverage.constScanLine(y) + to,
                cell.scanLine(y0 + y) + x0 + from);
  for (int y : plan.underline) std::fill_n(cell.scanLine(y) + layout.left[i], plan.glyphWidth[i], std::uint8_t(255));
  return cell;
}

// A coverage spread over offsets: each pixel covered as much as the most
// covered of the pixels it is offset from, itself included.
QImage spread(const QImage& coverage, const std::vector<std::pair<int, int>>& offsets) {
  QImage out = coverage.copy();
  const int width = coverage.width(), height = coverage.height();
  for (auto [dx, dy] : offsets)
    for (int y = std::max(0, dy); y < std::min(height, height + dy); ++y) {
      const std::uint8_t* in = coverage.constScanLine(y - dy);
      std::uint8_t* row = out.scanLine(y);
      for (int x = std::max(0, dx); x < std::min(width, width + dx); ++x) row[x] = std::max(row[x], in[x - dx]);
    }
  return out;
}

// One colour with a coverage as its opacity.
QImage tinted(const QImage& coverage, Rgb colour) {
  QImage out(coverage.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) throw outOfResources();
  for (int y = 0; y < coverage.height(); ++y) {
    const std::uint8_t* alpha = coverage.constScanLine(y);
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < coverage.width(); ++x) row[x] = qPremultiply(qRgba(colour.r, colour.g, colour.b, alpha[x]));
  }
  return out;
}

// The brush (a colour or the strip's gradient) with a coverage as its
// opacity, for the cell whose first column is the strip's column x.
QImage painted(const QImage& coverage, const QBrush& brush, int x) {
  QImage out(coverage.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) throw outOfResources();
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.translate(-x, 0);
  painter.fillRect(QRect(x, 0, out.width(), out.height()), brush);
  painter.resetTransform();
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.drawImage(0, 0, coverage);
  return out;
}

}  // namespace

StripLayout measureStrip(const QFont& font, const Style& style, const CodePage& codePage) {
  return planStrip(font, style, codePage).glyphs.layout;
}

StripLayout measureStrip(const QFont& font, const Style& style, int codePage) {
  return measureStrip(font, style, CodePage::get(codePage));
}

namespace {

RenderedStrip drawPlan(Plan plan, const Style& style) {
  const StripLayout& layout = plan.glyphs.layout;
  if (layout.height <= 0 || std::int64_t(layout.width) * layout.height > kMaxStripPixels) throw outOfResources();
  QImage strip(layout.width, layout.height, QImage::Format_RGB32);
  if (strip.isNull()) throw outOfResources();
  const QColor paper = qcolour(style.paper);
  strip.fill(paper);

  QGlyphRun run;
  run.setRawFont(plan.glyphs.face);
  run.setPositions({QPointF(0, 0)});

  QBrush ink(qcolour(style.ink));
  if (style.gradient) {
    QLinearGradient gradient(0, 0, 0, layout.height);
    gradient.setColorAt(0, qcolour(style.gradient->top));
    gradient.setColorAt(1, qcolour(style.gradient->bottom));
    ink = QBrush(gradient);
  }
  const std::vector<std::pair<int, int>> around =
      style.outline ? outlineOffsets(style.outline->width) : std::vector<std::pair<int, int>>();

  QPainter painter(&strip);
  const QColor fuchsia = qcolour(lk::kFuchsia);
  for (int i = 0; i < kCodeCount; ++i) {
    const int x = layout.x[i];
    const int w = layout.advance[i];
    const int originX = x + layout.left[i];
    painter.setClipping(false);
    painter.fillRect(x + w, 0, 1, layout.height, fuchsia);
    painter.fillRect(x, 0, w, layout.height, paper);  // the opaque cell
    // When this glyph is drawn the strip ends at its separator, so its ink
    // reaches no further right than that; on the left the cell's edge keeps
    // the previous separator whole. A widened cell holds all it draws.
    painter.setClipRect(x, 0, style.widensCells() || plan.pixels ? w : w + 1, layout.height);
    if (plan.pixels && w == 0) continue;  // a character the font lacks
    if (style.hasEffects()) {
      // Outline and shadow come from the coverage of the cell by the glyph
      // and its underline: the outline is that coverage spread over the
      // outline's offsets, the shadow the outlined coverage moved.
      QImage coverage = cellCoverage(plan, i, layout);
      if (style.outline) coverage = spread(coverage, around);
      if (style.shadow)
        painter.drawImage(x + style.shadow->dx, style.shadow->dy, tinted(coverage, style.shadow->colour));
      if (style.outline) painter.drawImage(x, 0, tinted(coverage, style.outline->colour));
    }
    if (plan.pixels) {
      painter.drawImage(x, 0, painted(cellCoverage(plan, i, layout), ink, x));
      continue;  // the cell holds all its ink: the separator stays whole
    }
    painter.setPen(QPen(ink, 1));
    run.setGlyphIndexes({plan.glyphs.index[i]});
    painter.drawGlyphRun(QPointF(originX, layout.ascent), run);
    for (int y : plan.underline) painter.fillRect(originX, y, plan.glyphWidth[i], 1, ink);
    // The converter finds separators in the top row only and takes the
    // top-right pixel as their colour: ink there would merge two glyphs.
    painter.setClipping(false);
    painter.fillRect(x + w, 0, 1, 1, fuchsia);
  }
  painter.end();
  return {std::move(strip), std::move(plan.glyphs.layout)};
}

}  // namespace

RenderedStrip drawStrip(const QFont& font, const Style& style, int codePage) {
  return drawStrip(font, style, CodePage::get(codePage));
}

RenderedStrip drawStrip(const QFont& font, const Style& style, const CodePage& codePage) {
  return drawPlan(planStrip(font, style, codePage), style);
}

RenderedStrip drawStrip(const PixelFont& font, const Style& style, const CodePage& codePage) {
  return drawPlan(planStrip(font, style, codePage), style);
}

StripLayout measureStrip(const PixelFont& font, const Style& style, const CodePage& codePage) {
  return planStrip(font, style, codePage).glyphs.layout;
}

QImage renderStrip(const QFont& font, const Style& style, int codePage) {
  return drawStrip(font, style, codePage).image;
}

QImage renderStrip(const QFont& font, const Style& style, const CodePage& codePage) {
  return drawStrip(font, style, codePage).image;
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
