// Writes the application icon as PNG files, letterkiln-SIZE.png in the given
// folder for each size asked for, the fuchsia background transparent. A size
// is drawn from the 32 x 32 art where it is a multiple of 32, else from the
// 16 x 16 art, each pixel a square block, so that the pixel art stays sharp.
// With --preview, every picture of the program as well, eight times enlarged.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/pictures.h"

namespace {

// The icon at a multiple of 16 pixels, or a null image for any other size.
QImage iconAt(int size) {
  if (size <= 0 || size % 16 != 0) return {};
  const QImage art = size % 32 == 0 ? pictures::appIcon32() : pictures::appIcon16();
  return pictures::withoutBackground(art).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons FOLDER SIZE... [--preview]\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) return 1;
  auto save = [&dir](const QImage& image, const QString& name) {
    if (image.save(dir.filePath(name), "PNG")) return true;
    std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(dir.filePath(name)));
    return false;
  };
  bool ok = true, preview = false;
  for (int i = 2; i < argc && ok; ++i) {
    if (std::strcmp(argv[i], "--preview") == 0) {
      preview = true;
      continue;
    }
    const QImage icon = iconAt(std::atoi(argv[i]));
    if (icon.isNull()) {
      std::fprintf(stderr, "make_icons: %s is no multiple of 16\n", argv[i]);
      return 2;
    }
    ok = save(icon, QStringLiteral("letterkiln-%1.png").arg(icon.width()));
  }
  if (ok && preview) {
    const struct {
      const char* name;
      QImage image;
    } all[] = {{"open", pictures::openGlyph()},
               {"save", pictures::saveGlyph()},
               {"import", pictures::importGlyph()},
               {"export", pictures::exportGlyph()},
               {"fontmaker", pictures::fontmakerGlyph()},
               {"about", pictures::aboutGlyph()},
               {"aboutpicture", pictures::aboutPicture()},
               {"icon16", pictures::appIcon16()},
               {"icon32", pictures::appIcon32()}};
    for (const auto& p : all)
      ok = save(p.image.scaled(p.image.size() * 8), QStringLiteral("preview-%1.png").arg(QLatin1String(p.name))) && ok;
  }
  return ok ? 0 : 1;
}
