#include "client/scripting/records/loading_file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// What a plain vector answers for the same edits.
std::ptrdiff_t IndexIn(const Names& model, const std::string& name) {
  auto it = std::find(model.begin(), model.end(), name);
  return it == model.end() ? -1 : it - model.begin();
}

void ExpectSame(const LoadingFileList& list, const Names& model, const std::string& after) {
  ASSERT_EQ(list.size(), model.size()) << after;
  ASSERT_EQ(list.Names(), model) << after;
  for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list[i], model[i]) << after << ", position " << i;
  for (const char* name : {"a", "b", "c", "d", "e", "absent"}) {
    ASSERT_EQ(list.IndexOf(name), IndexIn(model, name)) << after << ", name " << name;
  }
}

TEST(LoadingFileListTest, EndingALoadTakesTheFirstEqualNameAndKeepsTheOrder) {
  LoadingFileList list;
  Names model;
  for (const char* name : {"a", "b", "a", "c", "a"}) {
    list.push_back(name);
    model.push_back(name);
  }
  EXPECT_TRUE(list.RemoveFirst("a"));
  model.erase(model.begin());
  ExpectSame(list, model, "first a");
  EXPECT_TRUE(list.RemoveFirst("a"));
  model.erase(model.begin() + 1);
  ExpectSame(list, model, "second a");
  EXPECT_FALSE(list.RemoveFirst("absent"));
  ExpectSame(list, model, "absent name");
  list.Set(0, "a");  // the renamed slot now comes before the last "a"
  model[0] = "a";
  EXPECT_TRUE(list.RemoveFirst("a"));
  model.erase(model.begin());
  ExpectSame(list, model, "renamed");
  for (const std::string& name : Names(model)) EXPECT_TRUE(list.RemoveFirst(name));
  EXPECT_TRUE(list.empty());
  list.push_back("e");
  ExpectSame(list, {"e"}, "after emptying");
}

// Thousands of loads in flight, their names ended out of order, mixed with the scripts' own edits by position:
// every step agrees with a plain vector. The seed is fixed, so the run is the same each time.
TEST(LoadingFileListTest, AgreesWithAPlainListThroughLongMixedEdits) {
  std::mt19937 random(29);
  const Names pool = {"a", "b", "c", "d", "e"};
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  LoadingFileList list;
  Names model;
  for (int step = 0; step < 3000; ++step) {
    const std::string name = pool[pick(pool.size())];
    // Adds lead while the list fills, removals while it drains, so it passes through many gaps and rebuilds.
    const bool filling = (step / 750) % 2 == 0;
    const size_t kind = pick(20);
    std::string what;
    if (model.empty() || kind < (filling ? 12u : 4u)) {
      list.push_back(name);
      model.push_back(name);
      what = "add";
    } else if (kind < 16) {
      EXPECT_EQ(list.RemoveFirst(name), IndexIn(model, name) >= 0);
      if (auto at = IndexIn(model, name); at >= 0) model.erase(model.begin() + at);
      what = "remove first";
    } else if (kind < 17) {
      const size_t at = pick(model.size());
      list.EraseAt(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
      what = "erase at";
    } else if (kind < 18 && step % 10 == 0) {  // an insert rebuilds the list: seldom, so gaps pile up between
      const size_t at = pick(model.size() + 1);
      list.InsertAt(at, name);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), name);
      what = "insert";
    } else if (kind == 18) {
      const size_t at = pick(model.size());
      list.Set(at, name);
      model[at] = name;
      what = "set";
    } else if (step % 500 == 0) {
      list.clear();
      model.clear();
      what = "clear";
    } else {
      continue;
    }
    ExpectSame(list, model, "step " + std::to_string(step) + " (" + what + ")");
    if (HasFatalFailure()) return;
  }
}

}  // namespace
