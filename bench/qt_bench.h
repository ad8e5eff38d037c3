// What the benchmarks of the windows share: the largest font the format allows
// as a file, and a main that runs them on the offscreen platform.
#pragma once

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "controls/vcl.h"
#include "core/fon.h"

namespace bench {

// Every glyph 255 x 255, with a pattern in every pixel; written once per folder.
inline QString maximalFont(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("max.fon"));
  if (QFile::exists(path)) return path;
  lk::FonWriter out(lk::FontHeader{255, 255}, std::size_t(255) * 255 * 255);
  for (int k = 0; k < 255; ++k) {
    std::uint8_t* pixels = out.addGlyph(255);
    for (int i = 0; i < 255 * 255; ++i) pixels[i] = std::uint8_t((i * 7 + k) & 0xFF);
  }
  lk::Palette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
  const std::vector<std::uint8_t> bytes = std::move(out).finish(palette);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  return path;
}

inline int runOffscreen(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the windows keep between runs (settings, recovery copies) goes to a
  // folder of the run's own, never the user's.
  const QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
  vcl::Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
