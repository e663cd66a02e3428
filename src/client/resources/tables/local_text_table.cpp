/*
 * Turns the rows of a localized CSV table into texts by id and answers lookups. ParseLine hands a
 * row's text cell to AddLocalString, which unescapes and stores it; GetLocalString makes sure the
 * table is loaded before it searches.
 */
#include "client/resources/tables/local_text_table.h"

#include "client/resources/tables/table_numbers.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/text/regex_unescape.h"

std::string LocalTextTable::TableName() const { return "pkwz_localtext" + LanguageManager::Instance().LanguageSuffix(); }

bool LocalTextTable::ParseLine(const std::vector<std::string>& titles, const std::vector<std::string>& datas) {
  // Cells are matched to titles by position, so a row with a different cell count is refused
  // whole.
  if (titles.size() < 2 || datas.size() != titles.size()) return false;
  const int32_t key = TableNumbers::ParseInt32(datas[0]);
  for (size_t i = 1; i < titles.size(); ++i) {
    if (titles[i] == sValueName) {
      AddLocalString(key, datas[i]);
      return true;
    }
  }
  return false;
}

void LocalTextTable::AddLocalString(int32_t nKey, const std::string& sValue) {
  // No row is made, so a lookup of this id gives the caller's default.
  if (sValue.empty()) return;
  // Unescaped before the slot is requested, so a bad escape leaves the table unchanged.
  std::string text = hx::RegexUnescape::Apply(sValue);
  bool isNew = false;
  std::shared_ptr<LocalTextTableData>& row = RowSlot(nKey, isNew);
  if (!isNew && BaseConfig::debugOutPut) {
    TemplatePlugins::Log::LogManager::GetInstance().warning("table:{0}重复key值:{1}", TableName(), nKey);
  }
  row->str = std::move(text);
}

std::string LocalTextTable::GetLocalString(int32_t nId, const std::string& sDefault) {
  CheckLoad();
  auto it = mDictItem.find(nId);
  return it != mDictItem.end() ? it->second->str : sDefault;
}
