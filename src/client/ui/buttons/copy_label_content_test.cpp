/*
 * Sends clicks through the pointer and checks two results: the clipboard text and the latest
 * floating notice. The fixture registers host classes behind the device interface, puts two local
 * texts in the table and serves the notice templates from memory. This has to be in place before a
 * click, since OnClick goes through the device interface, the text table and the notice manager in
 * turn.
 */
#include "client/ui/buttons/copy_label_content.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/platform/device/device_interface.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/resources/tables/local_text_table.h"
#include "client/ui/buttons/buttons_test_env.h"
#include "client/ui/messages/float_message_manager.h"
#include "client/ui/messages/toast_templates_test_util.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "widgets/text/label.h"

namespace {

class CopyLabelContentTest : public hx::testing::ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    // Registered before DeviceInterface::Init, so the interface starts with the host classes in
    // place.
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    CS::DeviceInterface::Init();
    auto& texts = LocalTextTable::Instance();
    try {
      // Asked for before the texts are added, with an exception from the lookup dropped, so the
      // two strings below go into a table whose load has been tried.
      texts.GetLocalString(0, "");  // no table file here: the table stays empty
    } catch (const std::exception&) {
    }
    texts.AddLocalString(161, "复制成功");
    texts.AddLocalString(500, "邀请码已复制");
    toasts_ = hx::testing::MakeToastTemplates(world());
    LoadResourceHook::loader = [this](std::string name, std::shared_ptr<CoroutineParam> param, bool, bool, bool, bool,
                                      std::string) -> engine::Task {
      // Fills the record at once, without a bundle. A name that isn't in the map gives a null
      // object.
      param->param = toasts_[name];
      co_return;
    };
    // Comes after the hook is set, so that loads made from here on are served by it.
    FloatMessageManager::getInstance().Init();
    world().RunFrames(4);
  }
  std::optional<std::string> Clipboard() { return CS::DeviceInterface::CopyClipboardToText(); }
  std::vector<std::string> Notices() { return *FloatMessageManager::getInstance().arr_message; }

  native::HostClasses host_;
  std::map<std::string, std::shared_ptr<engine::SceneObject>> toasts_;
};

TEST_F(CopyLabelContentTest, AClickCopiesTheSetTextOrTheLabelsAndTellsSo) {
  struct Case {
    const char* cpyContent;
    int32_t notice;
    const char* copied;
    const char* told;
  };
  // The first row leaves cpyContent empty, so the label's room 8 is copied; the other two show the
  // set text winning over that same label.
  const std::vector<Case> cases = {
      {"", 161, "room 8", "复制成功"},
      {"INVITE-42", 161, "INVITE-42", "复制成功"},
      {"INVITE-42", 500, "INVITE-42", "邀请码已复制"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copied);
    auto object = MakeButton("Code");
    object->AddComponent<widgets::Label>()->set_text("room 8");
    auto copy = object->AddComponent<CopyLabelContent>();
    copy->cpyContent = c.cpyContent;
    copy->copyCompleteMsg = c.notice;
    // Start has to run before the click, as it is what finds the label.
    world().Step();
    Click({});
    EXPECT_EQ(Clipboard(), c.copied);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back(), c.told);
    // Removed so that the next row's button, made at the same point, is the one under the pointer.
    world().DestroyImmediate(object);
  }
}

TEST_F(CopyLabelContentTest, WithoutALabelOrATextNothingIsCopiedOrTold) {
  // A known text goes in first, so that an overwrite would show, even one with an empty string.
  CS::DeviceInterface::CopyTextToClipboard("before");
  auto object = MakeButton("Code");
  object->AddComponent<CopyLabelContent>();
  world().Step();
  Click({});
  EXPECT_EQ(Clipboard(), "before");
  EXPECT_TRUE(Notices().empty());
}

}  // namespace
