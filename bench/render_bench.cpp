// The font maker's rendering: measuring the 223 characters and drawing the strip,
// at the usual 12 points and at a large 72; the reduction of the strip to a
// 256-entry palette against that drawing; and letterkiln-cli make against
// render, each as a whole process. Beside them the pixel fonts of the system:
// reading a console font and a BDF font, drawing their strips, and make
// --bitmap-font against make of an installed font.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "core/files.h"
#include "core/pixelfont.h"
#include "fontmaker/fonts.h"
#include "fontmaker/reduce.h"
#include "fontmaker/render.h"

// The environment handed to posix_spawn in runCli, so the child process inherits what main sets
// up, QT_QPA_PLATFORM included.
extern char** environ;

namespace {

// Goes through MakerFont and toQFont, so the point size becomes a QFont by the font maker's own
// conversion and not by one of the benchmark's.
QFont fontAt(const char* face, int points) {
  lk::maker::MakerFont font;
  font.face = QString::fromLatin1(face);
  font.setSize(points);
  return lk::maker::toQFont(font);
}

// The registered Arg arrives as state.range(0) and is the size in points. The font is built once,
// outside the loop, so the timing covers renderStrip alone.
void renderAt(benchmark::State& state, const char* face, const lk::maker::Style& style = {}) {
  const QFont drawn = fontAt(face, int(state.range(0)));
  for (auto _ : state) {
    QImage strip = lk::maker::renderStrip(drawn, style);
    benchmark::DoNotOptimize(strip.constBits());
  }
  // Drawn once more after the timed loop, whose strips end with each pass, so that the strip's
  // size can be reported beside the time.
  const QImage strip = lk::maker::renderStrip(drawn, style);
  state.counters["width"] = strip.width();
  state.counters["height"] = strip.height();
}

void BM_RenderTahoma(benchmark::State& state) { renderAt(state, "Tahoma"); }
void BM_RenderDejaVuSans(benchmark::State& state) { renderAt(state, "DejaVu Sans"); }

// Crisp, with a 2-pixel outline and a shadow: 41 drawings of each glyph.
lk::maker::Style outlined() {
  lk::maker::Style style;
  style.smooth = false;
  style.outline = lk::maker::Outline{{255, 255, 255}, 2};
  style.shadow = lk::maker::Shadow{{64, 64, 64}, 1, 1};
  return style;
}
void BM_RenderDejaVuSansOutlined(benchmark::State& state) { renderAt(state, "DejaVu Sans", outlined()); }

// The reduction alone, of a strip drawn once, into the 256 entries of the
// start-up palette.
void reduceAt(benchmark::State& state, const char* face, const lk::maker::Style& style = {}) {
  // The drawing is kept out of the loop, together with its layout, which reduceStrip needs besides
  // the image.
  const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(fontAt(face, int(state.range(0))), style);
  const lk::Palette palette = lk::startupPalette();
  for (auto _ : state) {
    lk::Bitmap reduced = lk::maker::reduceStrip(drawn.image, drawn.layout, palette);
    benchmark::DoNotOptimize(reduced.indexRow(0));
  }
  // The distinct colours are counted after the loop: a set insertion for each pixel would swamp
  // the time being measured. The count tells how much work the strip gave the reduction.
  std::set<QRgb> colours;
  for (int y = 0; y < drawn.image.height(); ++y)
    for (int x = 0; x < drawn.image.width(); ++x) colours.insert(drawn.image.pixel(x, y));
  // One factor is made a double first, so the product is not computed in int.
  state.counters["pixels"] = double(drawn.image.width()) * drawn.image.height();
  state.counters["colours"] = double(colours.size());
}
void BM_ReduceTahoma(benchmark::State& state) { reduceAt(state, "Tahoma"); }
void BM_ReduceDejaVuSans(benchmark::State& state) { reduceAt(state, "DejaVu Sans"); }
void BM_ReduceDejaVuSansOutlined(benchmark::State& state) { reduceAt(state, "DejaVu Sans", outlined()); }

// The floor of any reduction: each pixel of the strip read and one byte
// written for it.
void BM_StripPass(benchmark::State& state) {
  const QImage strip = lk::maker::renderStrip(fontAt("Tahoma", int(state.range(0))));
  const int width = strip.width(), height = strip.height();
  std::vector<std::uint8_t> out(std::size_t(width) * height);
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      // Reading a scan line as QRgb holds only for an image of 32 bits a pixel. The row is fetched
      // through constScanLine each time because the image may pad its lines, while out is packed
      // with width bytes a row.
      const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
      std::uint8_t* row = out.data() + std::size_t(y) * width;
      // The cast keeps the low byte of the pixel, which in a QRgb is blue: 0xFF102030 gives 0x30.
      // The value does not matter, only that each pixel costs one read and one write.
      for (int x = 0; x < width; ++x) row[x] = std::uint8_t(in[x]);
    }
    // Without these two calls the compiler could drop the writes, as nothing reads out: the first
    // lets the pointer escape, the second makes the memory behind it count as read.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_ToBitmap(benchmark::State& state) {
  const QImage strip = lk::maker::renderStrip(fontAt("Tahoma", int(state.range(0))));
  for (auto _ : state) {
    lk::Bitmap bitmap = lk::maker::toBitmap(strip);
    benchmark::DoNotOptimize(bitmap.rgbRow(0));
  }
}

// letterkiln-cli as a whole process, start-up of Qt in letterkiln-render and
// the file written included.
void runCli(benchmark::State& state, const std::vector<std::string>& command, const char* out,
            const std::vector<std::string>& font) {
  // The folder lasts for the whole benchmark and the output path stays the same, so from the
  // second pass on the command writes over the file of the pass before. The folder goes when the
  // function returns.
  QTemporaryDir dir;
  std::vector<std::string> args{LK_CLI};
  args.insert(args.end(), command.begin(), command.end());
  args.insert(args.end(), font.begin(), font.end());
  args.push_back(dir.filePath(QString::fromLatin1(out)).toStdString());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must be complete before this loop and
  // unchanged after it: a later push_back could move the strings. The null pointer that follows
  // ends the list, as posix_spawn requires.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Standard output and standard error of the child go to /dev/null, so its messages do not mix
  // with the benchmark's report. The mode 0 has no effect, since no file is created.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    // posix_spawn does not search PATH, so LK_CLI has to be a path to the program. waitpid blocks
    // until the child has ended, which makes one pass the whole life of the process. A status
    // other than 0 means a failing exit code or death by a signal; either stops the benchmark, so
    // a failed run is not reported as a fast one.
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0) {
      state.SkipWithError("letterkiln-cli failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
std::vector<std::string> dejaVu(const benchmark::State& state) {
  return {"--family", "DejaVu Sans", "--size", std::to_string(state.range(0))};
}
void BM_CliRender(benchmark::State& state) { runCli(state, {"render"}, "strip.bmp", dejaVu(state)); }
void BM_CliMake(benchmark::State& state) {
  runCli(state, {"make", "--palette-from", LK_SAMPLE}, "font.fon", dejaVu(state));
}

// The console fonts of Debian's console-setup-linux: Terminus at 16 pixels
// (PSF 1, 256 glyphs) and at 32 (PSF 2, 512 glyphs), gzip-compressed.
const char* const kTerminus16 = "/usr/share/consolefonts/Lat2-Terminus16.psf.gz";
const char* const kTerminus32 = "/usr/share/consolefonts/Uni2-Terminus32x16.psf.gz";
// Picks the file by glyph height: 16 gives the first font, any other argument the second. The
// benchmarks that call it are registered with 16 and 32 only.
const char* terminus(const benchmark::State& state) { return state.range(0) == 16 ? kTerminus16 : kTerminus32; }

void BM_CliMakeBitmapFont(benchmark::State& state) {
  // The font argument of runCli carries --bitmap-font here in place of the --family and --size
  // that dejaVu gives; the rest of the command is that of BM_CliMake.
  runCli(state, {"make", "--palette-from", LK_SAMPLE}, "font.fon", {"--bitmap-font", terminus(state)});
}
void BM_CliMakeBitmapFontOutlined(benchmark::State& state) {
  runCli(state, {"make", "--palette-from", LK_SAMPLE, "--outline", "0,0,0", "--shadow", "90,90,90"}, "font.fon",
         {"--bitmap-font", terminus(state)});
}

void BM_ReadPsf(benchmark::State& state) {
  for (auto _ : state) {
    lk::PixelFont font = lk::readPixelFontFile(terminus(state));
    benchmark::DoNotOptimize(font.glyphs.data());
  }
}

// X11's 10x20 in Unicode (5,000 glyphs) as pcf2bdf writes it.
void BM_ReadBdf(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string pcf = dir.filePath(QStringLiteral("10x20.pcf")).toStdString(), bdf = pcf + ".bdf";
  // The shell unpacks the font and converts it before the timing starts. With && the status is 0
  // only if both steps succeed, so a missing font or a missing pcf2bdf skips the benchmark.
  if (std::system(
          ("zcat /usr/share/fonts/X11/misc/10x20.pcf.gz >" + pcf + " && pcf2bdf -o " + bdf + " " + pcf).c_str()) != 0) {
    state.SkipWithError("pcf2bdf failed");
    return;
  }
  for (auto _ : state) {
    lk::PixelFont font = lk::readPixelFontFile(bdf);
    benchmark::DoNotOptimize(font.glyphs.data());
  }
  state.counters["bytes"] = double(lk::readWholeFile(bdf).size());
}

// The font is read once before the loop, so only drawStrip is timed; BM_ReadPsf times the reading.
void drawPixels(benchmark::State& state, const lk::maker::Style& style) {
  const lk::PixelFont font = lk::readPixelFontFile(terminus(state));
  for (auto _ : state) {
    lk::maker::RenderedStrip strip = lk::maker::drawStrip(font, style);
    benchmark::DoNotOptimize(strip.image.constBits());
  }
}
void BM_DrawPixelFont(benchmark::State& state) { drawPixels(state, {}); }
void BM_DrawPixelFontOutlined(benchmark::State& state) { drawPixels(state, outlined()); }

}  // namespace

BENCHMARK(BM_RenderTahoma)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDejaVuSans)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDejaVuSansOutlined)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceTahoma)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceDejaVuSans)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceDejaVuSansOutlined)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripPass)->Arg(72)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToBitmap)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
// The work happens in a child process, whose CPU time is not counted for this one. UseRealTime
// makes the library choose its iterations by elapsed time; by CPU time the passes would look
// almost free and far too many would run.
BENCHMARK(BM_CliRender)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliMake)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPsf)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPixelFont)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPixelFontOutlined)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliMakeBitmapFont)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliMakeBitmapFontOutlined)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is constructed, so the variable must
  // be set before that line.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Done before the benchmarks run, because several of them ask for the face by the name Tahoma.
  fonts::useTahoma();
  benchmark::Initialize(&argc, argv);
  // Initialize takes its own flags out of argv, so whatever is left is a mistake and ends the run
  // before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
