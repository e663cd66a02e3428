// Floating messages on their pools, and native dialogs answered by the simulated host.

#include "client/ui/messages/float_message_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/config/game_const.h"
#include "client/core/text/float_message_sink.h"
#include "client/platform/device/device_interface.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/resources/tables/local_text_table.h"
#include "client/testing/client_test_env.h"
#include "client/ui/messages/float_message_view.h"
#include "client/ui/messages/message_box.h"
#include "client/ui/messages/popup_scroll_label_window.h"
#include "client/ui/messages/toast_templates_test_util.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "widgets/controls/button.h"
#include "widgets/core/root.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"

namespace {

using ObjectPtr = std::shared_ptr<engine::SceneObject>;

// Runs the manager on templates built in memory. The replaced loader records each request and
// answers a frame later, so the coroutine really suspends.
class FloatMessageTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // At 0.1 s a frame the 3 s animation takes 30 frames, which the frame counts below rely on.
    UseVirtualFrames(0.1);
    // MakeToasts looks this name up; it must exist before the pools are built for the layer check
    // to mean anything.
    world().layers().SetName(9, "GalleryCell");
    auto root = world().CreateObject("UI Root");
    GameConst::uiRoot = root->AddComponent<widgets::Root>();
    GameConst::uiRootTransform = root->transform();
    templates_ = hx::testing::MakeToastTemplates(world());
    LoadResourceHook::loader = [this](std::string name, std::shared_ptr<CoroutineParam> param, bool, bool, bool, bool,
                                      std::string extension) -> engine::Task {
      requests.push_back(name + extension);
      co_await engine::NextFrame{};
      // Templates are keyed by the name without its extension, while the recorded request includes
      // it.
      param->param = templates_[name];
    };
  }
  FloatMessageManager& Manager() { return FloatMessageManager::getInstance(); }
  void InitAndLoad() {
    Manager().Init();
    // The two loads run one after the other and wait a frame each, so six frames leave some to
    // spare.
    world().RunFrames(6);
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(Manager().FloatMessageObjFactory->size(), 8u);
  }
  static engine::Transform& Holder(const ObjectPtr& toast) { return *toast->transform()->parent(); }

  std::map<std::string, ObjectPtr> templates_;
  std::vector<std::string> requests;
};

TEST_F(FloatMessageTest, NineToastsReuseTheOldestAndStackThirtyUnitsApart) {
  InitAndLoad();
  EXPECT_EQ(requests, (std::vector<std::string>{"GUI/UIPrefabs/Label_floatMessage.prefab",
                                                "GUI/UIPrefabs/Label_floatMessage_type2.prefab"}));
  const int32_t gallery = world().layers().NameToLayer("GalleryCell");
  // The front toast is the first handed out, hence the one the ninth message must take back.
  const ObjectPtr first = Manager().FloatMessageObjFactory->front();
  EXPECT_EQ(Holder(first).gameObject()->name(), "FloatParent");
  EXPECT_EQ(first->FindChild("FloatMessage")->layer(), gallery);
  EXPECT_FALSE(first->activeSelf());

  // No frame passes between the messages, so no tween can end: eight empty the pool and the ninth
  // has to recall the toast of m1.
  for (int i = 1; i <= 9; ++i) Manager().AddMessage("m" + std::to_string(i), false);
  const auto& shown = *Manager().CurrentShowObj();
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown.back(), first) << "the ninth took the oldest toast back";
  EXPECT_EQ(first->GetComponent<FloatMessageView>()->floatMessage->text(), "m9");
  for (size_t i = 0; i < shown.size(); ++i) {
    // Counts the messages that came after this one. The newest, at index 7, stays at 100; the
    // oldest, at index 0, was pushed seven times to 310.
    const float newer = static_cast<float>(shown.size() - 1 - i);
    EXPECT_FLOAT_EQ(Holder(shown[i]).localPosition().y, 100 + 30 * newer) << i;
    EXPECT_TRUE(shown[i]->activeSelf());
  }
  EXPECT_EQ(*Manager().arr_message, (std::vector<std::string>{"m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}));

  // The toast rises by 70 and fades over 3 s, then goes back to its pool.
  world().RunFrames(15);
  // After 1.5 s, half the duration, the symmetric easing is halfway through the 70 units; the
  // tolerance leaves room for frame timing.
  EXPECT_NEAR(shown.back()->transform()->localPosition().y, 35, 5);
  // Brings the total to 35 frames, or 3.5 s, safely past the end of both tweens.
  world().RunFrames(20);
  EXPECT_TRUE(Manager().CurrentShowObj()->empty());
  EXPECT_EQ(Manager().FloatMessageObjFactory->size(), 8u);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform()->localPosition(), engine::Vector3::zero());
}

TEST_F(FloatMessageTest, BeforeInitAndAfterClearNothingShows) {
  // Before Init the lists are null, so the text is neither shown nor recorded.
  Manager().AddMessage("early", true);
  EXPECT_EQ(Manager().CurrentShowObj(), nullptr);
  EXPECT_EQ(Manager().arr_message_type2, nullptr);

  InitAndLoad();
  hx::FloatMessageSink::Show("notice");  // the wiring's route for the system's own notices
  Manager().AddMessage("second kind", true);
  // One toast in each list shows that the notice took the first kind and that the kinds do not
  // mix.
  ASSERT_EQ(Manager().CurrentShowObj()->size(), 1u);
  ASSERT_EQ(Manager().currentShowObj_type2->size(), 1u);
  const ObjectPtr type2 = Manager().currentShowObj_type2->front();
  EXPECT_EQ(type2->name(), FloatMessageManager::kType2CloneName);
  // Second-kind holders start at zero, not at the height of 100 used for the first kind.
  EXPECT_EQ(Holder(type2).localPosition(), engine::Vector3::zero());

  // Taken before Clear so that its end, and its difference from the later root, can be checked.
  auto root = GameConst::FloatMessageRootUI();
  Manager().Clear();
  // Gives the destruction requested by Clear a frame to take effect.
  world().Step();
  EXPECT_FALSE(engine::Alive(root));
  EXPECT_FALSE(engine::Alive(type2));
  Manager().AddMessage("lost", false);
  EXPECT_TRUE(Manager().CurrentShowObj()->empty());
  // InitAndLoad cannot be used again here: it expects exactly two requests in total, and this
  // second load brings them to four.
  Manager().Init();
  world().RunFrames(6);
  Manager().AddMessage("back", false);
  EXPECT_EQ(Manager().CurrentShowObj()->size(), 1u);
  EXPECT_NE(GameConst::FloatMessageRootUI(), root) << "a new root";
}

// Sends dialogs to a simulated host and reads back what it was asked to show, so the whole route
// from Show1 or Show2 to the answer is covered.
class MessageBoxTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    // Dialogs stay open until the test chooses, which lets two be pending at once.
    host_.deviceUtil->profile().dialogAnswer = native::AutoAnswer::Wait;
    CS::DeviceInterface::Init();
    auto& texts = LocalTextTable::Instance();
    // Gets the failing first lookup over with before the two button texts are added by hand.
    try {
      texts.GetLocalString(0, "");  // no table file here: the table stays empty
    } catch (const std::exception&) {
    }
    texts.AddLocalString(187, "确定");
    texts.AddLocalString(188, "取消");
  }
  // Arguments of the newest dialog in call order: 3 and 4 are the button texts, 5 the receiver, 6
  // and 7 the messages of the two buttons.
  std::vector<engine::java::JavaValue> LastDialog() {
    return host_.deviceUtil->script().CallsOf("showMessageBox").back().args;
  }
  native::HostClasses host_;
};

TEST_F(MessageBoxTest, AnswersRunTheirActionOnceAndLaterDialogsReplaceThem) {
  int ok = 0, cancel = 0;
  MessageBox::Show1("更新完毕", [&] { ++ok; }, "");
  auto args = LastDialog();
  EXPECT_EQ(engine::java::FromJava<std::string>(args[4]), "确定") << "local text 187 on the one button";
  EXPECT_EQ(engine::java::FromJava<std::string>(args[7]), "OnOKClicked");
  ASSERT_TRUE(host_.deviceUtil->dialogs().Choose(false));  // the single button is the second one
  // The answer travels as a posted message, so the action runs during the next step and not inside
  // Choose.
  world().Step();
  EXPECT_EQ(ok, 1);
  // Repeats the answer by hand; the slot was emptied by the first one, so nothing runs.
  world().PostMessage("MessageBox", "OnOKClicked");
  world().Step();
  EXPECT_EQ(ok, 1) << "an answer runs its action at most once";

  // Show2 after Show1: answering the first dialog runs the second dialog's action.
  int firstAction = 0;
  MessageBox::Show1("one", [&] { ++firstAction; }, "好");
  MessageBox::Show2("two", [&] { ++ok; }, [&] { ++cancel; }, "", "");
  args = LastDialog();
  EXPECT_EQ(engine::java::FromJava<std::string>(args[3]), "确定");
  EXPECT_EQ(engine::java::FromJava<std::string>(args[4]), "取消");
  // Answers the older dialog. Its button sends OnOKClicked, whose slot now holds the action from
  // Show2, so ok goes from 1 to 2 and firstAction stays 0.
  ASSERT_TRUE(host_.deviceUtil->dialogs().Choose(false));
  world().Step();
  EXPECT_EQ(firstAction, 0);
  EXPECT_EQ(ok, 2);
  // The second button of the remaining dialog is its cancel button.
  ASSERT_TRUE(host_.deviceUtil->dialogs().Choose(false));
  world().Step();
  EXPECT_EQ(cancel, 1);

  // A throwing action is dropped like one that ran; one that opens a dialog keeps the new one's action.
  MessageBox::Show1("bad", [] { throw std::runtime_error("boom"); }, "");
  // Calls the answer directly, without the host, so the exception would reach the test if Run let
  // it through.
  MessageBox::OnOKClicked();
  EXPECT_EQ(MessageBox::callBackOK, nullptr);
  MessageBox::Show1("chain", [&] { MessageBox::Show1("next", [&] { ok += 10; }, ""); }, "");
  MessageBox::OnOKClicked();
  MessageBox::OnOKClicked();
  // The first answer opens "next" and stores its action, the second runs it: 2 + 10 = 12. Emptying
  // the slot after the call instead of before would have lost that action.
  EXPECT_EQ(ok, 12);
}

TEST_F(MessageBoxTest, ADialogAfterASceneChangeStillHasItsReceiver) {
  int ok = 0;
  MessageBox::Show1("before", [&] { ++ok; }, "");
  // Keeps the old receiver referenced, so the test can see it is no longer alive though the
  // pointer is still set.
  auto first = MessageBox::Instance();
  world().LoadScene();
  EXPECT_FALSE(engine::Alive(first));
  MessageBox::Show1("after", [&] { ++ok; }, "");
  EXPECT_TRUE(engine::Alive(MessageBox::Instance()));
  // Two dialogs are answered but ok ends at 1: the first answer uses up the action of "after",
  // which replaced that of "before", and the second finds an empty slot.
  host_.deviceUtil->dialogs().Choose(false);  // the dialog from before the change: its receiver is new
  host_.deviceUtil->dialogs().Choose(false);
  world().Step();
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(world().Find("MessageBox"));
}

class PopupWindowTest : public hx::testing::ShellTest {};

TEST_F(PopupWindowTest, TheScrollTextWindowShowsItsTextsOnItsLayerAndClosesOnItsButton) {
  world().layers().SetName(9, "GalleryCell");
  auto object = world().CreateObject("PopupScrollLabelWindow");
  auto title = world().CreateObject("Title", object)->AddComponent<widgets::Label>();
  auto content = world().CreateObject("Content", object)->AddComponent<widgets::Label>();
  auto close = world().CreateObject("Close", object)->AddComponent<widgets::Button>();
  auto window = object->AddComponent<PopupScrollLabelWindow>();
  EXPECT_EQ(PopupScrollLabelWindow::Instance(), window);
  // The widgets are linked by hand before the first step, in place of a loaded prefab.
  window->LbTitle = title;
  window->LbContent = content;
  window->BtnClose = close;
  world().Step();
  EXPECT_EQ(object->layer(), 9);
  // The child is checked too, since a layer set on the window alone would leave its texts behind.
  EXPECT_EQ(content->gameObject()->layer(), 9);
  window->UpdateView("公告", "第一行\n第二行");
  EXPECT_EQ(title->text(), "公告");
  EXPECT_EQ(content->text(), "第一行\n第二行");
  close->OnClick();
  // The click only takes full effect with this step; afterwards the object is gone and Instance()
  // no longer returns the window.
  world().Step();
  EXPECT_FALSE(engine::Alive(object));
  EXPECT_EQ(PopupScrollLabelWindow::Instance(), nullptr);
}

}  // namespace
