#pragma once

#include <stdexcept>
#include <string>

namespace TemplatePlugins::Utility {

// Raised by the encrypted-file reader when a file's content is not what its fields claim.
class DESHelpException : public std::runtime_error {
 public:
  explicit DESHelpException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace TemplatePlugins::Utility
