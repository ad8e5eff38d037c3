// The files a glyph strip's picture is kept in, one row each: what the import,
// the dropped-file check, the export, the dialogs' filters and the command
// line know of BMP and PNG. Another format is another row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/image.h"

namespace lk {

using RowFill = std::function<void(int y, std::uint8_t* row)>;

struct StripFormat {
  std::string_view name;       // "BMP"
  std::string_view extension;  // ".bmp", matched in any letter case
  // Whether a file's first bytes (up to sniffBytes of them) are this format's.
  std::size_t sniffBytes;
  bool (*sniff)(std::span<const std::uint8_t> start);
  // The file's first headerBytes bytes hold its headers. From them: what the
  // picture is (none for headers decode refuses), and how many of the file's
  // bytes decode can use (none: all of them; null: always all).
  std::size_t headerBytes;
  std::optional<PictureHeader> (*header)(std::span<const std::uint8_t> start);
  std::optional<std::uint64_t> (*bytesUsed)(std::span<const std::uint8_t> start);
  // Where the headers cannot tell: how many bytes decode can use, found by
  // reading the file at its places. Null: all of them.
  std::uint64_t (*bytesUsedIn)(const FileAt& file);
  // The whole file. With EightBit, a picture of another depth comes back
  // without pixels. Throws bitmapNotValid().
  DecodedImage (*decode)(std::span<const std::uint8_t> file, PixelsOf pixels);
  // The same picture of any depth, handed over a row at a time without the
  // whole picture in memory. Throws bitmapNotValid(). Null: decode's whole
  // picture, its file let go before its rows are handed over.
  void (*decodeRows)(std::span<const std::uint8_t> file, PictureRows& rows);
  // An 8-bit indexed picture in `palette`, each row's width indices written
  // by fillRow: as bytes, and written to a file (as writeWholeFile does).
  std::vector<std::uint8_t> (*encode)(int width, int height, const Palette& palette, const RowFill& fillRow);
  void (*write)(const std::string& path, int width, int height, const Palette& palette, const RowFill& fillRow);
};

// Every format; the first is the default: the one a file of no known kind is
// read as, and the one a dialog offers first.
std::span<const StripFormat> stripFormats();
const StripFormat& defaultStripFormat();

// The format a file's first bytes are of, the default when none says so.
const StripFormat& stripFormatOf(std::span<const std::uint8_t> start);
// The format whose extension the name ends in, in any letter case; none for another name.
const StripFormat* stripFormatNamed(const std::string& name);
// The format of a dialog's filter entry, the default for an entry the filter lacks.
const StripFormat& stripFormatOfFilterEntry(int entry);
// The dialogs' filter: "*.bmp|*.bmp|*.png|*.png", one entry a format in order.
std::string stripFilter();

// A strip's picture from a file's bytes, decoded by the format they are of.
DecodedImage decodeStripFile(std::span<const std::uint8_t> file, PixelsOf pixels);
// The same from the file: it is let go as soon as the pixels are decoded, and
// no more of it is read than its format can use.
DecodedImage readStripFile(const std::string& path, PixelsOf pixels);
// The same once `accept` has taken what the file's header declares, before
// anything of its size is read or allocated; none when it has not. A header
// that the format refuses is left to the decode, which says so.
std::optional<DecodedImage> readStripFile(const std::string& path, PixelsOf pixels,
                                          const std::function<bool(const PictureHeader&)>& accept);

// The same as rows, for the import into a palette; false when `accept` has
// not taken the header.
bool readStripRows(const std::string& path, PictureRows& rows, const std::function<bool(const PictureHeader&)>& accept);

}  // namespace lk
