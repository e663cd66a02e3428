/*
 * Looks an id up in the local text table and turns a standard exception into a logged error and
 * the caller's fallback.
 */
#include "client/update/support/update_texts.h"

#include <exception>

#include "client/core/log/log_manager.h"
#include "client/resources/tables/local_text_table.h"

namespace hx {

std::string UpdateText(int32_t id, const std::string& fallback) {
  try {
    std::string text = LocalTextTable::Instance().GetLocalString(id, fallback);
    // An empty text counts as missing too.
    return text.empty() ? fallback : text;
  } catch (const std::exception& e) {
    TemplatePlugins::Log::LogManager::GetInstance().error("local text {0}: {1}", id, std::string(e.what()));
    return fallback;
  }
}

}  // namespace hx
