// The scene, geometry and widget helpers as the scripts call them: case tables run through real Lua on the
// registered library, and the scene operations on a small UI.

#include "client/ui/scene/scene_helper_func.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "client/core/config/game_const.h"
#include "client/platform/device/device_interface.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/testing/client_test_env.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "engine/render/camera.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"
#include "native/host_classes.h"
#include "widgets/text/label.h"
#include "widgets/tweens/value_tweens.h"

namespace {

using TemplatePlugins::Utility::SceneHelperFunc;

// Drives the helpers through two routes: Lua snippets that use the library table H, and direct C++
// calls on objects in the test world. In the snippets, check() appends the name of a failed case
// to the global list failures, and Failures() joins that list, so comparing it with an empty text
// reports the broken cases by name. SetGlobal hands C++ objects to a snippet, and their state is
// then read back in C++. Tests that depend on time or on deferred destruction advance the world by
// hand before they look.
class SceneHelperTest : public hx::testing::ShellTest {
 protected:
  // The script at the end reads the library table, so it has to follow Bind. The lock is a local
  // and is held until SetUp returns, covering both the binding and the script.
  void SetUp() override {
    ShellTest::SetUp();
    state_ = std::make_unique<luabind::LuaState>();
    state_->FinishOnMainThread();
    state_->Start();
    auto lock = state_->Lock();
    LuaBinder::Bind(*state_);
    state_->DoString(R"(
      H = TemplatePlugins.Utility.OstavEngineHelperFunc
      V = Vector3.New
      failures = {}
      function near(a, b) return math.abs(a - b) < 1e-4 end
      function check(name, ok) if not ok then failures[#failures + 1] = name end end
    )");
  }
  // Takes things down in the reverse order of SetUp: the Lua state goes while the shell it was
  // started in still stands.
  void TearDown() override {
    state_->Dispose();
    state_.reset();
    ShellTest::TearDown();
  }
  // Push leaves the value on top of the Lua stack and lua_setglobal pops it, so the stack is as
  // deep afterwards as before.
  template <typename T>
  void SetGlobal(const char* name, const std::shared_ptr<T>& value) {
    luabind::Stack<std::shared_ptr<T>>::Push(state_->L(), value);
    lua_setglobal(state_->L(), name);
  }
  // The text is copied into a std::string before the pop, because the pointer from lua_tostring is
  // good only while the value stays on the stack. With no failures table.concat gives an empty
  // string, not nil.
  std::string Failures() {
    state_->DoString("__f = table.concat(failures, ', ')");
    lua_getglobal(state_->L(), "__f");
    std::string text = lua_tostring(state_->L(), -1);
    lua_pop(state_->L(), 1);
    return text;
  }

  std::unique_ptr<luabind::LuaState> state_;
};

TEST_F(SceneHelperTest, AnglesAndVectorRotationsFromTheScripts) {
  // NormalizeAngle adds or takes off a single turn, hence 725 gives 365 and -400 gives -40, and
  // 360 itself stays. The directions differ too: VectorRotateZ takes degrees and turns +y towards
  // +x, while RotateAngleAxis takes radians and turns +x towards +y about +z.
  state_->DoString(R"(
    for _, c in ipairs({{-30, 330}, {360, 360}, {725, 365}, {-400, -40}, {45, 45}}) do
      check("NormalizeAngle " .. c[1], H.NormalizeAngle(c[1]) == c[2])
    end
    local function same(a, b) return near(a.x, b.x) and near(a.y, b.y) and near(a.z, b.z) end
    check("Y axis", same(H.VectorRotateY(V(0, 0, 1), 90), V(1, 0, 0)))
    check("Z axis", same(H.VectorRotateZ(V(0, 1, 0), 90), V(1, 0, 0)))
    check("Y forms agree", same(H.VectorRotateY(90), H.VectorRotateY(V(0, 0, 1), 90)))
    check("Z forms agree", same(H.VectorRotateZ(30), H.VectorRotateZ(V(0, 1, 0), 30)))
    check("axis rotation", same(H.RotateAngleAxis(V(1, 0, 0), math.pi / 2, V(0, 0, 1)), V(0, 1, 0)))
    check("Multiply", H.Multiply(V(1, 0, 0), V(0, 1, 0), V(0, 0, 0)) == 1)
    check("CrossProduct", H.CrossProduct(V(0, 1, 0), V(1, 0, 0)) == -1)
  )");
  EXPECT_EQ(Failures(), "");
}

TEST_F(SceneHelperTest, SegmentsRaysAndQuadrilateralsFromTheScripts) {
  // Touching counts as crossing, so a shared end and a collinear overlap are true. In "one side"
  // the bounding boxes overlap and the first straddle test passes with 0.4 and 0.1; the second
  // rejects the pair with -1 and 0.5. A zero direction shrinks the ray to its start point, which
  // misses the square. For IsContain the point (1, 0.5) lies on an edge and is inside.
  state_->DoString(R"(
    local cross = {
      {V(0,0), V(2,2), V(0,2), V(2,0), true, "crossing"},
      {V(0,0), V(1,0), V(1,0), V(2,5), true, "shared end"},
      {V(0,0), V(1,0), V(2,0), V(3,0), false, "boxes apart"},
      {V(0,0), V(1,1), V(0,1), V(0.4,0.9), false, "one side"},
      {V(0,0), V(2,0), V(1,0), V(3,0), true, "collinear overlap"},
    }
    for _, c in ipairs(cross) do check("CheckCross " .. c[6], H.CheckCross(c[1], c[2], c[3], c[4]) == c[5]) end
    local sq = {V(5,-1), V(6,-1), V(6,1), V(5,1)}
    check("ray towards", H.LineCrossRect(V(0,0), V(1,0), sq[1], sq[2], sq[3], sq[4]) == true)
    check("ray away", H.LineCrossRect(V(0,0), V(-1,0), sq[1], sq[2], sq[3], sq[4]) == false)
    check("zero ray", H.LineCrossRect(V(0,0), V(0,0), sq[1], sq[2], sq[3], sq[4]) == false)
    local u = {V(0,0), V(1,0), V(1,1), V(0,1)}
    for _, c in ipairs({{V(0.5,0.5), true}, {V(1,0.5), true}, {V(1.5,0.5), false}, {V(0.5,-0.1), false}}) do
      check("IsContain " .. c[1].x .. "," .. c[1].y, H.IsContain(u[1], u[2], u[3], u[4], c[1]) == c[2])
    end
    for _, c in ipairs({{V(1,0,0), 1}, {V(-1,0,0), -1}, {V(0,0,5), 0}}) do
      check("EvaluatePointToLine " .. c[1].x, H.EvaluatePointToLine(c[1], V(0,0,0), V(0,0,1)) == c[2])
    end
    check("GetFinalName file", H.GetFinalName("a/b/c.png") == "c.png")
    check("GetFinalName folder", H.GetFinalName("a/b/") == "a/b/")
  )");
  EXPECT_EQ(Failures(), "");
}

TEST_F(SceneHelperTest, LabelColoursFromHexTexts) {
  auto label = world().CreateObject("Label")->AddComponent<widgets::Label>();
  SetGlobal("label", label);
  // The texts go to the main colour, gradient top, gradient bottom and effect colour in that
  // order. The hash and the spaces are ignored, so the first is FF0080, and 80 hex is 128. A nil
  // leaves its colour alone.
  state_->DoString(R"(H.Sixteen2RGB(label, "#FF 00 80", "FF008", nil, "00ff00"))");
  EXPECT_EQ(label->color(), engine::Color(1, 0, 128 / 255.0f, 1));
  // A newly built label supplies the default to compare with, since nothing has set this gradient
  // yet.
  EXPECT_EQ(label->gradientTop(), widgets::Label().gradientTop()) << "five digits change nothing";
  EXPECT_EQ(label->effectColor(), engine::Color(0, 1, 0, 1));
  state_->DoString(R"(H.Sixteen2RGB(label, "010203", "#040506", "070809", "0a0b0c"))");
  EXPECT_EQ(label->gradientBottom(), engine::Color(7 / 255.0f, 8 / 255.0f, 9 / 255.0f, 1));
  EXPECT_EQ(label->gradientTop(), engine::Color(4 / 255.0f, 5 / 255.0f, 6 / 255.0f, 1));
  // A nil label has to be accepted without an error.
  state_->DoString("H.Sixteen2RGB(nil, '000000', nil, nil, nil)");
}

TEST_F(SceneHelperTest, CannonRotationIsClampedToTheLimit) {
  auto pao = world().CreateObject("Pao")->transform();
  SetGlobal("pao", pao);
  // Angles read back from 0 to 360, so a limit of 90 allows 0 to 90 and 270 to 360. 100 goes to
  // 90; 200 is 70 away from 270 but 110 from 90, and goes to 270.
  for (const auto& [z, expected] : std::vector<std::pair<float, float>>{
           {100, 90}, {200, 270}, {300, 300}, {45, 45}, {90, 90}}) {
    pao->set_rotation(engine::Quaternion::Euler(0, 0, z));
    state_->DoString("H.LimitPaoRotation(pao)");
    EXPECT_NEAR(pao->eulerAngles().z, expected, 1e-3) << z;
  }
  pao->set_rotation(engine::Quaternion::Euler(0, 0, 270));
  // The limit is a field of the library table and stays set between snippets; the case at 40 below
  // relies on it. With 30 the lower bound reads as 360 - 30 = 330.
  state_->DoString("H.angleLimit = 30 H.LimitPaoRotation(pao)");
  EXPECT_NEAR(pao->eulerAngles().z, 330, 1e-3);
  pao->set_rotation(engine::Quaternion::Euler(0, 0, 40));
  state_->DoString("H.LimitPaoRotation(pao)");
  EXPECT_NEAR(pao->eulerAngles().z, 30, 1e-3);
}

TEST_F(SceneHelperTest, CombinedTexturesFollowTheirAnchor) {
  const engine::Color32 base{10, 10, 10, 255}, cover{200, 0, 0, 255}, clear{0, 0, 255, 0};
  // A new base for each case, because CombineTextures writes into the texture it is given.
  auto Base = [&] { return std::make_shared<engine::Texture2D>("base", engine::PixelImage(4, 4, base)); };
  auto coverTex = std::make_shared<engine::Texture2D>("cover", engine::PixelImage(2, 2, cover));
  coverTex->mutablePixels().Set(0, 0, clear);  // its bottom-left pixel is transparent

  auto fromTop = Base();
  SetGlobal("base", fromTop);
  SetGlobal("cover", coverTex);
  // Type 0 measures y from the top: 4 - 2 - 0 = 2, so the cover's pixel (0, 0) lands on (2, 2).
  state_->DoString("ok = H.CombineTextures(base, cover, Vector2.New(2, 0), 0)");
  lua_getglobal(state_->L(), "ok");
  EXPECT_TRUE(lua_toboolean(state_->L(), -1));
  lua_pop(state_->L(), 1);
  // Anchored from the top: the cover fills rows 2 and 3 of columns 2 and 3, its clear pixel shows the base.
  const engine::PixelImage& p = fromTop->pixels();
  EXPECT_EQ(p.Get(2, 2), base);
  EXPECT_EQ(p.Get(3, 2), cover);
  EXPECT_EQ(p.Get(2, 3), cover);
  EXPECT_EQ(p.Get(3, 3), cover);
  EXPECT_EQ(p.Get(1, 3), base);
  EXPECT_EQ(p.Get(3, 1), base);
  EXPECT_EQ(fromTop->applyCount(), 0) << "the caller uploads";

  auto fromBottom = Base();
  // Type 1 takes y from the bottom as it stands, so the cover fills columns 1 and 2 of rows 0 and
  // 1.
  EXPECT_TRUE(SceneHelperFunc::CombineTextures(fromBottom, coverTex, {1, 0}, 1));
  EXPECT_EQ(fromBottom->pixels().Get(2, 0), cover);
  EXPECT_EQ(fromBottom->pixels().Get(2, 2), base);

  // The largest anchor that fits is 4 - 2 = 2 on both axes. A refused anchor must leave the whole
  // base as it was, not a partly pasted cover.
  for (engine::Vector2 anchor : {engine::Vector2{3, 0}, engine::Vector2{-1, 0}, engine::Vector2{0, 3}}) {
    auto untouched = Base();
    EXPECT_FALSE(SceneHelperFunc::CombineTextures(untouched, coverTex, anchor, 1)) << anchor.x << "," << anchor.y;
    EXPECT_EQ(untouched->pixels().pixels(), Base()->pixels().pixels());
  }
  EXPECT_FALSE(SceneHelperFunc::CombineTextures(coverTex, Base(), {0, 0}, 1)) << "a cover larger than the base";
}

TEST_F(SceneHelperTest, SceneGraphOperations) {
  auto parent = world().CreateObject("Root");
  std::vector<std::shared_ptr<engine::SceneObject>> children;
  for (int i = 0; i < 5; ++i) children.push_back(world().CreateObject("c" + std::to_string(i), parent));
  SetGlobal("t", parent->transform());
  SetGlobal("keep", children[2]->transform());
  // With a child to keep, the others have left the parent as soon as the call returns, so the
  // count is 1 before the world steps. Their objects are checked after the step.
  state_->DoString("H.DestroyChildren(t, keep)");
  ASSERT_EQ(parent->transform()->childCount(), 1);
  EXPECT_EQ(parent->transform()->GetChild(0), children[2]->transform());
  world().Step();
  for (int i : {0, 1, 3, 4}) EXPECT_FALSE(engine::Alive(children[i])) << i;

  EXPECT_EQ(SceneHelperFunc::GetHierarchyDir(children[2]->transform()), "Root/c2/");
  EXPECT_EQ(SceneHelperFunc::GetHierarchyDir(parent->transform()), "Root/");
  EXPECT_EQ(SceneHelperFunc::GetHierarchyDir(nullptr), "");

  auto moved = world().CreateObject("moved");
  moved->transform()->set_localPosition({5, 5, 5});
  moved->transform()->set_localScale({2, 2, 2});
  // AddChild resets the local position and scale, whatever the child had before.
  SceneHelperFunc::AddChild(parent->transform(), moved->transform());
  EXPECT_EQ(moved->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(moved->transform()->localScale(), engine::Vector3::one());
  SceneHelperFunc::AddChild(parent->transform(), nullptr);

  // Layers: the active descendants, or all with the second form.
  auto hidden = world().CreateObject("hidden", moved);
  // An inactive grandchild tells the two layer calls apart: the first passes over it and leaves
  // layer 0, the second gives it 7.
  hidden->SetActive(false);
  parent->set_layer(7);
  SceneHelperFunc::SynchLayer2Child(parent);
  EXPECT_EQ(moved->layer(), 7);
  EXPECT_EQ(hidden->layer(), 0);
  SceneHelperFunc::SynchLayer2ChildInActive(parent);
  EXPECT_EQ(hidden->layer(), 7);

  // Without a child to keep, the children stay attached until the step. The two counted are c2 and
  // moved; hidden hangs below moved.
  EXPECT_TRUE(SceneHelperFunc::DestroyChildren(parent->transform()));
  EXPECT_EQ(parent->transform()->childCount(), 2) << "destroyed at the end of the frame";
  world().Step();
  EXPECT_EQ(parent->transform()->childCount(), 0);

  // A list of one and an empty list are the smallest inputs and must come through unharmed.
  std::vector<int> one{7}, none;
  SceneHelperFunc::Shuffle(one);
  SceneHelperFunc::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(SceneHelperTest, CardFlipSwapsTheFacesBetweenItsHalves) {
  // Fixed steps of 0.05 s turn the frame counts below into exact times.
  UseVirtualFrames(0.05);
  auto card = world().CreateObject("Card");
  auto back = world().CreateObject("Back", card);
  auto front = world().CreateObject("Front", card);
  front->SetActive(false);
  auto faceless = world().CreateObject("Faceless");
  SceneHelperFunc::RollCard(card);
  SceneHelperFunc::RollCard(faceless);  // no faces: it flips all the same
  // At 0.15 s the card is narrowing and still shows its back.
  world().RunFrames(3);
  EXPECT_LT(card->transform()->localScale().x, 1.0f);
  EXPECT_TRUE(back->activeSelf());
  world().RunFrames(4);  // 0.35 s: the first half is over
  EXPECT_FALSE(back->activeSelf());
  EXPECT_TRUE(front->activeSelf());
  world().RunFrames(8);  // 0.75 s
  EXPECT_NEAR(card->transform()->localScale().x, 1.0f, 1e-4);
  EXPECT_NEAR(faceless->transform()->localScale().x, 1.0f, 1e-4);
  // The flip runs as two scale tweens in turn; a count of one shows that they do not pile up on
  // the card.
  EXPECT_EQ(card->GetComponents<widgets::TweenScale>().size(), 1u) << "the first half's tween is gone";
}

TEST_F(SceneHelperTest, ScreenTestsProjectThroughTheCameraAndIgnoreTheDepth) {
  EXPECT_FALSE(SceneHelperFunc::IsInScreen({0, 0, 5}, nullptr));
  auto camera = world().CreateObject("Camera")->AddComponent<engine::Camera>();
  // The second point is behind the camera and still counts as inside, since the projected depth is
  // not looked at.
  const struct {
    engine::Vector3 point;
    bool inside;
  } cases[] = {{{0, 0, 5}, true}, {{0, 0, -5}, true}, {{100, 0, 5}, false}, {{0, -100, 5}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SceneHelperFunc::IsInScreen(c.point, camera), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
  }
  // Without the main camera or the UI camera the UI point is the zero vector.
  GameConst::mainCamera = camera;
  // The main camera is set by now, so the zero vector comes from the absent UI camera.
  EXPECT_EQ(SceneHelperFunc::WorldToGlivPoint({1, 2, 5}), engine::Vector3::zero());
}

TEST_F(SceneHelperTest, TheNotchAnswerIsAskedOnce) {
  auto host = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
  CS::DeviceInterface::Init();
  // Drops any calls recorded during Init, so that the count covers just the three queries below.
  host.deviceUtil->script().ClearCalls();
  for (int i = 0; i < 3; ++i) SceneHelperFunc::isIphoneX();
  EXPECT_EQ(host.deviceUtil->script().CallsOf("isIphoneX").size(), 1u);
}

}  // namespace
