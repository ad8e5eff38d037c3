#include "app/settings.h"

#include <QSettings>
#include <QStandardPaths>

#include "app/fontdocument.h"

namespace settings {

namespace {
const QString kCodePage = QStringLiteral("editor/codePage");
}

// Named outright, so that every program of the project, and its tests, find
// the same file whatever their executable is called.
QString file() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/letterkiln/letterkiln.conf");
}

void rememberCodePage(int codePage) {
  QSettings stored(file(), QSettings::IniFormat);
  stored.setValue(kCodePage, codePage);
}

void restoreCodePage(FontDocument& document) {
  const QSettings stored(file(), QSettings::IniFormat);
  bool number = false;
  const int codePage = stored.value(kCodePage).toInt(&number);
  if (number) document.setCodePage(codePage);
}

}  // namespace settings
