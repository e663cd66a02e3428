#pragma once

#include <zip.h>

#include <memory>

namespace engine {

// A libzip source owned until libzip takes it (release() once a zip_* call has taken it over).
struct ZipSourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

}  // namespace engine
