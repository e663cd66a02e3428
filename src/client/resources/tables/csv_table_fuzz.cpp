// libFuzzer target for the table reader: the input is a table file, read once as a plain ".csv" and once
// as a scrambled ".et" (unscrambled on reading), its cells parsed as the tables parse numbers. Every file
// must be read or refused with CsvReadError; no other exception may leave the reader.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "client/core/config/base_config.h"
#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_table_file.h"
#include "client/resources/tables/table_numbers.h"
#include "client/testing/fuzz_world.h"
#include "engine/core/world.h"

namespace {

// The test settings (scrambler constants) and a world, made once; paths are read as they are.
engine::World& Setup() {
  static engine::World& world = []() -> engine::World& {
    engine::World& made = hx::testing::FuzzWorld();
    BaseConfig::dynamicLoad = false;
    return made;
  }();
  return world;
}

void ParseCells(const std::vector<std::string>&, const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    try {
      TableNumbers::ParseInt32(cell);
    } catch (const CsvParseError&) {
    }
    try {
      TableNumbers::ParseFloat(cell);
    } catch (const CsvParseError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  static const std::string base =
      (std::filesystem::temp_directory_path() / ("hx-csv-fuzz-" + std::to_string(::getpid()))).string();
  for (const char* extension : {".csv", ".et"}) {
    const std::string path = base + extension;
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
      CsvTableFile::Read(path, ParseCells);
    } catch (const CsvReadError&) {
    }
    std::filesystem::remove(path);
  }
  return 0;
}
