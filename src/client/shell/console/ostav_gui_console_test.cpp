/*
 * Runs the console in a test world, stepping frames by hand and then reading the GUI commands
 * recorded for each pass. Input is simulated through pending clicks, touches and mouse buttons,
 * and log messages are written straight to the engine log or through the log manager. The tests
 * cover what each tab keeps, also under logging from several threads, the console's life from
 * creation to destruction, the toggle gesture, the debug report and the profiler text. Facts such
 * as the platform address and memory size are process-wide statics, so the order in which a test
 * sets them matters.
 */
#include "client/shell/console/ostav_gui_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/platform/device/device_interface.h"
#include "client/scripting/host/lua_manager.h"
#include "client/testing/client_test_env.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/log/redact.h"
#include "engine/app/screen.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"

namespace hx::testing {
namespace {

using engine::EngineLog;
using engine::GuiCommand;
using engine::GuiCommandKind;
using engine::GuiPass;
using engine::LogType;
using Level = TemplatePlugins::Log::LogManager::LOGLEVEL;

// The expected window rectangles and the click positions are worked out from this size.
constexpr float kWidth = 1280;
constexpr float kHeight = 720;
// A tab's number is the number of its log type, so these serve both for Entries and for
// logTypeChoose_.
constexpr int32_t kError = static_cast<int32_t>(LogType::Error);
constexpr int32_t kLog = static_cast<int32_t>(LogType::Log);

class OstavGuiConsoleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareScreen();
  }

  // Apart from SetUp, because tests that replace the world have to give the new one its screen
  // size again.
  void PrepareScreen() {
    world().screen().set_width(static_cast<int32_t>(kWidth));
    world().screen().set_height(static_cast<int32_t>(kHeight));
  }

  // Attached the way the entry does it; started by one frame.
  std::shared_ptr<OstavGuiConsole> AddConsole() {
    // Adding the component runs Awake; the Step after it runs Start, which publishes the instance
    // and sets the label style.
    auto console = world().CreateObject("HxGameEntry")->AddComponent<OstavGuiConsole>();
    world().Step();
    return console;
  }

  // A click at a GUI point (origin top-left), delivered in the next frame.
  void ClickAt(float x, float y) {
    engine::GUI::SetPendingClick({x, y});
    world().Step();
  }

  // Gives the first recorded pass of this type, or null. The pointer leads into the recorded
  // passes, so look it up again after each Step.
  static const GuiPass* PassOf(engine::EventType type) {
    for (const auto& pass : engine::GUI::Passes()) {
      if (pass.event.type == type) return &pass;
    }
    return nullptr;
  }
  // Picks commands by the window they were drawn in; -1 stands for those drawn outside a window.
  static std::vector<const GuiCommand*> Find(const GuiPass& pass, GuiCommandKind kind, int32_t windowId) {
    std::vector<const GuiCommand*> found;
    for (const auto& cmd : pass.commands) {
      if (cmd.kind == kind && cmd.windowId == windowId) found.push_back(&cmd);
    }
    return found;
  }
  // Compares the window's own id, where Find compares the id of the window that contains a
  // command.
  static const GuiCommand* FindWindow(const GuiPass& pass, int32_t id) {
    for (const auto& cmd : pass.commands) {
      if (cmd.kind == GuiCommandKind::Window && cmd.id == id) return &cmd;
    }
    return nullptr;
  }
  // The console's two top buttons are drawn outside its windows, hence the -1.
  static bool HasButton(const GuiPass& pass, const std::string& text) {
    for (const auto* cmd : Find(pass, GuiCommandKind::Button, -1)) {
      if (cmd->text == text) return true;
    }
    return false;
  }
  // The label texts of the log window's scroll view.
  static std::vector<std::string> LogLabels(const GuiPass& pass) {
    std::vector<std::string> texts;
    for (const auto* cmd : Find(pass, GuiCommandKind::Label, OstavGuiConsole::WND_ID)) texts.push_back(cmd->text);
    return texts;
  }
};

// The newline at the end of a text yields no extra empty line, so 15 terminated lines give 15
// entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- Log entries

TEST_F(OstavGuiConsoleTest, EachTypeKeepsItsMessageAndOnlyErrorsWarningsAndExceptionsKeepTheirTrace) {
  struct Row {
    LogType type;
    std::string trace;
    std::vector<std::string> kept;
  };
  // The last row shows that an empty trace adds no entry even for a type that keeps traces.
  const Row rows[] = {
      {LogType::Error, "at Boot()\n", {"message", "at Boot()\n"}},
      {LogType::Warning, "at Boot()\n", {"message", "at Boot()\n"}},
      {LogType::Exception, "at Boot()\n", {"message", "at Boot()\n"}},
      {LogType::Assert, "at Boot()\n", {"message"}},
      {LogType::Log, "at Boot()\n", {"message"}},
      {LogType::Error, "", {"message"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(engine::LogTypeName(row.type)) + " trace '" + row.trace + "'");
    // Written while no console listens, so it must be missing from the entries below.
    EngineLog::Write(row.type, "before the console");
    auto console = AddConsole();
    EngineLog::Write(row.type, "message", row.trace);
    // Goes through all tabs, so a message that also landed in a wrong one would be noticed.
    for (int32_t type = 0; type < OstavConsoleLog::kTypeCount; ++type) {
      const auto expected = type == static_cast<int32_t>(row.type) ? row.kept : std::vector<std::string>{};
      EXPECT_EQ(console->Entries(type), expected) << "tab " << console->logTypeNames_[static_cast<size_t>(type)];
    }
    EXPECT_EQ(console->ScrollPosition(static_cast<int32_t>(row.type)), engine::Vector2(0, 100000));
    // Ends this row's console, so the next row begins with a new, empty one.
    world().DestroyImmediate(console->gameObject());
  }
}

// Plain messages carry no trace, so past the limit each new one pushes out exactly one old entry:
// of m0 to m299, m50 to m299 remain.
TEST_F(OstavGuiConsoleTest, ThreeHundredPlainMessagesLeaveTheNewest250InTheLogTab) {
  auto console = AddConsole();
  // Before the first message the tab still has its starting position.
  EXPECT_EQ(console->ScrollPosition(kLog), engine::Vector2(0, 1));
  // The messages take the way through the log manager, so its level is set to let them pass.
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(Level::INFO);
  for (int i = 0; i < 300; ++i) TemplatePlugins::Log::LogManager::GetInstance().print("m{0}", i);

  std::vector<std::string> newest;
  for (int i = 50; i < 300; ++i) newest.push_back("m" + std::to_string(i));
  EXPECT_EQ(console->Entries(kLog), newest);

  // The window lists the chosen tab, oldest first, at the end of the tab.
  console->VisibleLog = true;
  console->logTypeChoose_ = kLog;
  world().Step();
  const GuiPass* repaint = PassOf(engine::EventType::Repaint);
  ASSERT_NE(repaint, nullptr);
  const GuiCommand* window = FindWindow(*repaint, OstavGuiConsole::WND_ID);
  ASSERT_NE(window, nullptr);
  // With margins of 16 and 8 on each side this is 1248x704 at (16, 8).
  EXPECT_EQ(window->rect, engine::Rect(16, 8, kWidth - 32, kHeight - 16));
  EXPECT_EQ(window->text, "");
  const auto toolbar = Find(*repaint, GuiCommandKind::Toolbar, OstavGuiConsole::WND_ID);
  ASSERT_EQ(toolbar.size(), 1u);
  EXPECT_THAT(toolbar[0]->texts, ::testing::ElementsAre("Error", "Assert", "Warning", "Log", "Exception"));
  EXPECT_EQ(toolbar[0]->rect.height, 30);
  const auto scroll = Find(*repaint, GuiCommandKind::BeginScrollView, OstavGuiConsole::WND_ID);
  ASSERT_EQ(scroll.size(), 1u);
  // The jump to the end set by the last message reaches the scroll view as its position.
  EXPECT_EQ(scroll[0]->scrollPosition, engine::Vector2(0, 100000));
  EXPECT_EQ(LogLabels(*repaint), newest);
  const auto labels = Find(*repaint, GuiCommandKind::Label, OstavGuiConsole::WND_ID);
  EXPECT_EQ(labels[0]->style.fontSize, 20);
  EXPECT_EQ(labels[0]->style.alignment, engine::TextAnchor::UpperLeft);
  EXPECT_EQ(labels[0]->style.normal.textColor, engine::Color::white());

  // An empty tab shows its toolbar only.
  console->logTypeChoose_ = static_cast<int32_t>(LogType::Assert);
  world().Step();
  // The frame just stepped has recorded new passes, so the earlier pointer is not used again.
  repaint = PassOf(engine::EventType::Repaint);
  EXPECT_EQ(Find(*repaint, GuiCommandKind::Toolbar, OstavGuiConsole::WND_ID).size(), 1u);
  EXPECT_TRUE(Find(*repaint, GuiCommandKind::BeginScrollView, OstavGuiConsole::WND_ID).empty());
}

// Four threads write 600 errors with traces and 600 plain messages each, far beyond the limit,
// while the main thread takes snapshots. A torn message and trace pair or an overfull tab would
// show in one of them.
TEST_F(OstavGuiConsoleTest, TabsStayBoundedAndWholeUnderLoggingFromSeveralThreads) {
  auto console = AddConsole();
  constexpr int kThreads = 4;
  constexpr int kMessages = 600;
  // Declared before the threads that refer to it, so it outlives them even when a failed assertion
  // leaves the test early and the jthreads join on destruction.
  std::atomic<int> running{kThreads};
  std::vector<std::jthread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, since the loop variable changes and ends while the
    // threads run.
    threads.emplace_back([t, &running] {
      for (int k = 0; k < kMessages; ++k) {
        // An id such as "2.17" goes into both the message and the trace, so the check can tell
        // whether the two belong together.
        const std::string id = std::to_string(t) + "." + std::to_string(k);
        EngineLog::Write(LogType::Error, "E" + id, "trace " + id);
        EngineLog::Write(LogType::Log, "L" + id);
      }
      running.fetch_sub(1);
    });
  }

  // Every message is directly followed by its own trace; a trace only ever stands alone at the front,
  // where its message was the oldest entry removed.
  auto checkErrors = [](const std::vector<std::string>& entries) {
    // 250 entries plus one, because the trace is added after room was made for its message.
    ASSERT_LE(entries.size(), 251u);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].starts_with("E")) {
        ASSERT_LT(i + 1, entries.size()) << "a message without its trace at the end";
        ASSERT_EQ(entries[i + 1], "trace " + entries[i].substr(1));
      } else {
        ASSERT_TRUE(entries[i].starts_with("trace ")) << entries[i];
        // The first entry is exempt: its message may have just been removed to make room.
        if (i > 0) {
          // Cutting the six characters of "trace " leaves the id, so "trace 2.17" must follow
          // "E2.17".
          ASSERT_EQ(entries[i - 1], "E" + entries[i].substr(6)) << "a trace without its message";
        }
      }
    }
  };
  int snapshots = 0;
  // The second condition ensures at least one snapshot even if the threads finish before the loop
  // begins.
  while (running.load() > 0 || snapshots == 0) {
    checkErrors(console->Entries(kError));
    const auto plain = console->Entries(kLog);
    ASSERT_LE(plain.size(), 250u);
    for (const auto& entry : plain) ASSERT_TRUE(entry.starts_with("L")) << entry;
    ++snapshots;
  }
  // Destroying the jthreads joins them, so the counts below are final.
  threads.clear();

  checkErrors(console->Entries(kError));
  // The last write ended with a trace, which leaves one entry above 250. The plain tab has no
  // traces and stops at 250.
  EXPECT_EQ(console->Entries(kError).size(), 251u);
  EXPECT_EQ(console->Entries(kLog).size(), 250u);
}

// Follows one console through its life: it listens from creation, becomes the instance with its
// first frame, and gives up both when destroyed.
TEST_F(OstavGuiConsoleTest, CreationListensSwitchesOnVerboseOutputAndStartPublishesTheInstance) {
  EXPECT_EQ(OstavGuiConsole::Instance(), nullptr);
  // No frame is stepped here, unlike in AddConsole, so Awake has run and Start has not.
  auto console = world().CreateObject("HxGameEntry")->AddComponent<OstavGuiConsole>();
  EXPECT_TRUE(BaseConfig::debugOutPut);
  EXPECT_FALSE(LuaManager::HasInstance()) << "the console never makes the script host";
  EngineLog::Log("logged between creation and start");
  EXPECT_EQ(console->Entries(kLog), std::vector<std::string>{"logged between creation and start"});
  EXPECT_EQ(OstavGuiConsole::Instance(), nullptr);
  world().Step();
  EXPECT_EQ(OstavGuiConsole::Instance(), console);

  // Destroyed: it stops listening and is no longer the instance.
  world().DestroyImmediate(console->gameObject());
  EngineLog::Log("after the console");
  // The test still holds the console, so its entries stay readable; the later message must not be
  // among them.
  EXPECT_EQ(console->Entries(kLog), std::vector<std::string>{"logged between creation and start"});
  // Null although the test's pointer keeps the object in memory: being destroyed in the world is
  // what counts.
  EXPECT_EQ(OstavGuiConsole::Instance(), nullptr);
}

TEST_F(OstavGuiConsoleTest, CreationSwitchesOnTheScriptStatesLogWhenTheHostHasOne) {
  LuaManager::Instance().InitLuaState();
  // The script state takes a while to appear. Frames are stepped until it does, and the limit in
  // real time keeps a failing set-up from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!LuaManager::Instance().LuaState() && std::chrono::steady_clock::now() < deadline) {
    world().Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_NE(LuaManager::Instance().LuaState(), nullptr);
  world().RunFrames(3);  // the host has finished the state on the main thread, its log off
  // The log must be off beforehand, or the check after AddConsole would prove nothing.
  ASSERT_FALSE(LuaManager::Instance().LuaState()->logEnabled());
  AddConsole();
  EXPECT_TRUE(LuaManager::Instance().LuaState()->logEnabled());
}

// --- The show/hide gesture

TEST_F(OstavGuiConsoleTest, HeldGestureTogglesTheLogWindowOnceThenAfterEachTwoSecondCoolDown) {
  struct Row {
    const char* name;
    std::function<void(engine::Input&)> hold;
    // Toggles expected while the input is held for five seconds.
    int toggles;
  };
  const Row rows[] = {
      {"three fingers",
       [](engine::Input& in) {
         for (int f = 0; f < 3; ++f) in.BeginTouch(f, {100.0f * static_cast<float>(f), 100});
       },
       3},
      {"left and right mouse buttons",
       [](engine::Input& in) {
         in.SetMouseButton(0, true);
         in.SetMouseButton(1, true);
       },
       3},
      {"two fingers",
       [](engine::Input& in) {
         for (int f = 0; f < 2; ++f) in.BeginTouch(f, {100.0f * static_cast<float>(f), 100});
       },
       0},
      {"left mouse button", [](engine::Input& in) { in.SetMouseButton(0, true); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row clears the held input and starts game time at 0 again. It also
    // needs its screen size set anew.
    world_ = std::make_unique<engine::World>();
    PrepareScreen();
    auto console = AddConsole();
    world().RunFor(2.5);  // past the first cool-down, counted from game time 0
    row.hold(world().input());
    std::vector<double> toggledAt;
    bool shown = console->VisibleLog;
    const double start = world().time().time;
    // Over five seconds a held gesture toggles at about 0, 2 and 4 seconds, which makes three; the
    // next would come after 6.
    while (world().time().time - start < 5.0) {
      world().Step();
      if (console->VisibleLog != shown) {
        shown = console->VisibleLog;
        toggledAt.push_back(world().time().time);
      }
    }
    ASSERT_EQ(static_cast<int>(toggledAt.size()), row.toggles);
    for (size_t i = 1; i < toggledAt.size(); ++i) {
      // The console asks for more than two seconds, so the gap is strictly larger, yet the toggle
      // must come within one and a half frames of 1/60 s after that.
      EXPECT_GT(toggledAt[i] - toggledAt[i - 1], 2.0);
      EXPECT_LT(toggledAt[i] - toggledAt[i - 1], 2.0 + 1.5 / 60);
    }
    // An odd number of toggles leaves the window shown, an even number or none leaves it hidden.
    EXPECT_EQ(console->VisibleLog, row.toggles % 2 == 1);
  }
}

TEST_F(OstavGuiConsoleTest, TheLogWindowsTabsAnswerClicks) {
  auto console = AddConsole();
  EngineLog::Write(LogType::Error, "broken", "at Load()");
  EngineLog::Log("plain");
  console->VisibleLog = true;
  console->logTypeChoose_ = kLog;
  world().Step();
  EXPECT_EQ(LogLabels(*PassOf(engine::EventType::Repaint)), std::vector<std::string>{"plain"});

  // The "Error" tab: the first fifth of the toolbar row, left of the two top buttons.
  ClickAt(OstavGuiConsole::EDGE_X + (kWidth - 2 * OstavGuiConsole::EDGE_X) / 10, OstavGuiConsole::EDGE_Y + 15);
  // The click was at x = 16 + 1248 / 10 = 140.8 and y = 23, the middle of the first of five tabs.
  EXPECT_EQ(console->logTypeChoose_, kError);
  // The repaint of the frame that took the click already lists the new tab, with the trace as an
  // entry of its own.
  EXPECT_THAT(LogLabels(*PassOf(engine::EventType::Repaint)), ::testing::ElementsAre("broken", "at Load()"));
}

// --- The debug facts

TEST_F(OstavGuiConsoleTest, DebugButtonLogsTheFactsAndCopiesThemWithPurchaseDataRedacted) {
  // The clipboard calls in this test need the host classes, so they are registered before the
  // device interface is set up.
  native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
  CS::DeviceInterface::Init();
  // Both purchase texts contain the word SECRET, which the check further down searches for.
  const std::string secretPost = "orderId=77&sign=SECRET-POST-SIGNATURE";
  const std::string secretReply = "{\"token\":\"SECRET-REPLY-TOKEN\"}";
  struct Row {
    const char* name;
    std::function<void()> prepare;
    // A function and not a fixed text, because it is worked out after prepare has changed the
    // facts it reads.
    std::function<std::string()> expected;
  };
  // The order matters: the rows share static facts, and the first one needs them still unset.
  const Row rows[] = {
      {"before any configuration request", [] {},
       [] {
         // The channel has not been requested yet, so its line ends after the label while the
         // other lines are still there.
         return "登录服IP:, 端口:0\n版本号:1.02.3.4\nGameID:8\n渠道号:\nGetHTTPRequestUrl:\nGetHTTPRequestTxT:\n"
                "HttpPlatformDN:" +
                CommonVariable::HttpPlatformDN() +
                "\n----------充值相关-----------\n充值提交内容:\n充值回调内容:\n";
       }},
      {"after a configuration reply and a purchase",
       [&] {
         Platform::PlatformIp = "10.1.2.3";
         Platform::PlatformPort = 8600;
         // The channel source has to be in place before the request that reads it.
         Common::channelID = [] { return 1001u; };
         Common::RequestTokeId();
         DebugInfoStr::httpRequestURL = "https://api.example.test/clientupdate/apiindex?KindID=8";
         DebugInfoStr::httpRequestTxT = "{\"data\":{}}";
         DebugInfoStr::purchasePostData = secretPost;
         DebugInfoStr::purchaseCallBackInfo = secretReply;
       },
       [&] {
         return "登录服IP:10.1.2.3, 端口:8600\n版本号:1.02.3.4\nGameID:8\n渠道号:1001\n"
                "GetHTTPRequestUrl:https://api.example.test/clientupdate/apiindex?KindID=8\n"
                "GetHTTPRequestTxT:{\"data\":{}}\nHttpPlatformDN:" +
                CommonVariable::HttpPlatformDN() + "\n----------充值相关-----------\n充值提交内容:" +
                hx::RedactSecret(secretPost) + "\n充值回调内容:" + hx::RedactSecret(secretReply) + "\n";
       }},
  };
  Commons::set_version("1.02.3.4");
  auto console = AddConsole();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.prepare();
    // With another text on the clipboard first, a match below proves that this click wrote it.
    CS::DeviceInterface::CopyTextToClipboard("stale");
    // Drops the messages of earlier rows and of the set-up, so what is read afterwards comes from
    // this click.
    EngineLog::ClearRecent();
    // x = 590 and y = 20 lie inside the left button, which covers x from 540 to 640 and y from 0
    // to 40.
    ClickAt(kWidth / 2 - 50, 20);

    const std::string expected = row.expected();
    std::vector<std::string> logged;
    for (const auto& m : EngineLog::Recent()) {
      if (m.type == LogType::Log) logged.push_back(m.condition);
    }
    // Exactly one message: OnGUI runs in several passes per frame, but the button reports its
    // press in one of them.
    EXPECT_EQ(logged, std::vector<std::string>{expected});
    EXPECT_EQ(CS::DeviceInterface::CopyClipboardToText(), std::optional<std::string>(expected));
    // The log and the clipboard were just found equal to this text, so searching it covers both.
    EXPECT_EQ(expected.find("SECRET"), std::string::npos);
    // The console hears its own report, which becomes the newest entry of the Log tab.
    EXPECT_EQ(console->Entries(kLog).back(), expected);

    // The pressing pass leaves out the profiler button; the repaint draws it again. Nothing flips.
    EXPECT_FALSE(HasButton(*PassOf(engine::EventType::MouseUp), "查看性能信息"));
    EXPECT_TRUE(HasButton(*PassOf(engine::EventType::Repaint), "查看性能信息"));
    EXPECT_FALSE(console->VisibleProfiler);
  }
}

// --- The profiler

TEST_F(OstavGuiConsoleTest, ProfilerShowsFrameTimeMemoryAndSceneCountsSampledEveryHalfSecond) {
  // Two gigabytes in bytes. The 64-bit type is needed, as 2048 * 2^20 = 2^31 no longer fits a
  // signed 32-bit integer.
  CustPlayerPrefs::MemorySize = int64_t{2048} << 20;
  auto console = AddConsole();
  world().CreateObject("a");
  // An inactive child, there to show that the object count includes inactive objects.
  world().CreateObject("b", world().Find("a"))->SetActive(false);
  world().RunFrames(200);  // the smoothed frame time has settled on 1/60 s

  // Reads the label from the latest repaint, so call it again after each step. A text that cannot
  // be a sample stands for a window that was not drawn.
  auto profilerText = [&]() -> std::string {
    const GuiPass* repaint = PassOf(engine::EventType::Repaint);
    const GuiCommand* window = FindWindow(*repaint, OstavGuiConsole::PROFILER_WND_ID);
    if (window == nullptr) return "(no window)";
    EXPECT_EQ(window->rect, engine::Rect(0, 0, kWidth * 0.2f, kHeight * 0.5f));
    EXPECT_EQ(window->text, "");
    const auto labels = Find(*repaint, GuiCommandKind::Label, OstavGuiConsole::PROFILER_WND_ID);
    EXPECT_EQ(labels.size(), 1u);
    return labels.empty() ? std::string() : labels[0]->text;
  };
  EXPECT_EQ(profilerText(), "(no window)");
  // x = 790 and y = 20 lie inside the right button, which covers x from 740 to 840.
  ClickAt(kWidth / 2 + 150, 20);
  ASSERT_TRUE(console->VisibleProfiler);

  // The text is there after the first drawing, because sampleTime starts above the sampling
  // interval.
  const std::string first = profilerText();
  const auto lines = Lines(first);
  ASSERT_EQ(lines.size(), 15u) << first;
  EXPECT_EQ(first.back(), '\n');
  EXPECT_EQ(lines[0], "16.7 ms (60 fps)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[1], m, std::regex(R"(ReservedMem:(\d+\.\d\d)mb)"))) << lines[1];
  const double reserved = std::stod(m[1]);
  EXPECT_GT(reserved, 0);
  EXPECT_EQ(lines[2], "MemorySize:2048.00mb");
  ASSERT_TRUE(std::regex_match(lines[3], m, std::regex(R"(UsedPercent:(\d+\.\d\d)%)"))) << lines[3];
  // Both figures were rounded to two decimals when printed, so the share worked out from them can
  // differ slightly from the printed one.
  EXPECT_NEAR(std::stod(m[1]), reserved / 2048 * 100, 0.011);
  ASSERT_TRUE(std::regex_match(lines[4], m, std::regex(R"(UsedHeapSize:(\d+\.\d\d)mb)"))) << lines[4];
  EXPECT_LE(std::stod(m[1]), reserved);
  const auto objects = std::to_string(world().AllObjects().size());  // the inactive one included
  // The remaining ten lines are counts; the scene has objects but nothing that renders, so all
  // except the object count are 0.
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 5, lines.end()),
              ::testing::ElementsAre("UIDrawCall:0", "GameObjectNum:" + objects, "Vertexs:0", "RendererNum:0",
                                     "SpriteRendererNum:0", "ParticleSystemNum:0", "ParticlesNum:0", "MaterialNum:0",
                                     "AnimatorNum:0", "AnimationNum:0"));

  // Within half a second of gathered frame time the last text stays; then a new sample is taken.
  world().CreateObject("c");
  // Changed together with the new object, so the next check shows that neither reaches the text
  // before a new sample.
  CustPlayerPrefs::MemorySize = 0;
  world().Step();
  EXPECT_EQ(profilerText(), first);
  // Gathers enough frame time for another sample, which must pick up both changes.
  world().RunFor(0.5);
  const auto later = Lines(profilerText());
  ASSERT_EQ(later.size(), 15u);
  EXPECT_EQ(later[6], "GameObjectNum:" + std::to_string(world().AllObjects().size()));
  // An unknown device memory shows no share instead of an infinite one.
  EXPECT_EQ(later[2], "MemorySize:0.00mb");
  // Without the guard on the total, the division by 0 would print an infinite share.
  EXPECT_EQ(later[3], "UsedPercent:0.00%");

  // Game time paused from the start: no frame length, so no rate either.
  world_ = std::make_unique<engine::World>();
  PrepareScreen();
  // Set before the console is added, so its smoothed frame time stays at 0 from its first frame
  // on.
  world().set_timeScale(0);
  AddConsole();
  ClickAt(kWidth / 2 + 150, 20);
  // The rate is shown as 0 here, where 1 / 0 would have been infinite.
  EXPECT_EQ(Lines(profilerText())[0], "0.0 ms (0 fps)");
}

}  // namespace
}  // namespace hx::testing
