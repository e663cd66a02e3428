#pragma once
// The local texts of the native side, looked up by numeric id, in the current language's table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/resources/tables/csv_table_base.h"

class LocalTextTableData {
 public:
  std::string str;
};

class LocalTextTable : public CSVTableBase<LocalTextTable, LocalTextTableData> {
 public:
  // Title of the column that holds the text.
  std::string sValueName = "value";

  std::string TableName() const override;
  bool ParseLine(const std::vector<std::string>& titles, const std::vector<std::string>& datas) override;

  // Loads when needed; the stored text, or sDefault when the id is not stored.
  std::string GetLocalString(int32_t nId, const std::string& sDefault);
  // An empty value stores nothing; otherwise the unescaped text (a bad escape throws). A repeated key
  // takes the later text.
  void AddLocalString(int32_t nKey, const std::string& sValue);
};

// A second text table of the same layout, with its own single instance; nothing of the native side
// reads it.
class LocalTextBakTable : public LocalTextTable {
 public:
  static inline std::unique_ptr<LocalTextBakTable> m_instance;
  static LocalTextBakTable& Instance() {
    if (!m_instance) m_instance = std::make_unique<LocalTextBakTable>();
    return *m_instance;
  }
  static void ResetStatics() { m_instance.reset(); }

  std::string TableName() const override { return "pkwz_localtext_bak"; }
};
