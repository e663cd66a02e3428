#pragma once
// The in-app web page panel: places the web-view plug-in's native page over the rectangle of one UI
// widget, loads a URL, keeps the page hidden while an optional loading animation plays and the screen's
// opening movement runs, shows it when both are done (or after a time-out), and passes the page's
// messages on: to its own scene object as named messages (to every component with a handler of that name)
// and to the scripts' listener OnJsCallBack. Main thread.
//
// The scripts set the fields before the panel's first frame and reach the panel on screen through
// DataForLua.currentWebView.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tasks/task.h"
#include "engine/render/camera.h"
#include "native/web_view_object.h"
#include "widgets/core/widget.h"

namespace CS {

class WebViewUi final : public engine::WenkBehaviour {
 public:
  static inline const std::string kLoadingView = "GUI/GEFX/WebViewLoading";

  static constexpr float kDelayedStartSeconds = 0.2f;
  static constexpr float kInset = 10;

  WebViewUi();

  const char* TypeName() const override { return "WebViewUi"; }

  // The widget whose rectangle the page covers (its local position is its centre).
  std::shared_ptr<widgets::Widget> WebBackground;
  std::optional<std::string> URLString;
  // Not used by the panel; the scripts read and write it.
  float unEnableShareTime = 5;
  // When not 0, the page is placed and loaded by the delayed start, a fixed 0.2 s after start.
  float delayLoadTime = 0;
  // Seconds from start to the forced show (with the loading view only).
  float delayShowTime = 5;
  bool moveEnd = false;
  bool webLoadOver = false;
  bool showWeb = true;
  bool loadLoadingView = false;
  // A minimum wait before showing, counted down by the frame time.
  float delayShowWebTimes = 0;
  std::function<void(const std::string&)> OnJsCallBack;
  // The UI root camera (GameConst's), taken at start; it projects the widget's edges to the screen.
  std::shared_ptr<engine::Camera> UiCamera;

  void set_DelayLoadTime(float value) { delayLoadTime = value; }
  void set_ShowWeb(bool value) { showWeb = value; }
  void set_LoadLoadingView(bool value) { loadLoadingView = value; }
  void set_DelayShowWebTimes(float value) { delayShowWebTimes = value; }
  const std::shared_ptr<native::WebViewObject>& WebView() const { return webView; }

  // Both do nothing before the web view exists.
  void LoadURL(const std::string& _loadURL);
  void SetActive(bool bActive);
  // The screen's opening movement has ended.
  void StartMoveEnd();
  // The page has finished loading (the page's message "onloadcompleted").
  void onloadcompleted();
  // Every message of the page.
  void CallBackFunc(const std::optional<std::string>& _type);
  void ShowWebViewByTimeOver();
  void UpdateCanShowWebView(bool _show);

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CreateWebView();
  void ImmediateStart();
  // Moves the web view to each edge of the widget, inset, and sets the projected margins.
  void PlaceWebView(float left, float top, float right, float bottom);
  engine::Vector3 Project(engine::Vector3 world) const;
  static engine::Task DelayedStart(std::weak_ptr<WebViewUi> panel, bool moveEndValue);
  static engine::Task ShowAfter(std::weak_ptr<WebViewUi> panel, float seconds);
  static engine::Task LoadingView(std::weak_ptr<WebViewUi> panel);

  std::shared_ptr<native::WebViewObject> webView;
};

}  // namespace CS
