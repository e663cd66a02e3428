// The UI widget and event-listener helpers, driven by Lua on a small UI whose widgets the tests register by
// id and read back by id; clicks go through the toolkit's event camera.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/resources/tables/local_text_table.h"
#include "client/scripting/utility/lua_utility_test_env.h"
#include "client/testing/client_test_env.h"
#include "engine/app/screen.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "widgets/controls/button.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/input/event_camera.h"
#include "widgets/input/event_listener.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/text/label.h"

namespace {

using engine::Color;
using engine::SceneObject;
using widgets::EventListener;

// Ids of the UI (a 1280 × 720 screen whose design is the screen, 1 unit = 1 pixel):
//   1  the object "Target", a 100 × 100 clickable sprite at the centre   2  its sprite
//   3  the label "Title"    4  the texture widget "Photo"
//   5  the button "Ok" with a box collider      6  the button "Bare" without one
class WidgetHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  // Builds the whole UI before any id is registered, then defines the Lua functions that the tests
  // share. The order of the Register calls must match the id list above the class, because the
  // chunks use the bare numbers.
  void SetUp() override {
    LuaUtilityTest::SetUp();
    world().screen().set_width(1280);
    world().screen().set_height(720);
    auto ui = world().CreateObject("UIRoot");
    ui->AddComponent<widgets::Root>();
    auto cameraObject = world().CreateObject("Camera", ui);
    auto camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    // The near plane lies behind the camera, because camera and widgets share z = 0 and would
    // otherwise be cut off.
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    cameraObject->AddComponent<widgets::EventCamera>();
    ui->AddComponent<widgets::Panel>();

    target = world().CreateObject("Target", ui);
    sprite = target->AddComponent<widgets::Sprite>();
    sprite->SetDimensions(100, 100);
    // The two atlas entries differ in size from each other and from the 100 × 100 sprite, so a
    // test can tell whether a sprite change also resized the widget.
    sprite->set_atlas(std::make_shared<widgets::Atlas>(
        "icons", nullptr, std::vector<engine::SpriteRect>{{"coin", 0, 0, 24, 16}, {"gem", 0, 0, 8, 8}}));
    sprite->set_spriteName("coin");
    // As large as the sprite, so a click hits the target up to 50 pixels from the centre on each
    // axis.
    target->AddComponent<engine::BoxCollider>()->size = {100, 100, 0};
    label = world().CreateObject("Title", ui)->AddComponent<widgets::Label>();
    photo = world().CreateObject("Photo", ui)->AddComponent<widgets::TextureWidget>();
    ok = world().CreateObject("Ok", ui)->AddComponent<widgets::Button>();
    okCollider = ok->gameObject()->AddComponent<engine::BoxCollider>();
    // Deliberately left without a collider, for the error case of SetButtonState.
    bare = world().CreateObject("Bare", ui)->AddComponent<widgets::Button>();
    Register(target, 1);
    Register(sprite, 2);
    Register(label, 3);
    Register(photo, 4);
    Register(ok, 5);
    Register(bare, 6);
    // Text counts its arguments with select('#'), so a nil among them still shows up as "nil"
    // instead of ending the list. Record returns a function that appends its tag and arguments to
    // Seen, for example "OnHover:Target true".
    Run(R"(
      U = LuaUtilityFunction
      -- Every argument as text: objects by name, vectors as (x,y).
      function Text(...)
        local out = {}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          if type(v) == 'table' and v.x ~= nil then v = '(' .. v.x .. ',' .. v.y .. ')'
          elseif type(v) == 'userdata' and v.name ~= nil then v = v.name end
          out[i] = tostring(v)
        end
        return table.concat(out, ' ')
      end
      Seen = {}
      function Record(tag) return function(...) Seen[#Seen + 1] = tag .. ':' .. Text(...) end end
    )");
  }
  void TearDown() override {
    // These are statics that outlive the fixture; without the reset the number format and the text
    // table of one test would leak into the next.
    BaseConfig::showMillesimal = false;
    LocalTextTable::ResetStatics();
    LuaUtilityTest::TearDown();
  }

  // Each row's chunk runs, then its reading of the widgets must give the expected text.
  struct Row {
    // The chunk may be empty, when a row only reads what the row before it left behind.
    const char* chunk;
    std::function<std::string()> read;
    const char* expected;
  };
  // Nothing is reset between rows, so their order matters: a later row may expect the values set
  // by an earlier one.
  void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      Run(row.chunk);
      EXPECT_EQ(row.read(), row.expected) << row.chunk;
    }
  }

  // The records of the listener calls since the last look, joined by "|".
  std::string Seen() {
    const std::string all = Eval("table.concat(Seen, '|')");
    // Emptied after each look, so the next call reports only newer records and an empty result
    // means that nothing was called.
    Run("Seen = {}");
    return all;
  }
  // Takes screen pixels. Press and release fall into separate steps, so the toolkit sees the
  // button down in one frame and up in the next, which makes a click.
  void Click(engine::Vector2 screen) {
    world().input().set_mousePosition({screen.x, screen.y, 0});
    world().input().SetMouseButton(0, true);
    world().Step();
    world().input().SetMouseButton(0, false);
    world().Step();
  }
  static std::string Rgba(Color c) {
    // Adding 0.5 rounds to the nearest byte; plain truncation could turn a 128 that came back as
    // 127.99 into 127.
    return std::to_string(static_cast<int>(c.r * 255 + 0.5f)) + "," + std::to_string(static_cast<int>(c.g * 255 + 0.5f)) +
           "," + std::to_string(static_cast<int>(c.b * 255 + 0.5f)) + "," + std::to_string(static_cast<int>(c.a * 255 + 0.5f));
  }

  std::shared_ptr<SceneObject> target;
  std::shared_ptr<widgets::Sprite> sprite;
  std::shared_ptr<widgets::Label> label;
  std::shared_ptr<widgets::TextureWidget> photo;
  std::shared_ptr<widgets::Button> ok, bare;
  // Kept apart from the button so that tests can check the collider's own enabled flag.
  std::shared_ptr<engine::BoxCollider> okCollider;
};

TEST_F(WidgetHelpersTest, EachListenerHelperFillsItsSlotAndTheToolkitCallsItWithItsArguments) {
  auto other = world().CreateObject("Other");
  // Each row names the helper's suffix, fires the matching toolkit event and gives the text that
  // Record should produce. For OnDragOver and OnDragOut the other object is passed in but does not
  // reach the script, while OnDrop hands over both objects.
  const struct {
    const char* helper;
    std::function<void(EventListener&)> fire;
    const char* seen;
  } rows[] = {
      {"OnSubmit", [](EventListener& l) { l.OnSubmit(); }, "Target"},
      {"OnClick", [](EventListener& l) { l.OnClick(); }, "Target"},
      {"OnDoubleClick", [](EventListener& l) { l.OnDoubleClick(); }, "Target"},
      {"OnHover", [](EventListener& l) { l.OnHover(true); }, "Target true"},
      {"OnPress", [](EventListener& l) { l.OnPress(false); }, "Target false"},
      {"OnSelect", [](EventListener& l) { l.OnSelect(true); }, "Target true"},
      {"OnScroll", [](EventListener& l) { l.OnScroll(0.5f); }, "Target 0.5"},
      {"OnDragStart", [](EventListener& l) { l.OnDragStart(); }, "Target"},
      {"OnDragOver", [&](EventListener& l) { l.OnDragOver(other); }, "Target"},
      {"OnDragOut", [&](EventListener& l) { l.OnDragOut(other); }, "Target"},
      {"onDragEnd", [](EventListener& l) { l.OnDragEnd(); }, "Target"},
      {"OnDrag", [](EventListener& l) { l.OnDrag({3, -4}); }, "Target (3,-4)"},
      {"OnDrop", [&](EventListener& l) { l.OnDrop(other); }, "Target Other"},
      {"OnTooltip", [](EventListener& l) { l.OnTooltip(false); }, "Target false"},
  };
  for (const auto& row : rows) {
    const std::string helper = std::string("U.AddEventLister_") + row.helper;
    // Two functions are set in a row on the same slot. Only the second tag may show up, which
    // proves that a helper replaces the function instead of adding to it.
    Run(helper + "(1, Record('first')) " + helper + "(1, Record('" + row.helper + "'))");
    auto listeners = target->GetComponents<EventListener>();
    // The listener is shared by all helpers: it is still the only one after the last row, and the
    // later rows find the one the first row created. Asserted because the next line indexes the
    // list.
    ASSERT_EQ(listeners.size(), 1u) << "one listener per object";
    row.fire(*listeners[0]);
    EXPECT_EQ(Seen(), std::string(row.helper) + ":" + row.seen) << "only the second function is called";
    // Firing the event again with an empty slot must be harmless, so the record stays empty.
    Run(helper + "(1, nil)");
    row.fire(*listeners[0]);
    EXPECT_EQ(Seen(), "") << row.helper << ": nil empties the slot";
    EXPECT_NE(ErrorOf(helper + "(-1, Record('x'))").find("no object under id -1"), std::string::npos) << row.helper;
    // Id 2 is registered, but to the sprite component; these helpers want the object itself, id 1.
    EXPECT_NE(ErrorOf(helper + "(2, Record('x'))"), "") << row.helper << ": a sprite's id is no scene object";
  }
}

TEST_F(WidgetHelpersTest, AClickThroughTheToolkitReachesTheListenerWhichReadsTheCurrentTouch) {
  // The position is read inside the click handler, because only then is there a current touch. The
  // zeros passed in are placeholders: the coordinates come back as return values.
  Run("U.AddEventLister_OnClick(1, function(go) Seen[#Seen + 1] = go.name .. ' ' .. Text(U.GetCurrentTouchPos(0, 0)) end)");
  EXPECT_EQ(Eval("Text(U.GetCurrentTouchPos(nil, nil))"), "0 0") << "no current touch outside event handling";
  // The target covers x 590..690 and y 310..410 around the screen centre (640, 360), so this point
  // is inside it and (100, 100) is outside.
  Click({650, 370});
  EXPECT_EQ(Seen(), "Target 650 370");
  Click({100, 100});
  EXPECT_EQ(Seen(), "") << "beside the target";
}

TEST_F(WidgetHelpersTest, LabelHelpers) {
  Register(ok, 0);  // a button where a label is meant
  // The rows build on one label. The first effect row sets the colour before the style, so the
  // colour is lost and the label still shows its default; the next row repeats the colour and it
  // sticks. Style 3 is the last valid one, hence 4 changes nothing. The flag 2 counts as off: it
  // picks the bottom gradient colour and later switches the gradient off. In the last row, 25 - 25
  // is id 0, which holds a button.
  Check({
      {"U.SetLabelValue(3, 'Gold')", [&] { return label->text(); }, "Gold"},
      {"U.SetLabelColor(3, 255, 128, 0, 64)", [&] { return Rgba(label->color()); }, "255,128,0,64"},
      // Bytes from numbers outside 0..255 are clamped.
      {"U.SetLabelColor(3, 300, -5, 10.7, 255)", [&] { return Rgba(label->color()); }, "255,0,10,255"},
      // The effect colour only sticks once the label has an effect.
      {"U.SetLabelEffectColor(3, 255, 0, 0, 255) U.SetLabelEffectStyle(3, 1)", [&] { return Rgba(label->effectColor()); },
       "0,0,0,255"},
      {"U.SetLabelEffectColor(3, 255, 0, 0, 255)", [&] { return Rgba(label->effectColor()); }, "255,0,0,255"},
      {"U.SetLabelEffectStyle(3, 3)", [&] { return std::to_string(static_cast<int>(label->effectStyle())); }, "3"},
      {"U.SetLabelEffectStyle(3, 4)", [&] { return std::to_string(static_cast<int>(label->effectStyle())); }, "3"},
      // Gradient colours only while the gradient is on.
      {"U.SetLabelGradientColor(3, 1, 1, 2, 3, 4)", [&] { return Rgba(label->gradientTop()); }, "255,255,255,255"},
      {"U.SetLabelGradientActive(3, 1) U.SetLabelGradientColor(3, 1, 1, 2, 3, 4)",
       [&] { return Rgba(label->gradientTop()); }, "1,2,3,4"},
      {"U.SetLabelGradientColor(3, 2, 5, 6, 7, 8)", [&] { return Rgba(label->gradientBottom()) + " " + Rgba(label->gradientTop()); },
       "5,6,7,8 1,2,3,4"},
      {"U.SetLabelGradientActive(3, 2)", [&] { return std::to_string(label->applyGradient()); }, "0"},
      // Missing labels: nothing.
      {"U.SetLabelValue(-1, 'x') U.SetLabelValue(2, 'x') U.SetLabelColor(25 - 25, 0, 0, 0, 0)",
       [&] { return label->text(); }, "Gold"},
  });
}

TEST_F(WidgetHelpersTest, NumberTextsOfLabels) {
  // Read as a resource is: by its lower-cased name in the data folder.
  hx::testing::WriteText(Data() / ("loadresources/table/pkwz_localtext" + LanguageManager::Instance().LanguageSuffix() + ".csv"),
                         "\xEF\xBB\xBFid,value\nx\ny\n190,元\n");
  // Turns on the thousands separators that the expected texts contain; TearDown turns them off
  // again.
  BaseConfig::showMillesimal = true;
  // Bit 8 of the second value, 1 << 8 = 256, decides whether prize amounts are shown; 0 clears it,
  // and the lottery text then falls back to the plain number, as the third row expects.
  const auto showPrizeAmounts = [](bool on) {
    ViewVisibilityManager::Instance().InitDataFromHttp(0, on ? int64_t{1} << 8 : 0);
  };
  // A prize amount is the number divided by 1000 with the unit from the text table: 1500 becomes
  // 1.5元. Further decimals are cut, not rounded, so 999 becomes 0.99元. The last row uses ids that
  // hold no label and therefore expects the text of the row before it.
  const struct {
    bool prizeAmounts;
    const char* chunk;
    const char* text;
    float spacingX;
  } rows[] = {
      {true, "U.ChangeLotteryLabel(3, 1500, 1, 1)", "1.5元", -6},
      {true, "U.ChangeLotteryLabel(3, 1500, 0, 1)", "1,500", 0},
      {false, "U.ChangeLotteryLabel(3, 1500, 1, 0)", "1,500", 0},
      {true, "U.ChangeLotteryLabel(3, 999, 1, 2)", "0.99元", 0},
      {true, "U.ChangeNumsTypes(3, 1234567)", "1,234,567", 0},
      {true, "U.ChangeLotteryLabel(-1, 5, 1, 1) U.ChangeNumsTypes(2, 5)", "1,234,567", 0},
  };
  for (const auto& row : rows) {
    showPrizeAmounts(row.prizeAmounts);
    // The helper sets the narrower spacing but does not undo it, so without this reset the -6 of
    // the first row would show up in the following ones.
    label->set_spacingX(0);
    Run(row.chunk);
    EXPECT_EQ(label->text(), row.text) << row.chunk;
    EXPECT_EQ(label->spacingX(), row.spacingX) << row.chunk;
  }
  // Only while the label's own flag is on.
  label->gameObject()->SetActive(false);
  Run("U.ChangeNumsTypes(3, 42)");
  // Still the text from the table above, so 42 was not written.
  EXPECT_EQ(label->text(), "1,234,567");
}

TEST_F(WidgetHelpersTest, SpriteHelpersAndTheGreySwitch) {
  Run("U.SetSpriteColor(2, 10, 20, 30, 40)");
  EXPECT_EQ(Rgba(sprite->color()), "10,20,30,40");
  // Grey replaces any tint, and off again is white, not the colour before.
  Run("U.SetGrey(2, 1)");
  EXPECT_EQ(Rgba(sprite->color()), "0,255,255,255");
  // Two ids in one chunk: the sprite goes back to white while the texture widget turns grey.
  Run("U.SetGrey(2, 0) U.SetGrey(4, 1)");
  EXPECT_EQ(Rgba(sprite->color()), "255,255,255,255");
  EXPECT_EQ(Rgba(photo->color()), "0,255,255,255") << "a texture is a basic sprite too";

  Run("U.SetSprite(2, 'gem', 0)");
  EXPECT_EQ(sprite->spriteName(), "gem");
  // With the pixel-perfect flag off only the picture changes; the widget keeps the size from
  // SetUp, although gem is 8 × 8.
  EXPECT_EQ(sprite->width(), 100);
  Run("U.SetSprite(2, 'coin', 1)");
  EXPECT_EQ(sprite->width(), 24) << "the sprite's own size";
  EXPECT_EQ(sprite->height(), 16);
  // Each call aims at an id of the wrong kind or at none: a texture widget is no Sprite, and a
  // label is no BasicSprite. The checks below look for side effects on the real sprite and the
  // label.
  Run("U.SetSprite(4, 'gem', 1) U.SetSprite(-1, 'gem', 1) U.SetSpriteColor(4, 0, 0, 0, 0) U.SetGrey(3, 1)");
  EXPECT_EQ(sprite->spriteName(), "coin");
  EXPECT_EQ(Rgba(label->color()), "255,255,255,255") << "a label is no basic sprite";

  // The web picture becomes the widget's main texture; a missing widget is handed on and gets nothing.
  const auto file = world().root() / "web" / "Avatar.png";
  // The picture is made here and loaded through a file url, so the test needs no network. Its 6 ×
  // 4 size is what identifies it after loading.
  const auto png = engine::Texture2D("p", engine::PixelImage(6, 4, {9, 8, 7, 255})).EncodeToPNG();
  hx::testing::WriteText(file, std::string(png.begin(), png.end()));
  // Passed as a global, so the path needs no quoting inside a Lua chunk.
  lua().GetTable("_G").Set("Url", "file://" + file.string());
  Run("U.LoadWebTexture(-1, Url) U.LoadWebTexture(4, Url) U.LoadWebTexture(4, nil)");
  // Loading finishes some time after the call, so the world is pumped until the texture appears.
  // The assertion guards the dereference below. The nil url that followed the real one must not
  // have prevented the load.
  ASSERT_TRUE(PumpUntil([&] { return photo->mainTexture() != nullptr; }));
  EXPECT_EQ(photo->mainTexture()->width(), 6);
}

TEST_F(WidgetHelpersTest, ButtonHelpers) {
  // State 0 is Normal and 3 is Disabled, and the second number is the collider's flag. A flag of 2
  // counts as off, hence "3 0". Colour types 5 and 0 change nothing, and type 5 raises no error
  // even for id -1, because the type is checked before the button. The final "00" joins two
  // readings, the state of a missing button and the enabled flag of a label's id.
  Check({
      {"U.SetButtonState(5, 0)", [&] { return std::to_string(static_cast<int>(ok->state())) + " " + std::to_string(okCollider->enabled()); },
       "3 0"},
      {"", [&] { return Eval("U.GetButtonState(5)"); }, "3"},
      {"U.SetButtonState(5, 1)", [&] { return std::to_string(static_cast<int>(ok->state())) + " " + std::to_string(okCollider->enabled()); },
       "0 1"},
      {"U.SetButtonState(5, 2)", [&] { return Eval("U.GetButtonState(5)") + " " + std::to_string(okCollider->enabled()); }, "3 0"},
      {"U.SetButtonEnabled(5, 0)", [&] { return Eval("U.IsButtonEnabled(5)") + " " + std::to_string(ok->isEnabled()); }, "0 0"},
      {"U.SetButtonEnabled(5, 1)", [&] { return Eval("U.IsButtonEnabled(5)"); }, "1"},
      {"U.SetButtonColors(5, 255, 0, 0, 1)", [&] { return Rgba(ok->defaultColor()); }, "255,0,0,255"},
      {"U.SetButtonColors(5, 0, 255, 0, 2)", [&] { return Rgba(ok->hover); }, "0,255,0,255"},
      {"U.SetButtonColors(5, 0, 0, 255, 3)", [&] { return Rgba(ok->pressed); }, "0,0,255,255"},
      {"U.SetButtonColors(5, 1, 2, 3, 4)", [&] { return Rgba(ok->disabledColor); }, "1,2,3,255"},
      {"U.SetButtonColors(5, 9, 9, 9, 5) U.SetButtonColors(5, 9, 9, 9, 0) U.SetButtonColors(-1, 9, 9, 9, 5)",
       [&] { return Rgba(ok->defaultColor()) + " " + Rgba(ok->hover) + " " + Rgba(ok->pressed) + " " + Rgba(ok->disabledColor); },
       "255,0,0,255 0,255,0,255 0,0,255,255 1,2,3,255"},
      // Missing buttons: nothing, and zeros.
      {"U.SetButtonState(-1, 1) U.SetButtonEnabled(3, 0)", [&] { return Eval("U.GetButtonState(-1)") + Eval("U.IsButtonEnabled(3)"); },
       "00"},
  });
  // A button without a box collider still changes its state before the error.
  EXPECT_NE(ErrorOf("U.SetButtonState(6, 0)").find("no box collider"), std::string::npos);
  EXPECT_EQ(bare->state(), widgets::Button::State::Disabled);
  // With a valid type the same missing id does raise an error, unlike in the row above that used
  // type 5.
  EXPECT_NE(ErrorOf("U.SetButtonColors(-1, 1, 2, 3, 1)").find("no object under id -1"), std::string::npos);
}

}  // namespace
