// The errors that stop an operation and reach the exception reporter; their
// texts are in messages.h.
#pragma once

#include <stdexcept>
#include <string>

#include "core/messages.h"

namespace lk {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file was written, but what had to follow failed: the file is on disk.
class SavedButError : public Error {
 public:
  using Error::Error;
};

inline Error cannotOpen(const std::string& path) { return Error(messages::cannotOpen(path)); }
inline Error cannotCreate(const std::string& path) { return Error(messages::cannotCreate(path)); }
inline Error bitmapNotValid() { return Error(messages::bitmapNotValid); }

}  // namespace lk
