/*
 * Builds fonts sized in pixels from a family name; a request for Tahoma first makes sure that face
 * has been looked up and, if needed, registered.
 */
#include "controls/fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace fonts {

namespace {
QFont face(const QString& family, int pixels, bool bold) {
  QFont f(family);
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}
}  // namespace

bool useTahoma() {
  // Worked out on the first call and kept, so the application object must exist by then.
  static const bool available = [] {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive)) return true;
    bool added = false;
    // One file that loads is enough for true: a failed second file keeps the first one's success.
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      if (QFile::exists(QString::fromLatin1(path)))
        added = QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0 || added;
    return added;
  }();
  return available;
}

QFont tahoma(int pixels, bool bold) {
  useTahoma();
  return face(QStringLiteral("Tahoma"), pixels, bold);
}

QFont arial(int pixels, bool bold) { return face(QStringLiteral("Arial"), pixels, bold); }

}  // namespace fonts
