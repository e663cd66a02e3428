#pragma once
// The last ten opened view names and the last ten clicked button names, oldest first. Nothing else in the
// system writes or reads it; the scripts do not reach it. Main thread.

#include <cstddef>
#include <deque>
#include <string>

class UserBehaviourRecord {
 public:
  static constexpr size_t kLimit = 10;

  static UserBehaviourRecord& Instance();
  static void ResetStatics();

  void AddOpenedView(const std::string& name) { Add(openedViews_, name); }
  void AddClickedButton(const std::string& name) { Add(clickedButtons_, name); }
  // Each name followed by ","; "" when none.
  std::string OpenedViews() const { return Join(openedViews_); }
  std::string ClickedButtons() const { return Join(clickedButtons_); }

 private:
  static void Add(std::deque<std::string>& list, const std::string& name);
  static std::string Join(const std::deque<std::string>& list);

  std::deque<std::string> openedViews_;
  std::deque<std::string> clickedButtons_;
};
