/*
 * Stores a number per id from CSV rows, the first cell being the id.
 */
#include "client/resources/tables/param_table.h"

#include "client/resources/tables/table_numbers.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"

bool ParamTable::ParseLine(const std::vector<std::string>& titles, const std::vector<std::string>& datas) {
  if (titles.size() < 2 || datas.size() != titles.size()) return false;
  const int32_t key = TableNumbers::ParseInt32(datas[0]);
  // Asked before RowSlot, because the slot taken there holds a row for the key afterwards.
  if (BaseConfig::debugOutPut && mDictItem.count(key) != 0) {
    TemplatePlugins::Log::LogManager::GetInstance().warning("table:{0}重复key值:{1}", TableName(), key);
  }
  bool isNew = false;
  std::shared_ptr<ParamData>& row = RowSlot(key, isNew);
  row->ID = key;
  for (size_t i = 1; i < titles.size(); ++i) {
    if (titles[i] == "num") {
      row->num = TableNumbers::ParseFloat(datas[i]);
      break;
    }
  }
  // Without a "num" column the row still counts, and num keeps its earlier value, 0 at first.
  return true;
}
