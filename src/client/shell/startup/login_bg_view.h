#pragma once
// The login-background screen: closes the launch screen, starts building the Lua state, shows the network
// notice and one progress bar over the start-up actions, and calls the scripts' "OpenLoginView" once no
// action that has reported is below 100 %. The bar shows the first unfinished action in the order
// COPYFILES, CHECKUPDATE, UPDATE, UPDATEAPK, INITLUA, LOADRES and closes 80 % of the gap to it each frame
// (a lower value is taken at once). Main thread; the progress registry is read under its lock.

#include <array>
#include <memory>
#include <string>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "engine/tasks/task.h"

namespace widgets {
class Label;
class ProgressBar;
}  // namespace widgets

class LoginBGView final : public CachedWenkBehaviour {
 public:
  static inline const std::string loginBGViewRes = "GUI/UIPrefabs/LoginBGView";
  static constexpr float kSmoothing = 0.8f;

  const char* TypeName() const override { return "LoginBGView"; }

  // Clears loginViewOpened and loads the screen under the UI root.
  static void OpenLoginBGView();
  // Calls the scripts' "OpenLoginView" with the screen's object, once until OpenLoginBGView runs again.
  static void OpenLoginView();
  // The text shown for an action at a percent (the local texts with their built-in defaults).
  static std::string GetDescText(E_INITGAME_ACTION action, uint32_t progress);
  // The same text for a watcher of the start-up: empty until the screen exists and has read the local
  // texts itself, so a watcher never reads the table first (nor meets its read error in the screen's place).
  static std::string ShownDescText(E_INITGAME_ACTION action, uint32_t progress);

  static std::shared_ptr<LoginBGView> Instance() { return instance.lock(); }
  static void ResetStatics();

  // Every action in ascending order of the values read as unsigned numbers (NONE last).
  std::array<E_INITGAME_ACTION, 7> actionList{};
  // Set in the screen's template.
  std::shared_ptr<widgets::Label> label_progress;
  std::shared_ptr<widgets::Label> label_desc;
  std::shared_ptr<widgets::ProgressBar> bar_progress;
  std::shared_ptr<engine::SceneObject> go_label_qrb;
  float currentProgress = 0;

  static inline bool loginViewOpened = false;
  static inline std::shared_ptr<engine::SceneObject> go_loginBGView;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Task LoadLoginBGView();
  static inline std::weak_ptr<LoginBGView> instance;
};
