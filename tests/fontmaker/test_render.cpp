// The maker strip on real installed fonts (Wine's Tahoma, DejaVu): its layout,
// its separators, and that drawing it at once gives what growing it one
// character at a time gives.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

#include "controls/fonts.h"
#include "core/errors.h"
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

// The strip as its definition builds it: the image re-created one character
// wider at each step with the old pixels kept and the new columns white, the
// separator painted as the new last column, then the glyph drawn opaquely with
// its cell at X and its baseline at the ascent, so that its ink ends where the
// image ends.
QImage grownStrip(const QFont& font, int H, int ascent) {
  const QFontMetrics fm(font);
  QImage strip;
  int width = 0;
  for (int k = lk::maker::kFirstCode; k <= lk::maker::kLastCode; ++k) {
    const QString s = lk::maker::characterOf(k);
    const int X = width;
    const int w = fm.horizontalAdvance(s);
    QImage wider(X + w + 1, H, QImage::Format_RGB32);
    wider.fill(Qt::white);
    QPainter p(&wider);
    if (!strip.isNull()) p.drawImage(0, 0, strip);
    p.fillRect(X + w, 0, 1, H, QColor(kFuchsia));
    p.setFont(font);
    p.setPen(Qt::black);
    p.setClipRect(X, 0, w + 1, H);  // the cell's left edge keeps the previous separator
    p.drawText(X, ascent, s);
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
    const QFontMetrics fm(q);
    const QImage strip = lk::maker::renderStrip(q);
    saveArtifact(strip.copy(0, 0, std::min(strip.width(), 600), strip.height()),
                 QStringLiteral("strip-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));

    const int H = height;
    QCOMPARE(strip.height(), H);
    QCOMPARE(lk::maker::measureStrip(q).ascent, ascent);
    int width = 223;
    std::vector<int> separators;
    for (int k = 33, x = 0; k <= 255; ++k) {
      const int w = fm.horizontalAdvance(lk::maker::characterOf(k));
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
      if (!full)
        QVERIFY2(fm.boundingRect(s).right() + 1 >= fm.horizontalAdvance(s),
                 qPrintable(QStringLiteral("separator after %1 painted over").arg(s)));
      const int cellStart = i == 0 ? 0 : separators[i - 1] + 1;
      for (int x = cellStart; x < sx; ++x)
        for (int y = 0; y < H; ++y) QVERIFY(strip.pixel(x, y) != kFuchsia);
    }
    QVERIFY(whole > 150);

    QCOMPARE(strip, grownStrip(q, H, ascent));
  }

  // Each accented capital drawn alone by Qt with room all round keeps its ink
  // in its cell, and the strip's cell holds that drawing. Qt's own ascent of
  // Tahoma, 9 of 11 rows, cut the accents off.
  void accentedCapitalsKeepTheirInk_data() {
    QTest::addColumn<MakerFont>("font");
    QTest::newRow("Tahoma 11 px") << makerFont("Tahoma", 0);
    QTest::newRow("Tahoma 11 px bold") << makerFont("Tahoma", 0, true);
  }
  void accentedCapitalsKeepTheirInk() {
    QFETCH(MakerFont, font);
    const QFont q = lk::maker::toQFont(font);
    const lk::maker::StripLayout layout = lk::maker::measureStrip(q);
    const QImage strip = lk::maker::renderStrip(q);
    const int H = layout.height;
    int capitals = 0;
    for (int k = 33; k <= 255; ++k) {
      const QString s = lk::maker::characterOf(k);
      if (!s[0].isUpper() || s[0].decomposition().isEmpty()) continue;
      ++capitals;
      const int i = k - 33, w = layout.advance[i];
      QImage canvas(w + 2 * H, 3 * H, QImage::Format_RGB32);
      canvas.fill(Qt::white);
      QPainter p(&canvas);
      p.setFont(q);
      p.setPen(Qt::black);
      p.drawText(H, H + layout.ascent, s);
      p.end();
      const QRect cell(H, H, w, H);
      // Above and below the cell at most a fringe of antialiasing (an eighth
      // of full ink): Tahoma's circumflex reaches a faint row higher.
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          if (!cell.contains(x, y) && qGray(canvas.pixel(x, y)) < 255 - 32)
            QFAIL(qPrintable(QStringLiteral("%1 loses ink at row %2").arg(s).arg(y - H)));
      QCOMPARE(strip.copy(layout.x[i], 0, w, H), canvas.copy(cell));
    }
    QVERIFY(capitals > 30);
  }

  void zeroAdvance() {
    // Qt lays out a soft hyphen on its own as invisible, with no advance: its
    // cell is empty and its separator follows the one before directly.
    const QFont q = lk::maker::toQFont(makerFont("Tahoma", 0));
    const lk::maker::StripLayout layout = lk::maker::measureStrip(q);
    const int i = 0xAD - 33;
    QCOMPARE(layout.advance[i], 0);
    QVERIFY(layout.advance[i - 1] > 0);
    const QImage strip = lk::maker::renderStrip(q);
    const int before = layout.x[i] - 1;  // the separator after 0xAC
    QCOMPARE(layout.x[i] + layout.advance[i], before + 1);
    for (int y = 0; y < strip.height(); ++y) {
      QCOMPARE(strip.pixel(before, y), kFuchsia);
      QCOMPARE(strip.pixel(before + 1, y), kFuchsia);
    }
    saveArtifact(strip.copy(before - 20, 0, 40, strip.height()).scaled(320, strip.height() * 8),
                 QStringLiteral("zero-advance-0xAD.png"));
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
#include "test_render.moc"
