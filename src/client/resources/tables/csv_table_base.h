#pragma once
// One lazily loaded table object per table class, rows keyed by the first column. A missing key gives
// the table's one default row. A read error is raised to the caller of the lookup; the table stays
// marked loaded with what it stored so far, until ResetLoadTable.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_table_file.h"
#include "client/resources/tables/csv_text.h"
#include "client/resources/tables/table_file_source.h"

template <typename TTable, typename TRow>
class CSVTableBase {
 public:
  bool mLoaded = false;
  std::unordered_map<int32_t, std::shared_ptr<TRow>> mDictItem;
  std::shared_ptr<TRow> DefaultItem = std::make_shared<TRow>();
  static inline std::unique_ptr<TTable> m_instance;
  std::optional<std::vector<int32_t>> idAll;

  CSVTableBase() = default;
  CSVTableBase(const CSVTableBase&) = delete;
  CSVTableBase& operator=(const CSVTableBase&) = delete;
  virtual ~CSVTableBase() = default;

  static TTable& Instance() {
    if (!m_instance) m_instance = std::make_unique<TTable>();
    return *m_instance;
  }
  static void ResetStatics() { m_instance.reset(); }
  // Whether the table was read (or its read failed), without making the instance or reading anything.
  static bool IsLoaded() { return m_instance && m_instance->mLoaded; }

  virtual std::string TableName() const { return {}; }
  virtual bool ParseLine(const std::vector<std::string>& /*titles*/, const std::vector<std::string>& /*datas*/) {
    return true;
  }

  void LoadTable() { LoadTableWithName(TableName()); }

  bool LoadTableWithName(const std::string& sName) {
    if (mLoaded) return true;
    mLoaded = true;
    std::string lower = sName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string path;
    try {
      path = TableFileSource::TablePath(lower);
    } catch (const std::exception& e) {
      throw CsvReadError(lower, e.what());
    }
    return ReadFromFile(path);
  }

  bool ReadFromFile(const std::string& path) {
    return CsvTableFile::Read(path, [this](const std::vector<std::string>& titles, const std::vector<std::string>& cells) {
      ParseLine(titles, cells);
    }, [this](size_t rows) { mDictItem.reserve(mDictItem.size() + rows); });
  }

  static std::vector<std::string> SplitLine(std::string_view sLine) { return CsvText::SplitCells(sLine); }

  void CheckLoad() {
    if (!mLoaded) LoadTable();
  }

  std::shared_ptr<TRow> GetItem(int32_t itemID) {
    CheckLoad();
    auto it = mDictItem.find(itemID);
    return it != mDictItem.end() ? it->second : DefaultItem;
  }

  bool HaveItem(int32_t itemID) {
    CheckLoad();
    return mDictItem.count(itemID) != 0;
  }

  // Built once from the keys in the order they were first stored; the same list after a reload.
  const std::vector<int32_t>& GetIdAll() {
    CheckLoad();
    if (!idAll) idAll = keyOrder_;
    return *idAll;
  }

  void ResetLoadTable() {
    mDictItem.clear();
    keyOrder_.clear();
    rowStore_.reset();
    mLoaded = false;
    LoadTable();
  }

 protected:
  // The row stored under `key`, made (and remembered in key order) when it is new.
  std::shared_ptr<TRow>& RowSlot(int32_t key, bool& isNew) {
    auto [it, inserted] = mDictItem.try_emplace(key);
    isNew = inserted;
    if (inserted) {
      // Rows live in one block per load; each handle shares the block, so a row a caller keeps stays
      // valid after a reset, and a load costs no allocation per row for the handles.
      if (!rowStore_) rowStore_ = std::make_shared<std::deque<TRow>>();
      it->second = std::shared_ptr<TRow>(rowStore_, &rowStore_->emplace_back());
      keyOrder_.push_back(key);
    }
    return it->second;
  }

 private:
  std::vector<int32_t> keyOrder_;
  std::shared_ptr<std::deque<TRow>> rowStore_;
};
