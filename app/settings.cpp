/*
 * Keeps the code page, the character map, the dialog folders and the recent fonts in one INI file.
 * Each function opens its own QSettings on the path file() gives, and a writer's changes reach the
 * disk when that object is destroyed, so nothing is cached between calls. The code page and the
 * map are separate keys that work as a pair: restoreCodePage tries the map first, so the two
 * remember functions decide which one wins at the next start.
 */
#include "app/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "app/fontdocument.h"
#include "core/errors.h"

namespace settings {

namespace {
const QString kCodePage = QStringLiteral("editor/codePage");
const QString kMap = QStringLiteral("editor/map");
const QString kRecentKey = QStringLiteral("files/recentFonts");

QString folderKey(FileKind kind) {
  switch (kind) {
    case FileKind::Font: return QStringLiteral("folders/fonts");
    case FileKind::Picture: return QStringLiteral("folders/pictures");
    case FileKind::Palette: return QStringLiteral("folders/palettes");
    case FileKind::Text: return QStringLiteral("folders/texts");
  }
  // Reached only by a value outside the enum. With no default case, a compiler can warn when a
  // kind is added without a key.
  return QString();
}
}  // namespace

// Named outright, so that every program of the project, and its tests, find
// the same file whatever their executable is called.
QString file() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/letterkiln/letterkiln.conf");
}

void rememberCodePage(int codePage) {
  QSettings stored(file(), QSettings::IniFormat);
  stored.setValue(kCodePage, codePage);
  // A map left here would win over the new number in restoreCodePage.
  stored.remove(kMap);
}

void rememberMap(const QString& fileName) {
  QSettings stored(file(), QSettings::IniFormat);
  // The code page's key stays, as the fallback for a map that no longer loads.
  stored.setValue(kMap, fileName);
}

void restoreCodePage(FontDocument& document) {
  const QSettings stored(file(), QSettings::IniFormat);
  if (const QString map = stored.value(kMap).toString(); !map.isEmpty()) {
    try {
      document.setCodePage(lk::CodePage::loadMap(map.toStdString()));
      return;
    } catch (const lk::Error&) {
      // The code page it stood in place of, then.
    }
  }
  // Stays false when the key is absent or holds no number; the document then keeps the code page
  // it has.
  bool number = false;
  const int codePage = stored.value(kCodePage).toInt(&number);
  if (number) document.setCodePage(codePage);
}

QString folder(FileKind kind) {
  const QSettings stored(file(), QSettings::IniFormat);
  const QString folder = stored.value(folderKey(kind)).toString();
  // A folder removed since would leave the dialog wherever Qt puts it.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolder(FileKind kind, const QString& fileName) {
  QSettings stored(file(), QSettings::IniFormat);
  stored.setValue(folderKey(kind), QFileInfo(fileName).absolutePath());
}

QStringList recentFonts() {
  const QSettings stored(file(), QSettings::IniFormat);
  return stored.value(kRecentKey).toStringList().mid(0, kRecentFonts);
}

void rememberRecentFont(const QString& fileName) {
  const QString name = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
  QStringList fonts = recentFonts();
  // Opening a listed font again moves it to the front instead of listing it twice. The match is on
  // the exact text, hence the absolute, cleaned name above.
  fonts.removeAll(name);
  fonts.prepend(name);
  QSettings stored(file(), QSettings::IniFormat);
  stored.setValue(kRecentKey, fonts.mid(0, kRecentFonts));
}

}  // namespace settings
