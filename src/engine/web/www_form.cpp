/*
 * Joins percent-encoded name=value pairs with '&'; even an empty name leaves '=', so the next pair
 * gets its separator.
 */
#include "engine/web/www_form.h"

#include "engine/text/percent.h"

namespace engine {
std::string WWWForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out.push_back('&');
    AppendPercentEncoded(out, name);
    out.push_back('=');
    AppendPercentEncoded(out, value);
  }
  return out;
}

}  // namespace engine
