#include "core/stripformat.h"

#include <algorithm>
#include <limits>

#include "core/bmp.h"
#include "core/files.h"
#include "core/png.h"

namespace lk {

namespace {

bool looksLikeBmp(std::span<const std::uint8_t> start) {
  return start.size() >= 2 && start[0] == 'B' && start[1] == 'M';
}

void writeBmp(const std::string& path, int width, int height, const Palette& palette, const RowFill& fillRow) {
  // Rows go from the strip to the file a few at a time: no file in memory.
  writeWholeFile(path, bmp8Size(width, height),
                 [&](const PieceSink& put) { writeBmp8(width, height, palette, fillRow, put); });
}

DecodedImage decodePngPicture(std::span<const std::uint8_t> file, PixelsOf pixels) {
  DecodedPng png = decodePng(file);
  // Palette PNGs of every depth hold one index a pixel, as an 8-bit BMP does.
  if (png.palette()) return {8, std::move(png.image)};
  const int channels = png.colour == PngColour::Grey        ? 1
                       : png.colour == PngColour::GreyAlpha ? 2
                       : png.colour == PngColour::Rgb       ? 3
                                                            : 4;
  return {channels * png.bitDepth, pixels == PixelsOf::AnyDepth ? std::move(png.image) : Bitmap()};
}

std::uint64_t bmpBytesUsedIn(const FileAt& file) {
  return bmpBytesUsed([&](std::uint64_t at, std::span<std::uint8_t> out) { return file.read(at, out); }, file.size());
}

std::uint64_t pngBytesUsedIn(const FileAt& file) {
  return pngBytesUsed([&](std::uint64_t at, std::span<std::uint8_t> out) { return file.read(at, out); }, file.size());
}

void writePng(const std::string& path, int width, int height, const Palette& palette, const RowFill& fillRow) {
  writeWholeFile(path, encodePng8(width, height, palette, fillRow));
}

// The BMP first: the default.
const StripFormat kFormats[] = {
    {"BMP", ".bmp", 2, looksLikeBmp, kBmpHeadersBytes, bmpHeader, bmpBytesUsed, bmpBytesUsedIn, decodeBmp, nullptr,
     encodeBmp8, writeBmp},
    {"PNG", ".png", 8, looksLikePng, kPngHeaderBytes, pngHeader, nullptr, pngBytesUsedIn, decodePngPicture,
     decodePngRows, encodePng8, writePng},
};

}  // namespace

std::span<const StripFormat> stripFormats() { return kFormats; }

const StripFormat& defaultStripFormat() { return kFormats[0]; }

const StripFormat& stripFormatOf(std::span<const std::uint8_t> start) {
  for (const StripFormat& f : kFormats)
    if (f.sniff(start)) return f;
  return defaultStripFormat();
}

const StripFormat* stripFormatNamed(const std::string& name) {
  for (const StripFormat& f : kFormats)
    if (hasExtension(name, std::string(f.extension))) return &f;
  return nullptr;
}

const StripFormat& stripFormatOfFilterEntry(int entry) {
  return entry >= 0 && std::size_t(entry) < std::size(kFormats) ? kFormats[entry] : defaultStripFormat();
}

std::string stripFilter() {
  std::string filter;
  for (const StripFormat& f : kFormats) {
    if (!filter.empty()) filter += '|';
    filter += '*';
    filter += f.extension;
    filter += "|*";
    filter += f.extension;
  }
  return filter;
}

DecodedImage decodeStripFile(std::span<const std::uint8_t> file, PixelsOf pixels) {
  return stripFormatOf(file).decode(file, pixels);
}

DecodedImage readStripFile(const std::string& path, PixelsOf pixels) {
  return *readStripFile(path, pixels, [](const PictureHeader&) { return true; });
}

namespace {

// The file's bytes that its format can use, read once `accept` has taken what
// its header declares, before anything of its size is read or allocated; none
// when it has not. A header that the format refuses is left to the decode,
// which says so.
std::optional<FileBytes> readUsed(const std::string& path, const std::function<bool(const PictureHeader&)>& accept) {
  std::size_t headers = 0;
  for (const StripFormat& f : kFormats) headers = std::max({headers, f.sniffBytes, f.headerBytes});
  std::uint64_t used = std::numeric_limits<std::uint64_t>::max();
  {
    const FileBytes start(path, headers);
    const StripFormat& format = stripFormatOf(start.bytes());
    if (const std::optional<PictureHeader> header = format.header(start.bytes()); header && !accept(*header))
      return std::nullopt;
    if (format.bytesUsed) used = format.bytesUsed(start.bytes()).value_or(used);
    // A file whose size is not what it holds (as those in /proc) is read to its end.
    if (format.bytesUsedIn && used == std::numeric_limits<std::uint64_t>::max())
      if (const FileAt file(path); file.size() == start.size()) used = format.bytesUsedIn(file);
  }
  return std::optional<FileBytes>(std::in_place, path, used);
}

}  // namespace

std::optional<DecodedImage> readStripFile(const std::string& path, PixelsOf pixels,
                                          const std::function<bool(const PictureHeader&)>& accept) {
  const std::optional<FileBytes> file = readUsed(path, accept);
  if (!file) return std::nullopt;
  return decodeStripFile(file->bytes(), pixels);
}

bool readStripRows(const std::string& path, PictureRows& rows,
                   const std::function<bool(const PictureHeader&)>& accept) {
  std::optional<DecodedImage> whole;
  {
    const std::optional<FileBytes> file = readUsed(path, accept);
    if (!file) return false;
    const StripFormat& format = stripFormatOf(file->bytes());
    if (format.decodeRows) {
      format.decodeRows(file->bytes(), rows);
      return true;
    }
    whole = format.decode(file->bytes(), PixelsOf::AnyDepth);
  }
  giveRows(whole->image, rows);
  return true;
}

}  // namespace lk
