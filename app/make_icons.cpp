// Writes the application icon as PNG files: letterkiln-16.png and
// letterkiln-32.png in the given folder, the fuchsia background transparent.
// With --preview, every picture of the program as well, eight times enlarged.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "app/pictures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_icons FOLDER [--preview]\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) return 1;
  auto save = [&dir](const QImage& image, const QString& name) {
    if (image.save(dir.filePath(name), "PNG")) return true;
    std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(dir.filePath(name)));
    return false;
  };
  bool ok = save(pictures::withoutBackground(pictures::appIcon16()), QStringLiteral("letterkiln-16.png")) &&
            save(pictures::withoutBackground(pictures::appIcon32()), QStringLiteral("letterkiln-32.png"));
  if (ok && argc > 2 && QString::fromLatin1(argv[2]) == QLatin1String("--preview")) {
    const struct {
      const char* name;
      QImage image;
    } all[] = {{"open", pictures::openGlyph()},           {"save", pictures::saveGlyph()},
               {"import", pictures::importGlyph()},       {"export", pictures::exportGlyph()},
               {"fontmaker", pictures::fontmakerGlyph()}, {"about", pictures::aboutGlyph()},
               {"aboutpicture", pictures::aboutPicture()}, {"icon16", pictures::appIcon16()},
               {"icon32", pictures::appIcon32()}};
    for (const auto& p : all)
      ok = save(p.image.scaled(p.image.size() * 8), QStringLiteral("preview-%1.png").arg(QLatin1String(p.name))) && ok;
  }
  return ok ? 0 : 1;
}
