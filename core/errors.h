// The errors that stop an operation and reach the exception reporter; their
// texts are in messages.h.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

// "Cannot create file X", and where the system said why (a full disk, an I/O
// error, a rename across file systems) its reason apart: the command line
// adds it, the window shows the message alone.
class CannotCreateError : public Error {
 public:
  CannotCreateError(const std::string& path, std::string reason)
      : Error(messages::cannotCreate(path)), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

inline Error cannotOpen(const std::string& path) { return Error(messages::cannotOpen(path)); }
inline CannotCreateError cannotCreate(const std::string& path, std::string reason = {}) {
  return CannotCreateError(path, std::move(reason));
}
inline Error bitmapNotValid() { return Error(messages::bitmapNotValid); }

}  // namespace lk
