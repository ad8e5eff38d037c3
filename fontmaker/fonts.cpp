#include "fontmaker/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>

namespace fonts {

namespace {
QFont face(const QString& family, int pixels, bool bold, Fallback fallback = Fallback::SansSerif) {
  QFont f(family);
  if (fallback == Fallback::SansSerif) f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// A big-endian 16-bit number of a font table.
int uint16At(const QByteArray& table, int offset) {
  return quint8(table.at(offset)) << 8 | quint8(table.at(offset + 1));
}
}  // namespace

bool useTahoma() {
  static const bool available = [] {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive)) return true;
    bool added = false;
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      if (QFile::exists(QString::fromLatin1(path)))
        added = QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0 || added;
    return added;
  }();
  return available;
}

QFont tahoma(int pixels, bool bold, Fallback fallback) {
  useTahoma();
  return face(QStringLiteral("Tahoma"), pixels, bold, fallback);
}

QFont arial(int pixels, bool bold) { return face(QStringLiteral("Arial"), pixels, bold); }

CellMetrics cellMetrics(const QFont& font, const QPaintDevice* device) {
  // The raw font is the face actually drawn, at the size it is drawn.
  const QRawFont raw = QRawFont::fromFont(device ? QFont(font, device) : font);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  // usWinAscent and usWinDescent sit at 74 and 76 in every version of the
  // OS/2 table, unitsPerEm at 18 in head.
  if (os2.size() >= 78 && head.size() >= 20) {
    const int unitsPerEm = uint16At(head, 18);
    const int winAscent = uint16At(os2, 74), winDescent = uint16At(os2, 76);
    if (unitsPerEm > 0 && winAscent + winDescent > 0)
      return {qRound(winAscent * raw.pixelSize() / unitsPerEm), qRound(winDescent * raw.pixelSize() / unitsPerEm)};
  }
  const QFontMetrics metrics(font, device);
  return {metrics.ascent(), metrics.descent()};
}

}  // namespace fonts
