#pragma once

#include <stdexcept>

// A pack that cannot be read or written as a whole (bad header, bad listing, unreadable folder).
class FilePackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
