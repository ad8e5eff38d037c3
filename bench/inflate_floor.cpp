// The floor of reading a PNG: its file read and its image data inflated by
// zlib, the rows' bytes counted and dropped a piece at a time as a decode
// that keeps one row would, nothing unfiltered, checked or written.
// bench/run.sh times it as a whole process beside cp and letterkiln-cli;
// with --time it prints the inflation alone, best of 15, in milliseconds.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Inflates every IDAT chunk; the bytes it gave, or -1 when the stream does not end.
long long inflateAll(const std::vector<std::uint8_t>& file) {
  static std::uint8_t piece[std::size_t(1) << 16];
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return -1;
  int result = Z_OK;
  for (std::size_t at = 8; at + 12 <= file.size() && result == Z_OK;) {
    const std::uint32_t length = be32(&file[at]);
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) {
      stream.next_in = const_cast<Bytef*>(&file[at + 8]);
      stream.avail_in = length;
      while (result == Z_OK && stream.avail_in > 0) {
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
      }
    }
    at += 12 + std::size_t(length);
  }
  const long long given = (long long)stream.total_out;
  inflateEnd(&stream);
  return result == Z_STREAM_END ? given : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool timed = argc == 3 && std::string(argv[1]) == "--time";
  if (argc != 2 && !timed) {
    std::fprintf(stderr, "usage: inflate_floor [--time] FILE.png\n");
    return 2;
  }
  std::ifstream in(argv[argc - 1], std::ios::binary | std::ios::ate);
  std::vector<std::uint8_t> file(std::size_t(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(file.data()), std::streamsize(file.size()));
  if (!in || file.size() < 8 || std::memcmp(file.data(), "\x89PNG", 4) != 0) {
    std::fprintf(stderr, "inflate_floor: not a PNG\n");
    return 1;
  }
  if (!timed) return inflateAll(file) >= 0 ? 0 : 1;
  double best = 1e9;
  for (int run = 0; run < 15; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (inflateAll(file) < 0) return 1;
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%.1f\n", best);
  return 0;
}
