/*
 * Drives the table readers through files written to a scratch data folder and checks what the
 * lookups, the errors and the row lists give back. Most tests write a table, ask a table singleton
 * or a static helper for an id, and so trigger the load, whose outcome the singleton then keeps. A
 * rewritten file therefore stays unseen until ResetStatics or ResetLoadTable is called, which sets
 * the order of steps in nearly every test. The last test goes below the tables, to the row reader
 * and the single text steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/resources/fetch/resource_manager_paths.h"
#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_reader.h"
#include "client/resources/tables/csv_text.h"
#include "client/resources/tables/local_text_table.h"
#include "client/resources/tables/param_table.h"
#include "client/resources/tables/read_local_text.h"
#include "client/testing/client_test_env.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/text/label.h"

namespace {

namespace fs = std::filesystem;
using TemplatePlugins::Utility::OstavEngineHelperFunc;

// The table path drops the first three bytes whatever they are, so a file written without this
// mark would lose the "id," of its title row.
constexpr const char* kBom = "\xEF\xBB\xBF";
// Title row, then the two rows every table skips.
constexpr const char* kHead = "id,value\r\nint,string\r\n编号,文本\r\n";

// The tables are process-wide singletons, so the fixture clears them on both sides of a test;
// otherwise texts loaded by one test would answer the lookups of the next.
class CsvTableTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    LocalTextTable::ResetStatics();
    LocalTextBakTable::ResetStatics();
    ParamTable::ResetStatics();
    CSVReaderGetter::ResetStatics();
  }
  // Runs in the reverse order of SetUp: the tables go first, while the base fixture is still up.
  void TearDown() override {
    LocalTextTable::ResetStatics();
    LocalTextBakTable::ResetStatics();
    ParamTable::ResetStatics();
    ShellTest::TearDown();
  }
  // The local text file of the current language in the data folder's table folder.
  fs::path TextFile() { return Data() / ("LoadResources/table/pkwz_localtext" + LanguageManager::Instance().LanguageSuffix() + ".csv"); }
  // The head ends with a line end, so `body` starts at row 4, the first row that is parsed. `body`
  // brings its own line ends, which lets a case leave the last one out.
  void WriteTexts(const std::string& body) { hx::testing::WriteText(TextFile(), std::string(kBom) + kHead + body); }
};

struct TextCase {
  const char* name;
  const char* rows;  // after the three head rows
  int32_t id;
  const char* expected;  // nullptr: the id stays missing
};

TEST_F(CsvTableTest, CellsReadAsTheFileMeans) {
  // The multi-line case shows the order of steps: CR LF becomes LF, the quoted LF is masked as '~'
  // so the row split passes over it, and the cell step turns it back. That same step explains the
  // caret and tilde cases, since it cannot tell a mask from a character typed in the file. For the
  // doubled quote, the outer quotes go first and each remaining pair becomes one.
  const TextCase cases[] = {
      {"quoted comma", "1,\"a,b\"\r\n", 1, "a,b"},
      {"doubled quote", "1,\"say \"\"hi\"\"\"\r\n", 1, "say \"hi\""},
      {"multi-line cell", "1,\"line1\r\nline2\"\r\n2,next\r\n", 1, "line1\nline2"},
      {"row after a multi-line cell", "1,\"line1\r\nline2\"\r\n2,next\r\n", 2, "next"},
      {"empty value stays missing", "1,\r\n", 1, nullptr},
      {"duplicate key: the later text wins", "1,first\r\n1,second\r\n", 1, "second"},
      {"duplicate key: an empty later text does not erase", "1,first\r\n1,\r\n", 1, "first"},
      {"caret reads as a comma", "1,a^b\r\n", 1, "a,b"},
      {"tilde reads as a line feed", "1,a~b\r\n", 1, "a\nb"},
      {"escaped line feed", "1,a\\nb\r\n", 1, "a\nb"},
      {"escaped hex and tab", "1,\\x41\\t\\u4e2d\r\n", 1, "A\t中"},
      {"comment row", "#1,hidden\r\n", 1, nullptr},
      {"quoted comment row", "\"#1\",hidden\r\n", 1, nullptr},
      {"wrong cell count is ignored", "1,a,b\r\n", 1, nullptr},
      {"key with blanks and sign", " +7 ,seven\r\n", 7, "seven"},
      {"lone CR stays in the text", "1,a\rb\r\n", 1, "a\rb"},
      {"no trailing line end", "1,last", 1, "last"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before Instance() and the lookup: a loaded table does not read its file again, so
    // without it later cases would be answered from the first case's rows.
    LocalTextTable::ResetStatics();
    WriteTexts(c.rows);
    LocalTextTable& table = LocalTextTable::Instance();
    // The default is a visible marker, so a missing id cannot be mistaken for an id stored with an
    // empty text.
    EXPECT_EQ(table.GetLocalString(c.id, "<default>"), c.expected ? c.expected : "<default>");
  }
}

TEST_F(CsvTableTest, ReadLocalTextFillsItsLabelOnceAtStart) {
  WriteTexts("7,seven\r\n8,eight\r\n");
  // Without a label set, the label on its own object; with one set, that one.
  auto own = world().CreateObject("Own");
  auto ownLabel = own->AddComponent<widgets::Label>();
  own->AddComponent<ReadLocalText>()->textID = 7;
  auto other = world().CreateObject("Other")->AddComponent<widgets::Label>();
  auto pointing = world().CreateObject("Pointing");
  auto pointingLabel = pointing->AddComponent<widgets::Label>();
  auto reader = pointing->AddComponent<ReadLocalText>();
  reader->textID = 8;
  reader->label = other;
  auto missing = world().CreateObject("Missing");
  auto missingLabel = missing->AddComponent<widgets::Label>();
  // A text set beforehand shows that a missing id overwrites the label rather than leaving it as
  // it was.
  missingLabel->set_text("before");
  missing->AddComponent<ReadLocalText>()->textID = 99;
  // The components take their text when the first frame starts them, so ids and labels have to be
  // set before this.
  world().RunFrames(1);
  EXPECT_EQ(ownLabel->text(), "seven");
  EXPECT_EQ(other->text(), "eight");
  EXPECT_EQ(pointingLabel->text(), "") << "its own label is left alone when another is set";
  EXPECT_EQ(missingLabel->text(), "") << "a missing id gives the empty text";

  ownLabel->set_text("changed");
  world().RunFrames(2);
  EXPECT_EQ(ownLabel->text(), "changed") << "the text is set once, at start";
}

TEST_F(CsvTableTest, HeadRowsAreNeverParsedAndThreeRowsLoadNothing) {
  // No line end after the third row: a trailing LF would count as a fourth, empty row, and the
  // read would return true. Rows 2 and 3 look like data so that parsing them by mistake would show
  // up.
  hx::testing::WriteText(TextFile(), std::string(kBom) + "id,value\n5,row two\n6,row three");
  LocalTextTable& table = LocalTextTable::Instance();
  EXPECT_FALSE(table.ReadFromFile(TextFile().string()));
  EXPECT_FALSE(table.HaveItem(5));
  EXPECT_FALSE(table.HaveItem(6));

  // The comment row brings the count to four, enough for true, yet it stores nothing: the result
  // tells of the row count, not of stored items.
  hx::testing::WriteText(TextFile(), std::string(kBom) + "id,value\n5,row two\n6,row three\n#7,comment");
  EXPECT_TRUE(table.ReadFromFile(TextFile().string()));
  EXPECT_TRUE(table.mDictItem.empty());
}

struct BadFileCase {
  const char* name;
  const char* rows;
  const char* fragment;  // in the error text
};

TEST_F(CsvTableTest, BadFilesRaiseReadErrorsAndKeepEarlierRows) {
  // An unclosed quote masks everything up to the end of the text, so in the second case the row of
  // id 3 becomes part of id 2's cell: 2,"open~3^x~. The first row lies before the damage in each
  // case and must still be stored.
  const BadFileCase cases[] = {
      {"lone quote at the end", "1,ok\r\n2,\"", "never closed"},
      {"quote never closed", "1,ok\r\n2,\"open\r\n3,x\r\n", "never closed"},
      {"key is not a number", "1,ok\r\nabc,x\r\n", "abc"},
      {"bad escape", "1,ok\r\n2,\\q\r\n", "\\q"},
      {"backslash at the end", "1,ok\r\n2,x\\\r\n", "end of pattern"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    LocalTextTable::ResetStatics();
    WriteTexts(c.rows);
    LocalTextTable& table = LocalTextTable::Instance();
    try {
      table.GetLocalString(1, "");
      ADD_FAILURE() << "no read error";
    } catch (const CsvReadError& e) {
      std::string text = e.what();
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with the path text.
      EXPECT_EQ(text.rfind("读取文件[" + TextFile().string() + "]出异常了哦：", 0), 0u)
          << text;
      EXPECT_NE(text.find(c.fragment), std::string::npos) << text;
    }
    // Loaded with what was stored before the error; no second read.
    EXPECT_TRUE(table.mLoaded);
    EXPECT_EQ(table.GetLocalString(1, "d"), "ok");
  }
}

TEST_F(CsvTableTest, RowsAndFilesPastTheirBoundsAreReadErrors) {
  // Ten megabytes of commas: once 823 MB of cell records, now a read error at the row's 16385th cell.
  const std::string commas(10 << 20, ',');
  WriteTexts("1,ok\r\n2," + commas + "\r\n");
  try {
    LocalTextTable::Instance().GetLocalString(1, "");
    ADD_FAILURE() << "no read error";
  } catch (const CsvReadError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 16384 cells"), std::string::npos) << e.what();
  }
  // The row before the oversized one was handed over before the throw, and the table counts as
  // loaded, so this lookup answers without reading again.
  EXPECT_EQ(LocalTextTable::Instance().GetLocalString(1, "d"), "ok");
  CSVReader reader;
  EXPECT_THROW(reader.ReadFromByteArray(std::vector<uint8_t>(commas.begin(), commas.end()), "commas"), CsvReadError);
  // A row as wide as the bound is read (and, wider than its titles, ignored).
  LocalTextTable::ResetStatics();
  // "2," has one comma and 16382 follow, which makes 16383 commas and 16384 cells, exactly the
  // bound. Id 3 shows that reading goes on after the ignored row.
  WriteTexts("1,ok\r\n2," + std::string(CsvText::kMaxRowCells - 2, ',') + "\r\n3,fine\r\n");
  EXPECT_EQ(LocalTextTable::Instance().GetLocalString(3, ""), "fine");

  // A table file past its size limit is not read at all.
  LocalTextTable::ResetStatics();
  WriteTexts("1,ok\r\n");
  // Grows the file to 64 MiB plus one byte, one past the limit, without building such a text in
  // memory.
  fs::resize_file(TextFile(), CsvText::kMaxTableBytes + 1);
  EXPECT_THROW(LocalTextTable::Instance().GetLocalString(1, ""), CsvReadError);
}

TEST_F(CsvTableTest, MissingFileRaisesOnceThenGivesDefaults) {
  // The failed load still marks the table as loaded, so only the first lookup throws and later
  // ones fall back to the default.
  EXPECT_THROW(OstavEngineHelperFunc::GetLocalString(3, "默认"), CsvReadError);
  EXPECT_EQ(OstavEngineHelperFunc::GetLocalString(3, "默认"), "默认");
  WriteTexts("3,now here\r\n");
  EXPECT_EQ(OstavEngineHelperFunc::GetLocalString(3, "默认"), "默认");  // not read again by itself
  LocalTextTable::Instance().ResetLoadTable();
  EXPECT_EQ(OstavEngineHelperFunc::GetLocalString(3, "默认"), "now here");
}

TEST_F(CsvTableTest, NamesAreLowerCasedAndMustBePlainFileNames) {
  WriteTexts("1,x\r\n");
  LocalTextTable& table = LocalTextTable::Instance();
  std::string upper = table.TableName();
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(table.LoadTableWithName(upper));
  EXPECT_EQ(table.GetLocalString(1, ""), "x");
  // A separate instance, so the refused name leaves the shared table untouched.
  LocalTextTable other;
  EXPECT_THROW(other.LoadTableWithName("../../secret"), CsvReadError);
}

TEST_F(CsvTableTest, IdListKeepsFirstStoredOrderAndSurvivesReload) {
  WriteTexts("30,a\r\n10,b\r\n20,c\r\n10,d\r\n");
  LocalTextTable& table = LocalTextTable::Instance();
  const std::vector<int32_t>& ids = table.GetIdAll();
  // Id 10 occurs twice but is listed once, at the place of its first row.
  EXPECT_EQ(ids, (std::vector<int32_t>{30, 10, 20}));
  WriteTexts("1,a\r\n");
  table.ResetLoadTable();
  // Compares addresses: the list is built once and the same object is handed out after the reload,
  // so it still shows the old ids although the file now holds only id 1.
  EXPECT_EQ(&table.GetIdAll(), &ids);
  EXPECT_EQ(table.GetIdAll(), (std::vector<int32_t>{30, 10, 20}));
}

TEST_F(CsvTableTest, ParamTableReadsNumbers) {
  hx::testing::WriteText(Data() / "LoadResources/table/pkwz_params.csv",
                         std::string(kBom) + "id,name,num\nx\ny\n1,speed,2.5\n2,big,-1e3\n3,none,\n1,speed,4\n");
  ParamTable& table = ParamTable::Instance();
  EXPECT_THROW(table.GetItem(1), CsvReadError);  // the empty "num" of id 3 is no number
  // The failed load would otherwise stick, and the corrected file below would not be read.
  ParamTable::ResetStatics();
  hx::testing::WriteText(Data() / "LoadResources/table/pkwz_params.csv",
                         std::string(kBom) + "id,name,num\nx\ny\n1,speed,2.5\n2,big,-1e3\n1,speed,4\n");
  // Id 1 has two rows, 2.5 and then 4; the later one replaces the earlier.
  EXPECT_FLOAT_EQ(OstavEngineHelperFunc::GetParam(1), 4.0f);
  EXPECT_FLOAT_EQ(OstavEngineHelperFunc::GetParam(2), -1000.0f);
  EXPECT_FLOAT_EQ(OstavEngineHelperFunc::GetParam(99), 0.0f);
  // An unknown id gives a row object that reports itself invalid, not a null pointer, which is why
  // GetParam can answer 0 for it.
  EXPECT_FALSE(ParamTable::Instance().GetItem(99)->IsValid());
  EXPECT_EQ(ParamTable::Instance().GetItem(98), ParamTable::Instance().GetItem(99));  // one shared default row
}

TEST_F(CsvTableTest, ScrambledTablesOnPhonesAndTheFetchOrderWithDynamicLoading) {
  app().set_platform(engine::RuntimePlatform::Android);
  CommonVariable::ResetStatics();
  BaseConfig::dynamicLoad = true;
  std::string plain = std::string(kBom) + kHead + "1,from data\r\n";
  auto scrambled = std::make_shared<std::vector<uint8_t>>(plain.begin(), plain.end());
  // Works on the shared buffer itself, so the bytes to write are copied out only after this call.
  CommonVariable::SetDataPwd(scrambled, 0, static_cast<int32_t>(scrambled->size()), true);
  std::string bytes(scrambled->begin(), scrambled->end());

  // Package copy only first: the package holds its files under the lower-cased path, like every fetch.
  auto packagedAs = [&](const std::string& text) {
    std::string packaged = std::string(kBom) + kHead + "1," + text + "\r\n";
    auto pk = std::make_shared<std::vector<uint8_t>>(packaged.begin(), packaged.end());
    CommonVariable::SetDataPwd(pk, 0, static_cast<int32_t>(pk->size()), true);
    return std::string(pk->begin(), pk->end());
  };
  const std::string tableFile = "loadresources/table/pkwz_localtext" + LanguageManager::Instance().LanguageSuffix() + ".et";
  hx::testing::WriteText(fs::path(CommonVariable::ApplactionDataPath()) / tableFile, packagedAs("from package"));
  EXPECT_EQ(OstavEngineHelperFunc::GetLocalString(1), "from package");
  // With path blurring the package copy is found under its blurred name.
  BaseConfig::pathBlur = true;
  // The key is the lower-cased table path with its extension. The copy under the plain name is
  // still there with another text, so the answer shows which file was read.
  ResourceManagerPaths::mResIOSPathBlur[tableFile] = "x7q2";
  hx::testing::WriteText(fs::path(CommonVariable::ApplactionDataPath()) / "x7q2", packagedAs("blurred"));
  LocalTextTable::Instance().ResetLoadTable();
  EXPECT_EQ(OstavEngineHelperFunc::GetLocalString(1), "blurred");

  // The data folder copy (lower-cased path) wins.
  hx::testing::WriteText(Data() / ("loadresources/table/pkwz_localtext" + LanguageManager::Instance().LanguageSuffix() + ".et"), bytes);
  // By now three copies with different texts exist; the reset forces a new fetch, and the text
  // tells which copy was chosen.
  LocalTextTable::Instance().ResetLoadTable();
  EXPECT_EQ(OstavEngineHelperFunc::GetLocalString(1), "from data");
}

TEST_F(CsvTableTest, RowReaderSkipsHashColumnsAndNumbersPlaceholders) {
  hx::testing::WriteText(Data() / "reader.csv",
                         std::string(kBom) + "id,#note,text\r\n\r\n1,x,%s has %d\r\n#2,y,z\r\n3,\"a,b\",%f%d\r\n");
  CSVReader& reader = *CSVReaderGetter::csvReader;
  ASSERT_TRUE(reader.ReadFromFile((Data() / "reader.csv").string()));
  ASSERT_EQ(reader.m_list.size(), 3u);
  EXPECT_EQ(reader.m_list[0].lineNo, 1);
  EXPECT_EQ(reader.m_list[1].lineNo, 3);
  EXPECT_EQ(reader.m_list[2].lineNo, 5);
  auto cell = [&](size_t row, size_t col) { return std::any_cast<std::string>(reader.m_list[row].lineContent.at(col).fileData); };
  // The "#note" column is dropped and the rest close up, so "text" sits at index 1 instead of 2.
  EXPECT_EQ(reader.m_list[1].lineContent.size(), 2u);
  // The last placeholder of the cell becomes {0} and the one before it {1}, as in the next check.
  EXPECT_EQ(cell(1, 1), "{1} has {0}");
  EXPECT_EQ(cell(2, 1), "{1}{0}");

  try {
    reader.ReadFromFile("");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "文件路径都不传 你也要读取啊！！！！");
  }
  EXPECT_THROW(reader.ReadFromFile((Data() / "absent.csv").string()), CsvReadError);

  CSVReader fromMemory;
  std::string bytes = "a,b\n\"x\n";  // no byte-order mark, an open quote
  EXPECT_THROW(fromMemory.ReadFromByteArray({bytes.begin(), bytes.end()}, "memo"), CsvReadError);
  EXPECT_THROW(CsvText::SplitCells("1,\""), CsvParseError);  // a lone quote cell handed over directly
  // Empty cells count, also the one after the trailing comma: a, empty, b, empty.
  EXPECT_EQ(CsvText::SplitCells("a,,\"b\",").size(), 4u);
  // Only the comma between the quotes is masked, and the quotes stay for the cell step. The next
  // check masks a quoted line feed as well.
  EXPECT_EQ(CSVReader::RepleaseSemicoion("a,\"b,c\",d"), "a,\"b^c\",d");
  EXPECT_EQ(CSVReader::dealSpecialChar("a,\"b,\nc\",d"), "a,\"b^~c\",d");
}

}  // namespace
