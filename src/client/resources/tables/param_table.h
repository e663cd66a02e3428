#pragma once
// Numeric parameters by id ("num" column).

#include <cstdint>
#include <string>
#include <vector>

#include "client/resources/tables/csv_table_base.h"

class ParamData {
 public:
  int32_t ID = 0;
  float num = 0;
  // The shared default row (ID 0) is not valid.
  bool IsValid() const { return ID > 0; }
};

class ParamTable : public CSVTableBase<ParamTable, ParamData> {
 public:
  std::string TableName() const override { return "pkwz_params"; }
  bool ParseLine(const std::vector<std::string>& titles, const std::vector<std::string>& datas) override;
};
