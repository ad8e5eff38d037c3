// What the tests against third-party programs share: running a command for its
// output, and what Pillow and ImageMagick see in an image file. Pillow's side
// is tests/support/pillow_tool.py, named by LK_PILLOW_TOOL.
#pragma once

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace lk::testing {

// Debian's Python, which has Pillow.
inline const std::string kPillow = std::string("/usr/bin/python3 ") + LK_PILLOW_TOOL;

inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

inline Bytes fromHex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

struct PillowView {
  std::string mode;
  int width = 0, height = 0;
  Bytes palette;  // RGB triplets, as many as the file's table holds
  Bytes pixels;   // as Pillow holds them in that mode, top row first
};

inline PillowView pillowRead(const std::string& path) {
  std::istringstream out(commandOutput(kPillow + " read " + path));
  PillowView v;
  std::string palette, pixels;
  out >> v.mode >> v.width >> v.height >> palette >> pixels;
  if (palette != "-") v.palette = fromHex(palette);
  v.pixels = fromHex(pixels);
  return v;
}

// ImageMagick's colours of every pixel, RGB triplets of 8 bits, top row first.
inline Bytes magickRgb(const std::string& path) {
  const std::string rgb = commandOutput("convert " + path + " -depth 8 rgb:-");
  return Bytes(rgb.begin(), rgb.end());
}

}  // namespace lk::testing
