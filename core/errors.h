// The errors that stop an operation and reach the exception reporter. Their
// texts are the program's own and are shown as they stand.
#pragma once

#include <stdexcept>
#include <string>

namespace lk {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline Error cannotOpen(const std::string& path) { return Error("Cannot open file " + path); }
inline Error cannotCreate(const std::string& path) { return Error("Cannot create file " + path); }
inline Error bitmapNotValid() { return Error("Bitmap image is not valid"); }

}  // namespace lk
