// The maker strip on real installed fonts (Wine's Tahoma, DejaVu): its layout,
// its separators, and that drawing it at once gives what growing it one
// character at a time gives.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <climits>

#include "core/codepage.h"
#include "core/errors.h"
#include "fontmaker/fonts.h"
#include "fontmaker/render.h"
#include "tests/support/qt_support.h"

using lk::maker::MakerFont;
Q_DECLARE_METATYPE(MakerFont)

namespace {

const QRgb kFuchsia = qRgb(255, 0, 255);

MakerFont makerFont(const QString& face, int points, bool bold = false, bool underline = false) {
  MakerFont f;
  f.face = face;
  if (points != 0) f.setSize(points);  // 0: keep the window's 11 pixels
  f.bold = bold;
  f.underline = underline;
  return f;
}

// A bitmap face of our own in BDF, which FreeType reads: it has no OS/2
// table, 8 rows above the baseline and 2 below at 10 pixels, and glyphs for
// "A", the hyphen, the soft hyphen (drawn apart from the hyphen) and a box
// that stands for every character it lacks.
const QString kBitmapFace = QStringLiteral("Letterkiln Test Bitmap");
struct BitmapGlyph {
  int code;
  std::vector<const char*> rows;  // top to bottom, standing on the baseline
};
const std::vector<BitmapGlyph> kBitmapGlyphs = {
    {0x41, {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {0x2D, {"....", "....", "....", "....", "####", "....", "....", "...."}},
    {0xAD, {"....", "....", "....", "....", "#..#", ".##.", "....", "...."}},
    {0xFFFD, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
};

QByteArray bitmapFaceBdf() {
  QByteArray bdf =
      "STARTFONT 2.1\nFONT -letterkiln-test-medium-r-normal--10-100-75-75-p-60-iso10646-1\n"
      "SIZE 10 75 75\nFONTBOUNDINGBOX 5 10 0 -2\nSTARTPROPERTIES 7\n"
      "FAMILY_NAME \"Letterkiln Test Bitmap\"\nFONT_ASCENT 8\nFONT_DESCENT 2\nPIXEL_SIZE 10\n"
      "DEFAULT_CHAR 65533\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
  bdf += "CHARS " + QByteArray::number(qsizetype(kBitmapGlyphs.size())) + "\n";
  for (const BitmapGlyph& g : kBitmapGlyphs) {
    const int width = int(qstrlen(g.rows[0]));
    bdf += "STARTCHAR U" + QByteArray::number(g.code, 16) + "\nENCODING " + QByteArray::number(g.code) +
           "\nSWIDTH 600 0\nDWIDTH " + QByteArray::number(width + 1) + " 0\nBBX " + QByteArray::number(width) +
           " 8 0 0\nBITMAP\n";
    for (const char* row : g.rows) {
      int bits = 0;
      for (int x = 0; x < width; ++x) bits |= (row[x] == '#') << (7 - x);
      bdf += QByteArray::number(bits, 16).rightJustified(2, '0') + "\n";
    }
    bdf += "ENDCHAR\n";
  }
  return bdf + "ENDFONT\n";
}

MakerFont bitmapFont() {
  MakerFont f;
  f.face = kBitmapFace;
  f.height = 10;  // its one size
  return f;
}

// A character's advance as Qt's text layout gives it, wherever that is the
// advance of the character's own glyph. The layout gives the soft hyphen none,
// as an invisible formatting character: its glyph is the hyphen's twin in each
// face here. A character the face lacks has the advance of the face's missing
// glyph, where the layout would take another face's glyph.
int expectedAdvance(const QFont& font, int code) {
  const QFontMetrics fm(font);
  const QRawFont face = QRawFont::fromFont(font);
  const QString s = lk::maker::characterOf(code);
  if (code == 0xAD) return fm.horizontalAdvance(QStringLiteral("-"));
  if (!face.supportsCharacter(s[0])) return qRound(face.advancesForGlyphIndexes({0}).value(0).x());
  return fm.horizontalAdvance(s);
}

// The rows of a cell (H rows, baseline at ascent) that Qt underlines text in:
// where an underlined "x" differs from a plain one.
std::vector<int> qtUnderlineRows(QFont font, int H, int ascent) {
  QImage drawn[2];
  for (bool underline : {false, true}) {
    font.setUnderline(underline);
    drawn[underline] = QImage(32, H, QImage::Format_RGB32);
    drawn[underline].fill(Qt::white);
    QPainter p(&drawn[underline]);
    p.setFont(font);
    p.drawText(0, ascent, QStringLiteral("x"));
  }
  std::vector<int> rows;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < 32; ++x)
      if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

// The strip as its definition builds it: the image re-created one character
// wider at each step with the old pixels kept and the new columns white, the
// separator painted as the new last column, then the character's own glyph
// drawn opaquely with its cell at X and its baseline at the ascent, so that its
// ink ends where the image ends, and the underline across the cell.
QImage grownStrip(const QFont& font, int H, int ascent) {
  const QRawFont face = QRawFont::fromFont(font);
  const std::vector<int> underline = font.underline() ? qtUnderlineRows(font, H, ascent) : std::vector<int>();
  QImage strip;
  int width = 0;
  for (int k = lk::maker::kFirstCode; k <= lk::maker::kLastCode; ++k) {
    const int X = width;
    const int w = expectedAdvance(font, k);
    QImage wider(X + w + 1, H, QImage::Format_RGB32);
    wider.fill(Qt::white);
    QPainter p(&wider);
    if (!strip.isNull()) p.drawImage(0, 0, strip);
    p.fillRect(X + w, 0, 1, H, QColor(kFuchsia));
    p.setPen(Qt::black);
    p.setClipRect(X, 0, w + 1, H);  // the cell's left edge keeps the previous separator
    QGlyphRun glyph;
    glyph.setRawFont(face);
    glyph.setGlyphIndexes(face.glyphIndexesForString(lk::maker::characterOf(k)));
    glyph.setPositions({QPointF(0, 0)});
    p.drawGlyphRun(QPointF(X, ascent), glyph);
    for (int y : underline) p.fillRect(X, y, w, 1, Qt::black);
    p.setClipping(false);
    p.fillRect(X + w, 0, 1, 1, QColor(kFuchsia));  // the top row stays the scan's
    p.end();
    strip = wider;
    width = X + w + 1;
  }
  return strip;
}

using lk::testing::saveArtifact;

}  // namespace

class RenderTest : public QObject {
  Q_OBJECT
  QTemporaryDir fontDir;

 private slots:
  void initTestCase() {
    QVERIFY2(fonts::useTahoma(), "Wine's Tahoma (fonts-wine) is needed");
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    QFile bdf(fontDir.filePath(QStringLiteral("bitmap.bdf")));
    QVERIFY(bdf.open(QIODevice::WriteOnly) && bdf.write(bitmapFaceBdf()) > 0);
    bdf.close();
    const int id = QFontDatabase::addApplicationFont(bdf.fileName());
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{kBitmapFace});
  }

  void codePage1250_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("unicode");
    QTest::newRow("first") << 33 << 0x21u;
    QTest::newRow("euro") << 0x80 << 0x20ACu;
    QTest::newRow("S caron") << 0x8A << 0x160u;
    QTest::newRow("Z caron") << 0x8E << 0x17Du;
    QTest::newRow("A ogonek") << 0xA5 << 0x104u;
    QTest::newRow("soft hyphen") << 0xAD << 0xADu;
    QTest::newRow("l stroke") << 0xB3 << 0x142u;
    QTest::newRow("r caron") << 0xF8 << 0x159u;
    QTest::newRow("dot above") << 0xFF << 0x2D9u;
    // The bytes the code page leaves undefined stand for the C1 controls.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
      QTest::newRow(qPrintable(QStringLiteral("undefined %1").arg(b, 0, 16))) << b << uint(b);
  }
  void codePage1250() {
    QFETCH(int, code);
    QFETCH(uint, unicode);
    const QString s = lk::maker::characterOf(code);
    QCOMPARE(s.size(), 1);
    QCOMPARE(uint(s[0].unicode()), unicode);
    QCOMPARE(lk::maker::characterOf(code, 1250), s);
  }

  // Every code of every code page is the character Qt's own decoder (ICU's
  // tables) reads, as the maker read code page 1250 before it had a choice:
  // so the 1250 strip is drawn from the same characters as before. The one
  // difference: ICU reads 1253's undefined 0xAA as U+00AA, the maker as the
  // replacement character, as ICU reads 1253's other gaps above 0x9F.
  void everyCodePageAsQtDecodesIt_data() {
    QTest::addColumn<int>("codePage");
    for (const lk::CodePageName& c : lk::codePages()) QTest::newRow(c.name) << c.number;
  }
  void everyCodePageAsQtDecodesIt() {
    QFETCH(int, codePage);
    QStringDecoder decoder(QByteArray("windows-") + QByteArray::number(codePage));
    QVERIFY(decoder.isValid());
    for (int code = 33; code <= 255; ++code) {
      const QString want =
          codePage == 1253 && code == 0xAA ? QString(QChar(0xFFFD)) : decoder.decode(QByteArray(1, char(code)));
      QCOMPARE(lk::maker::characterOf(code, codePage), want);
    }
    QCOMPARE(lk::maker::characterOf(0xC0, 1251), QString(QChar(0x410)));   // Cyrillic capital A
    QCOMPARE(lk::maker::characterOf(0xA1, 1257), QString(QChar(0xFFFD)));  // undefined above 0x9F
  }

  void sizeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("value");
    QTest::newRow("12") << "12" << true << 12;
    QTest::newRow("-12") << "-12" << true << -12;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("-0") << "-0" << true << 0;
    QTest::newRow("leading zeros") << "0072" << true << 72;
    QTest::newRow("max") << "2147483647" << true << INT_MAX;
    QTest::newRow("min") << "-2147483648" << true << INT_MIN;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
    QTest::newRow("minus after digit") << "5-" << false << 0;
    QTest::newRow("minus inside") << "1-2" << false << 0;
    QTest::newRow("two minus") << "--5" << false << 0;
    QTest::newRow("above max") << "2147483648" << false << 0;
    QTest::newRow("below min") << "-2147483649" << false << 0;
    QTest::newRow("far beyond") << "99999999999999999999999" << false << 0;
    QTest::newRow("plus") << "+5" << false << 0;
    QTest::newRow("space") << " 5" << false << 0;
    QTest::newRow("hex") << "$10" << false << 0;
    QTest::newRow("arabic digit") << QString(QChar(0x0665)) << false << 0;
  }
  void sizeText() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(int, value);
    const std::optional<int> size = lk::maker::parseSize(text);
    QCOMPARE(size.has_value(), isNumber);
    if (isNumber) QCOMPARE(*size, value);
  }

  void pointsToPixels_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("12") << 12 << 16;
    QTest::newRow("8 (10.67)") << 8 << 11;
    QTest::newRow("1 (1.33)") << 1 << 1;
    QTest::newRow("2 (2.67)") << 2 << 3;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-12") << -12 << -16;
    QTest::newRow("-2 (-2.67)") << -2 << -3;
    QTest::newRow("max clamps") << INT_MAX << INT_MAX;
    QTest::newRow("min clamps") << INT_MIN << INT_MIN;
  }
  void pointsToPixels() {
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(lk::maker::pixelsForPoints(points), pixels);
  }

  // H and the baseline are the face's Windows metrics, usWinAscent and
  // usWinDescent of 2048 units each scaled and rounded: Tahoma (regular and
  // bold) 2049 and 423, DejaVu Sans and Serif 1901 and 483, DejaVu Serif Bold
  // 1923 and 483. The bitmap face, with no such table, has its own 8 and 2.
  void strip_data() {
    QTest::addColumn<MakerFont>("font");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ascent");
    QTest::newRow("Tahoma 11 px (the window's start)") << makerFont("Tahoma", 0) << 13 << 11;
    QTest::newRow("Tahoma 12 bold") << makerFont("Tahoma", 12, true) << 19 << 16;
    QTest::newRow("DejaVu Sans 12 underline") << makerFont("DejaVu Sans", 12, false, true) << 19 << 15;
    QTest::newRow("DejaVu Serif 8") << makerFont("DejaVu Serif", 8) << 13 << 10;
    QTest::newRow("DejaVu Serif 36 bold") << makerFont("DejaVu Serif", 36, true) << 56 << 45;
    QTest::newRow("DejaVu Sans 72") << makerFont("DejaVu Sans", 72) << 112 << 89;
    QTest::newRow("bitmap face") << bitmapFont() << 10 << 8;
  }
  void strip() {
    QFETCH(MakerFont, font);
    QFETCH(int, height);
    QFETCH(int, ascent);
    const QFont q = lk::maker::toQFont(font);
    const QRawFont face = QRawFont::fromFont(q);
    const QImage strip = lk::maker::renderStrip(q);
    saveArtifact(strip.copy(0, 0, std::min(strip.width(), 600), strip.height()),
                 QStringLiteral("strip-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));

    const int H = height;
    QCOMPARE(strip.height(), H);
    QCOMPARE(lk::maker::measureStrip(q).ascent, ascent);
    int width = 223;
    std::vector<int> separators;
    for (int k = 33, x = 0; k <= 255; ++k) {
      const int w = expectedAdvance(q, k);
      separators.push_back(x + w);
      x += w + 1;
      width += w;
    }
    QCOMPARE(strip.width(), width);
    QCOMPARE(strip.pixel(width - 1, 0), kFuchsia);

    // The top row, which the converter's scan reads, holds fuchsia exactly at
    // the 223 separators.
    std::vector<int> topRow;
    for (int x = 0; x < strip.width(); ++x)
      if (strip.pixel(x, 0) == kFuchsia) topRow.push_back(x);
    QCOMPARE(topRow, separators);

    // A separator is whole unless the ink of its own character reaches it;
    // no cell holds the separator colour.
    int whole = 0;
    for (int i = 0; i < 223; ++i) {
      const int sx = separators[i];
      const QString s = lk::maker::characterOf(33 + i);
      bool full = true;
      for (int y = 0; y < H; ++y) full = full && strip.pixel(sx, y) == kFuchsia;
      whole += full;
      const int cellStart = i == 0 ? 0 : separators[i - 1] + 1;
      if (!full)
        QVERIFY2(face.boundingRect(face.glyphIndexesForString(s).value(0)).right() + 1 >= sx - cellStart,
                 qPrintable(QStringLiteral("separator after %1 painted over").arg(s)));
      for (int x = cellStart; x < sx; ++x)
        for (int y = 0; y < H; ++y) QVERIFY(strip.pixel(x, y) != kFuchsia);
    }
    QVERIFY(whole > 150);

    QCOMPARE(strip, grownStrip(q, H, ascent));
  }

  // Each character the face has, but the soft hyphen, drawn alone by Qt's own
  // text drawing with room all round: the strip's cell holds that drawing.
  // Where the face's Windows metrics cover its accents (Tahoma's do; DejaVu's
  // sit below them, so its tall capitals lose their top row, as on the
  // original platform), the accented capitals keep their ink in the cell: Qt's
  // own ascent of Tahoma, 9 of 11 rows, cut the accents off.
  // In another code page the cells hold that code page's characters.
  void cellsHoldQtsDrawing_data() {
    QTest::addColumn<MakerFont>("font");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("wholeAccents");  // the accented capitals checked at least; 0: none
    QTest::newRow("Tahoma 11 px") << makerFont("Tahoma", 0) << 1250 << 31;
    QTest::newRow("Tahoma 11 px bold") << makerFont("Tahoma", 0, true) << 1250 << 31;
    QTest::newRow("DejaVu Sans 12") << makerFont("DejaVu Sans", 12) << 1250 << 0;
    QTest::newRow("DejaVu Sans 12 Cyrillic") << makerFont("DejaVu Sans", 12) << 1251 << 0;
    QTest::newRow("Tahoma 11 px Baltic") << makerFont("Tahoma", 0) << 1257 << 20;
  }
  void cellsHoldQtsDrawing() {
    QFETCH(MakerFont, font);
    QFETCH(int, codePage);
    QFETCH(int, wholeAccents);
    const QFont q = lk::maker::toQFont(font);
    const QRawFont face = QRawFont::fromFont(q);
    const lk::maker::StripLayout layout = lk::maker::measureStrip(q, {}, codePage);
    const QImage strip = lk::maker::renderStrip(q, {}, codePage);
    saveArtifact(strip.copy(std::max(0, strip.width() - 700), 0, std::min(strip.width(), 700), strip.height()),
                 QStringLiteral("cells-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    const int H = layout.height;
    int capitals = 0, cyrillic = 0;
    for (int k = 33; k <= 255; ++k) {
      const QString s = lk::maker::characterOf(k, codePage);
      cyrillic += s[0].script() == QChar::Script_Cyrillic;
      if (k == 0xAD || !face.supportsCharacter(s[0])) continue;
      const int i = k - 33, w = layout.advance[i];
      QImage canvas(w + 2 * H, 3 * H, QImage::Format_RGB32);
      canvas.fill(Qt::white);
      QPainter p(&canvas);
      p.setFont(q);
      p.setPen(Qt::black);
      p.drawText(H, H + layout.ascent, s);
      p.end();
      const QRect cell(H, H, w, H);
      QVERIFY2(strip.copy(layout.x[i], 0, w, H) == canvas.copy(cell), qPrintable(s));
      if (!wholeAccents || !s[0].isUpper() || s[0].decomposition().isEmpty()) continue;
      ++capitals;
      // Above and below the cell at most a fringe of antialiasing (an eighth
      // of full ink): Tahoma's circumflex reaches a faint row higher.
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          if (!cell.contains(x, y) && qGray(canvas.pixel(x, y)) < 255 - 32)
            QFAIL(qPrintable(QStringLiteral("%1 loses ink at row %2").arg(s).arg(y - H)));
    }
    QVERIFY2(capitals >= wholeAccents, qPrintable(QString::number(capitals)));
    QVERIFY(codePage != 1251 || cyrillic > 60);
  }

  // Qt's text layout gives the soft hyphen no advance, as an invisible
  // formatting character: its cell was empty and every font made from the
  // strip had a width of 0 there. The strip draws the glyph, in these faces a
  // hyphen as wide as the hyphen and in the same rows.
  void softHyphenHasItsGlyph_data() {
    QTest::addColumn<MakerFont>("font");
    QTest::addColumn<int>("advance");
    QTest::newRow("Tahoma 11 px") << makerFont("Tahoma", 0) << 4;
    QTest::newRow("Tahoma 11 px bold") << makerFont("Tahoma", 0, true) << 5;
    QTest::newRow("DejaVu Sans 12 underline") << makerFont("DejaVu Sans", 12, false, true) << 6;
  }
  void softHyphenHasItsGlyph() {
    QFETCH(MakerFont, font);
    QFETCH(int, advance);
    const QFont q = lk::maker::toQFont(font);
    const lk::maker::StripLayout layout = lk::maker::measureStrip(q);
    const QImage strip = lk::maker::renderStrip(q);
    const int shy = 0xAD - 33, hyphen = 0x2D - 33;
    QCOMPARE(layout.advance[shy], advance);
    QCOMPARE(layout.advance[hyphen], advance);
    const auto inkRows = [&](int i) {
      std::vector<int> rows;
      for (int y = 0; y < strip.height(); ++y)
        for (int x = layout.x[i]; x < layout.x[i] + advance; ++x)
          if (strip.pixel(x, y) != qRgb(255, 255, 255)) {
            rows.push_back(y);
            break;
          }
      return rows;
    };
    QVERIFY(!inkRows(shy).empty());
    QCOMPARE(inkRows(shy), inkRows(hyphen));
    saveArtifact(strip.copy(layout.x[shy] - 20, 0, 40, strip.height()).scaled(320, strip.height() * 8),
                 QStringLiteral("soft-hyphen-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
  }

  // The bitmap face draws exactly its bitmaps, standing on the baseline: its
  // own soft hyphen rather than its hyphen, and its box for each character it
  // lacks, where Qt's text drawing would take another face's glyph.
  void bitmapFaceDrawsItsOwnGlyphs() {
    const QFont q = lk::maker::toQFont(bitmapFont());
    const lk::maker::StripLayout layout = lk::maker::measureStrip(q);
    const QImage strip = lk::maker::renderStrip(q);
    const auto glyph = [](int code) {
      return *std::find_if(kBitmapGlyphs.begin(), kBitmapGlyphs.end(),
                           [code](const BitmapGlyph& g) { return g.code == code; });
    };
    for (auto [code, drawn] : std::initializer_list<std::pair<int, int>>{
             {'A', 'A'}, {'-', '-'}, {0xAD, 0xAD}, {'Z', 0xFFFD}, {0xE9, 0xFFFD}}) {
      const BitmapGlyph& g = glyph(drawn);
      const int i = code - 33, w = int(qstrlen(g.rows[0])) + 1;
      QCOMPARE(layout.advance[i], w);
      QImage want(w, layout.height, QImage::Format_RGB32);
      want.fill(Qt::white);
      for (int r = 0; r < 8; ++r)
        for (int x = 0; x + 1 < w; ++x)
          if (g.rows[r][x] == '#') want.setPixel(x, layout.ascent - 8 + r, qRgb(0, 0, 0));
      QCOMPARE(strip.copy(layout.x[i], 0, w, layout.height), want);
    }
  }

  // The underline runs across each whole cell, in the rows Qt underlines text
  // in, and changes nothing else: Qt's own underline of a lone glyph stopped
  // a pixel short wherever the advance was rounded up.
  void underline_data() {
    QTest::addColumn<MakerFont>("font");
    QTest::newRow("Tahoma 11 px") << makerFont("Tahoma", 0, false, true);
    QTest::newRow("Tahoma 20 bold") << makerFont("Tahoma", 20, true, true);
    QTest::newRow("DejaVu Sans 12") << makerFont("DejaVu Sans", 12, false, true);
  }
  void underline() {
    QFETCH(MakerFont, font);
    MakerFont plainFont = font;
    plainFont.underline = false;
    const QFont q = lk::maker::toQFont(font);
    const lk::maker::StripLayout layout = lk::maker::measureStrip(q);
    const QImage underlined = lk::maker::renderStrip(q);
    const QImage plain = lk::maker::renderStrip(lk::maker::toQFont(plainFont));
    const std::vector<int> rows = qtUnderlineRows(q, layout.height, layout.ascent);
    QVERIFY(!rows.empty());
    QCOMPARE(underlined.size(), plain.size());
    for (int i = 0; i < 223; ++i) {
      const int x0 = layout.x[i], w = layout.advance[i];
      for (int y = 0; y < layout.height; ++y) {
        const bool line = std::find(rows.begin(), rows.end(), y) != rows.end();
        for (int x = x0; x <= x0 + w; ++x)
          if (underlined.pixel(x, y) != (line && x < x0 + w ? qRgb(0, 0, 0) : plain.pixel(x, y)))
            QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3)").arg(lk::maker::characterOf(33 + i)).arg(x - x0).arg(y)));
      }
    }
  }

  void tooLarge() {
    // 2000 points would be some 900 million pixels: refused before drawing,
    // as an image that cannot be made.
    try {
      lk::maker::renderStrip(lk::maker::toQFont(makerFont("DejaVu Sans", 2000)));
      QFAIL("no error");
    } catch (const lk::Error& e) {
      QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Out of system resources"));
    }
  }
};

QTEST_MAIN(RenderTest)
#include "render_test.moc"
