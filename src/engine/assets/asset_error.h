#pragma once
// Raised when an asset's payload or metadata cannot be turned into an asset.

#include <stdexcept>

namespace engine {

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
