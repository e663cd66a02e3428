/*
 * Tests the two ways a name becomes a path under a root, and the wildcard matcher. Each path test
 * gets a fresh temporary folder holding a root and, beside it, an outside folder that really
 * exists, so an escape would have somewhere to land. The link test sends the same names through
 * SafeJoin, ConfineToRoot and SafeJoinFile, which must agree on what is accepted.
 */
#include "client/core/files/safe_path.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "client/core/files/wildcard.h"

namespace hx {
namespace {

namespace fs = std::filesystem;

class SafePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hx-safepath-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    root_ = base_ / "root";
    fs::create_directories(root_ / "sub");
    fs::create_directories(base_ / "outside");
  }
  // remove_all deletes links themselves without following them, so the loops and outward links
  // made by a test do no harm here.
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_;
  fs::path root_;
};

TEST_F(SafePathTest, JoinAcceptsPlainRelativeNamesOnly) {
  struct Case {
    std::string name;
    bool accepted;
    std::string joined;  // relative to root when accepted
  };
  // Both separators split a name, so "sub\..\..\x" is caught like its slash form. "a/" is refused
  // for the empty segment after the slash. The explicit length 3 keeps the NUL inside the string,
  // which would otherwise end at "a".
  const Case cases[] = {
      {"a.txt", true, "a.txt"},
      {"LoadResources/ui/main.ast", true, "LoadResources/ui/main.ast"},
      {"sub\\win.txt", true, "sub/win.txt"},
      {"dots..in..name", true, "dots..in..name"},
      {"名字/表.csv", true, "名字/表.csv"},
      {"", false, ""},
      {"/etc/passwd", false, ""},
      {"\\abs", false, ""},
      {"..", false, ""},
      {"../outside/x", false, ""},
      {"sub/../../outside/x", false, ""},
      {"sub\\..\\..\\x", false, ""},
      {"./a", false, ""},
      {"a//b", false, ""},
      {"a/", false, ""},
      {"a\nb", false, ""},
      {std::string("a\0b", 3), false, ""},
      {"tab\tname", false, ""},
      {"del\x7f", false, ""},
  };
  for (const auto& c : cases) {
    SafePathResult r = SafeJoin(root_, c.name);
    EXPECT_EQ(static_cast<bool>(r), c.accepted) << "name: " << c.name << " error: " << r.error;
    if (r && c.accepted) {
      EXPECT_EQ(*r.path, root_ / c.joined) << c.name;
    }
    if (!r) {
      EXPECT_FALSE(r.error.empty()) << c.name;
    }
  }
}

TEST_F(SafePathTest, LinksAreFollowedToWhereTheyLeadDanglingOrNot) {
  // Links in the root: each is followed to its end, whether or not anything is there yet.
  fs::create_directory_symlink(base_ / "outside", root_ / "out");
  fs::create_symlink(base_ / "outside" / "new.txt", root_ / "dangling");
  fs::create_symlink("/nonexistent-hx-folder/deeper", root_ / "nowhere");
  // A relative target counts from the link's own folder, so this one leads from root up to its
  // sibling.
  fs::create_symlink("../outside", root_ / "relative");
  fs::create_symlink("hop", root_ / "chain");
  // chain leads to hop, and hop goes into sub, up to root, up to the base and into outside: the
  // escape shows only after both links are followed.
  fs::create_symlink("sub/../../outside", root_ / "hop");
  fs::create_symlink("loop2", root_ / "loop1");
  fs::create_symlink("loop1", root_ / "loop2");
  fs::create_directory_symlink(root_ / "sub", root_ / "inner");
  // Dangling, yet its target lies in root, so it is accepted: where a link leads decides, not
  // whether anything is there.
  fs::create_symlink("sub/not-yet.txt", root_ / "pending");
  // Leads back to root itself, so "back/sub/x" is root's "sub/x".
  fs::create_symlink("sub/..", root_ / "back");
  std::ofstream(root_ / "sub" / "plain.txt") << "plain";
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"out/x.txt", false},     {"dangling", false},  {"nowhere", false},       {"nowhere/x", false},
      {"relative/x", false},    {"chain/x", false},   {"loop1", false},         {"inner/x.txt", true},
      {"inner", true},          {"pending", true},    {"back/sub/x", true},     {"sub/plain.txt", true},
      {"inner/plain.txt", true}, {"back/sub/plain.txt", true}, {"sub", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SafePathResult joined = SafeJoin(root_, c.name);
    EXPECT_EQ(static_cast<bool>(joined), c.accepted) << joined.error;
    EXPECT_EQ(static_cast<bool>(ConfineToRoot(root_, (root_ / c.name).string())), c.accepted);
    // The join that also tells a regular file agrees, with and without links on the way.
    const SafeJoinedFile file = SafeJoinFile(root_, c.name);
    EXPECT_EQ(static_cast<bool>(file.joined), c.accepted) << file.joined.error;
    // c.accepted is tested first because this form of is_regular_file throws on a link loop, and
    // "loop1" would reach it. It follows links, so "inner/plain.txt" counts as a file and
    // "pending" does not.
    EXPECT_EQ(file.regularFile, c.accepted && fs::is_regular_file(root_ / c.name));
  }
  EXPECT_NE(SafeJoin(root_, "dangling").error.find("through a link"), std::string::npos);
  EXPECT_NE(SafeJoin(root_, "loop1").error.find("too many links"), std::string::npos);

  // A root reached through a link of its own is the folder it leads to.
  fs::create_directory_symlink(root_, base_ / "root-link");
  // Root and candidate are both resolved before they are compared; with only the candidate
  // resolved, it would seem to lie outside.
  EXPECT_TRUE(SafeJoin(base_ / "root-link", "inner/x.txt"));
  EXPECT_FALSE(SafeJoin(base_ / "root-link", "dangling"));
  // The root's own link is no link below it; once the join has seen it, links below are still checked.
  for (int pass = 0; pass < 2; ++pass) {
    // This name has no link below root, so the first pass makes the join remember the root as one
    // that holds a link. Later joins then go part by part, and SafeJoinFile must ask the disk
    // separately for the file type.
    EXPECT_TRUE(SafeJoin(base_ / "root-link", "sub/plain.txt"));
    EXPECT_FALSE(SafeJoin(base_ / "root-link", "out/x.txt"));
    EXPECT_TRUE(SafeJoinFile(base_ / "root-link", "sub/plain.txt").regularFile);
    EXPECT_FALSE(SafeJoinFile(base_ / "root-link", "sub").regularFile);
  }
}

TEST_F(SafePathTest, ConfineAcceptsFullPathsUnderRootOnly) {
  const std::string r = root_.string();
  struct Case {
    std::string path;
    bool accepted;
  };
  // Repeated separators and "." vanish when the path is normalised. A ".." is refused before that,
  // so even "/sub/../file.txt", which would stay in root, is turned down.
  const Case cases[] = {
      {r, true},
      {r + "/", true},
      {r + "/sub/", true},
      {r + "//sub//file.txt", true},
      {r + "/./sub/file.txt", true},
      {r + "\\sub\\file.txt", true},
      {r + "/sub/../file.txt", false},
      {r + "/../outside/file.txt", false},
      {(base_ / "outside" / "x").string(), false},
      {r + "x/file", false},  // a sibling whose name merely starts like root
      {"/", false},
      {"", false},
      {r + "/a\rb", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<bool>(ConfineToRoot(root_, c.path)), c.accepted) << c.path;
  }
  EXPECT_THROW(ConfineToRootOrThrow(root_, "/etc/passwd"), UnsafePathError);
  EXPECT_THROW(SafeJoinOrThrow(root_, "../x"), UnsafePathError);
}

TEST_F(SafePathTest, RefusalMessageShowsControlCharactersEscaped) {
  try {
    // The message repeats the refused name, so the newline must come out escaped or the report
    // would break into two lines.
    SafeJoinOrThrow(root_, "evil\nFAKE LOG LINE");
    FAIL();
  } catch (const UnsafePathError& e) {
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
  }
}

TEST(WildcardTest, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*", "", true},          {"*", "anything.txt", true}, {"*.*", "a.b", true},
      {"*.*", "noext", false},  {"*.ast", "ui.ast", true},   {"*.ast", "ui.ast.temp", false},
      {"*.ast", "ui.AST", false}, {"?.txt", "a.txt", true},  {"?.txt", "ab.txt", false},
      {"?.txt", ".txt", false}, {"a*b*c", "aXXbYYc", true},  {"a*b*c", "aXXbYY", false},
      {"*a*a*a*", "aaa", true}, {"*a*a*a*", "aa", false},    {"file?", "file", false},
      {"表?.csv", "表一.csv", true}, {"??", "一", false},      {"", "", true},
      {"", "x", false},         {"**x", "abx", true},        {"version.config", "version.config", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace hx
