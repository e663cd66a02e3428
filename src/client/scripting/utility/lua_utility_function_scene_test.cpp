// The scene-object, transform, hierarchy, activity, id and coordinate helpers, driven by Lua on a small scene
// whose objects the tests register by id and read back by id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/config/game_const.h"
#include "client/scripting/editor_data/lua_data_behaviour.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/scripting/utility/lua_utility_test_env.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/assets/text_asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "widgets/input/event_camera.h"
#include "widgets/text/label.h"

namespace {

using engine::SceneObject;

// Ids of the scene:
//   1 / 11  transform / object of P, a root at (10, 0, 0) with scale 2
//   2 / 12  transform / object of C, P's child
//   3 / 13  transform / object of R, a second root
//   4       the label on L, a root
//   5       a text asset
//   6       a box collider on R
//   7       the camera on the object Cam
//   25      an empty slot (the table reaches at least to 30)
class SceneHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void SetUp() override {
    LuaUtilityTest::SetUp();
    p = world().CreateObject("P");
    p->transform()->set_localPosition({10, 0, 0});
    p->transform()->set_localScale({2, 2, 2});
    c = world().CreateObject("C", p);
    r = world().CreateObject("R");
    label = world().CreateObject("L")->AddComponent<widgets::Label>();
    collider = r->AddComponent<engine::BoxCollider>();
    camera = world().CreateObject("Cam")->AddComponent<engine::Camera>();
    Register(p->transform(), 1);
    Register(c->transform(), 2);
    Register(r->transform(), 3);
    Register(label, 4);
    Register(std::make_shared<engine::TextAsset>("notes", std::vector<uint8_t>{}), 5);
    Register(collider, 6);
    Register(camera, 7);
    Register(p, 11);
    Register(c, 12);
    Register(r, 13);
    Register(world().CreateObject("Far"), 30);
    // Every result of a call as text: numbers rounded to three decimals, engine objects as name:class.
    Run(R"(
      U = LuaUtilityFunction
      function R(...)
        local out = {}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          if type(v) == 'number' then
            v = math.floor(v * 1000 + 0.5) / 1000
            if v == 0 then v = 0 end
            v = string.format('%g', v)
          elseif type(v) == 'userdata' then
            local kind = (tostring(v):match('%(([^()]*)%)$') or tostring(v)):gsub('^OstavEngine%.', '')
            v = (kind == 'GameObject' and v.name or v.gameObject.name) .. ':' .. kind
          end
          out[i] = tostring(v)
        end
        return table.concat(out, ' ')
      end
    )");
  }

  struct Row {
    const char* chunk;  // run first (may be empty)
    const char* call;   // its results, through R
    const char* expected;
  };
  void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      if (*row.chunk != '\0') Run(row.chunk);
      EXPECT_EQ(Eval(std::string("R(") + row.call + ")"), row.expected) << row.chunk << " / " << row.call;
    }
  }

  std::shared_ptr<SceneObject> p, c, r;
  std::shared_ptr<widgets::Label> label;
  std::shared_ptr<engine::BoxCollider> collider;
  std::shared_ptr<engine::Camera> camera;
};

TEST_F(SceneHelpersTest, IdsResolveByKindAndMissingObjectsGiveZerosWhileOutOfRangeIdsRaise) {
  Run("U.SetLocalPosition(2, 1, 2, 3)");
  Check({
      {"", "U.GetLocalPosition(2, 0, 0, 0)", "1 2 3"},
      // Missing in each way: -1, an empty slot, another kind (the scene object, the label, an asset).
      {"", "U.GetLocalPosition(-1, 0, 0, 0)", "0 0 0"},
      {"", "U.GetLocalPosition(25, 0, 0, 0)", "0 0 0"},
      {"", "U.GetLocalPosition(12, 0, 0, 0)", "0 0 0"},
      {"", "U.GetLocalPosition(4, 0, 0, 0)", "0 0 0"},
      {"", "U.GetLocalPosition(5, 0, 0, 0)", "0 0 0"},
      {"", "U.GetLocalRotation(-1, 0, 0, 0, 0)", "0 0 0 0"},
      {"", "U.GetLocalPositionAndRotation(2, -1, 0, 0, 0, 0, 0, 0, 0)", "0 0 0 0 0 0 0"},
      {"", "U.GetEnabled(25), U.GetObjectActive(-1), U.GetButtonState(4), U.IsButtonEnabled(-1)", "0 0 0 0"},
      // A setter on a missing object does nothing.
      {"U.SetLocalPosition(12, 9, 9, 9) U.SetLocalScale(-1, 9, 9, 9) U.SetLocalPositionAndRotation(2, 25, 9, 9, 9, 0, 0, 0, 1)",
       "U.GetLocalPosition(2, 0, 0, 0)", "1 2 3"},
      // Ints are cut toward zero: 2.9 is 2, -1.5 is -1.
      {"", "U.GetLocalPosition(2.9, 0, 0, 0)", "1 2 3"},
      {"", "U.GetLocalPosition(-1.5, 0, 0, 0)", "0 0 0"},
      // Output placeholders take any value and come back as results after the return value.
      {"", "select('#', U.GetLocalPosition(2, nil, 'x', {}))", "3"},
      {"", "U.GetChildByIndex(1, 0, nil)", "C:Transform C:GameObject"},
  });
  // The first id past the registry's table, and any id below -1.
  const std::string outside = std::to_string(ObjectIDManager::Isntance().capacity());
  for (const std::string& call : {"U.GetLocalPosition(" + outside + ", 0, 0, 0)", std::string("U.SetLocalPosition(-2, 0, 0, 0)"),
                                  "U.SetObjectActive(" + outside + ", 1)", "U.IsOstavObjectNull(" + outside + ")"}) {
    EXPECT_NE(ErrorOf(call).find("Index was outside the bounds of the array."), std::string::npos) << call;
  }
}

TEST_F(SceneHelpersTest, IntFlagsAreTrueOnlyWhenExactlyOne) {
  const struct {
    double flag;
    bool active;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {1.5, true}, {0.9, false}};
  for (const auto& x : cases) {
    c->SetActive(!x.active);
    Run("U.SetObjectActive(12, " + std::to_string(x.flag) + ")");
    EXPECT_EQ(c->activeSelf(), x.active) << x.flag;
    EXPECT_EQ(Eval("U.GetObjectActive(12)"), x.active ? "1" : "0") << x.flag;
  }
}

TEST_F(SceneHelpersTest, TransformHelpersSetAndGetInTheirSpaces) {
  // P sits at (10, 0, 0) with scale 2; C is its child.
  Check({
      {"U.SetLocalPosition(2, 1, 2, 3)", "U.GetLocalPosition(2, 0, 0, 0)", "1 2 3"},
      {"", "U.GetWorldPosition(2, 0, 0, 0)", "12 4 6"},
      {"U.SetWorldPosition(2, 0, 0, 0)", "U.GetLocalPosition(2, 0, 0, 0)", "-5 0 0"},
      {"U.SetLocalScale(2, 3, 3, 3)", "U.GetLocalScale(2, 0, 0, 0)", "3 3 3"},
      {"", "U.GetLossyScale(2, 0, 0, 0)", "6 6 6"},
      {"U.SetLocalEulerAngles(2, 0, 90, 0)", "U.GetLocalEulerAngles(2, 0, 0, 0)", "0 90 0"},
      {"", "U.GetLocalRotation(2, 0, 0, 0, 0)", "0 0.707 0 0.707"},
      {"U.SetLocalEulerAngles(1, 0, 0, 90) U.SetWorldEulerAngles(2, 0, 0, 180)", "U.GetLocalEulerAngles(2, 0, 0, 0)",
       "0 0 90"},
      {"", "U.GetWorldEulerAngles(2, 0, 0, 0)", "0 0 180"},
      {"U.SetLocalEulerAngles(1, 0, 0, 0)", "", ""},
      // Rotations pass unchanged, not normalised.
      {"U.SetLocalRotation(2, 0, 0, 0, 2)", "U.GetLocalRotation(2, 0, 0, 0, 0)", "0 0 0 2"},
      {"U.SetWorldRotation(2, 0, 0.6, 0, 0.8)", "U.GetWorldRotation(2, 0, 0, 0, 0)", "0 0.6 0 0.8"},
      {"U.SetLocalRotation(2, 0, 0, 0, 1) U.Rotate(2, 0, 0, 90) U.Rotate(2, 0, 0, 45)",
       "U.GetLocalEulerAngles(2, 0, 0, 0)", "0 0 135"},
      {"U.SetTransformRight(2, 0, 2, 0)", "U.GetTransformRight(2, 0, 0, 0)", "0 1 0"},
      {"", "U.GetTransformUp(2, 0, 0, 0)", "-1 0 0"},
      {"U.SetTransformUp(2, 0, 0, 1)", "U.GetTransformUp(2, 0, 0, 0)", "0 0 1"},
      {"U.SetTransformForward(2, 1, 0, 0)", "U.GetTransformForward(2, 0, 0, 0)", "1 0 0"},
      {"", "U.GetTransformUp(2, 0, 0, 0)", "0 1 0"},
      // The pair helpers: the first transform's position, the second's rotation.
      {"U.SetLocalPositionAndRotation(2, 3, 1, 1, 1, 0, 0.6, 0, 0.8)",
       "U.GetLocalPositionAndRotation(2, 3, 0, 0, 0, 0, 0, 0, 0)", "1 1 1 0 0.6 0 0.8"},
      {"U.SetWorldPositionAndRotation(2, 3, 14, 0, 0, 0, 0, 0.6, 0.8)",
       "U.GetWorldPositionAndRotation(2, 3, 0, 0, 0, 0, 0, 0, 0)", "14 0 0 0 0 0.6 0.8"},
      {"", "U.GetLocalPosition(2, 0, 0, 0)", "2 0 0"},
  });
}

TEST_F(SceneHelpersTest, ParentsChildrenAndLookups) {
  auto g = world().CreateObject("G", c);
  g->AddComponent<widgets::Label>();
  Register(g->transform(), 8);
  Check({
      // SetParent keeps the world pose; a missing parent moves to the root; a missing transform does nothing.
      {"U.SetLocalPosition(3, 4, 0, 0) U.SetParent(3, 1)", "U.GetLocalPosition(3, 0, 0, 0)", "-3 0 0"},
      {"U.SetParent(3, -1)", "U.GetWorldPosition(3, 0, 0, 0)", "4 0 0"},
      {"U.SetParent(-1, 1)", "U.GetChildCount(1)", "1"},
      // AddChild resets the local pose; a missing parent means the root.
      {"U.SetLocalScale(3, 5, 5, 5) U.AddChild(1, 3)", "U.GetChildCount(1), U.GetLocalScale(3, 0, 0, 0)", "2 1 1 1"},
      {"U.SetLocalPosition(3, 7, 7, 7) U.AddChild(-1, 3)", "U.GetChildCount(1), U.GetLocalPosition(3, 0, 0, 0)",
       "1 0 0 0"},
      // Lookups from a scene object's id or its transform's.
      {"", "U.FindChild(11, 'C/G', nil)", "G:Transform"},
      {"", "U.FindChild(1, 'C/None', nil), U.FindChild(25, 'C', nil)", "nil nil"},
      {"", "U.FindChildAndGetComponent(1, 'C/G', typeof(GlivLabel), nil, nil)", "G:GlivLabel G:Transform"},
      {"", "U.FindChildAndGetComponent(1, 'C', typeof(GlivLabel), nil, nil)", "nil C:Transform"},
      {"", "U.FindChildAndGetGameObject(11, 'C', nil, nil)", "C:GameObject C:Transform"},
      {"", "U.GetChildByIndex(2, 0, nil)", "G:Transform G:GameObject"},
      {"", "U.GetChildCount(2)", "1"},
      {"", "U.FindChildToInstantiate(1, 'C/G')", "G:Transform"},
      // Components by the scripts' type objects; a base class finds the derived component.
      {"", "U.GetComponent(8, typeof(GlivLabel), 0) == U.GetComponent(8, typeof(GlivWidget), 0)", "true"},
      {"", "U.GetComponent(12, typeof(GlivLabel), 0), U.GetComponent(-1, typeof(GlivLabel), 1)", "nil nil"},
      {"First = U.GetComponent(12, typeof(GlivLabel), 1)", "First, First == U.GetComponent(2, typeof(GlivLabel), 1)",
       "C:GlivLabel true"},
      {"", "U.GetComponentsInChildren(11, typeof(GlivLabel), 0).Count", "2"},
      {"U.SetObjectActive(8, 0)", "U.GetComponentsInChildren(1, typeof(GlivLabel), 0).Count", "1"},
      {"", "U.GetComponentsInChildren(1, typeof(GlivLabel), 1).Count", "2"},
      {"", "U.GetComponentsInChildren(-1, typeof(GlivLabel), 1)", "nil"},
  });
  // Another kind of object where a scene object or a transform is meant is a null-object error.
  for (const char* call : {"U.FindChild(4, 'C', nil)", "U.FindChildAndGetComponent(6, 'C', typeof(GlivLabel), nil, nil)",
                           "U.FindChildAndGetGameObject(5, 'C', nil, nil)", "U.GetComponent(4, typeof(GlivLabel), 1)",
                           "U.GetComponentsInChildren(7, typeof(GlivLabel), 1)"}) {
    EXPECT_NE(ErrorOf(call).find("neither a scene object nor a transform"), std::string::npos) << call;
  }
  // The helpers without a missing-object test, and an index one past the last child.
  for (const char* call : {"U.GetChildByIndex(2, 1, nil)", "U.GetChildByIndex(2, -1, nil)", "U.GetChildByIndex(-1, 0, nil)",
                           "U.GetChildCount(25)", "U.CopyObject(1)", "U.FindChildToInstantiate(-1, 'C')",
                           "U.DestroyChildrenExcept(-1, 2)", "U.GetColliderEnabled(3)"}) {
    EXPECT_FALSE(ErrorOf(call).empty()) << call;
  }
}

TEST_F(SceneHelpersTest, CopiesAndRemovals) {
  c->transform()->set_localScale({3, 3, 3});
  c->transform()->set_localPosition({1, 2, 3});
  Run("Copy = U.CopyObject(12)");
  auto copy = lua().GetTable("_G").Get<std::shared_ptr<SceneObject>>("Copy");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->parent(), p);
  EXPECT_EQ(copy->transform()->localScale(), engine::Vector3::one()) << "whatever the source's scale under a scaled parent";
  EXPECT_EQ(copy->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(ObjectIDManager::Isntance().GetObjectID(copy.get()), -1) << "no id until the script gives one";

  // Every child but the one named, every child for -1.
  Run("U.DestroyChildrenExcept(1, 2)");
  world().RunFrames(1);
  EXPECT_EQ(p->children().size(), 1u);
  EXPECT_EQ(p->children()[0], c);
  Run("U.DestroyChildrenExcept(1, -1)");
  world().RunFrames(1);
  EXPECT_TRUE(p->children().empty());

  // Destroy waits for the delay; the id reads as null at once, before the registry's sweep.
  EXPECT_EQ(Eval("U.IsOstavObjectNull(13)"), "0");
  Run("U.Destroy(13, 0.5) U.Destroy(-1, 0) U.Destroy(25, 0)");
  world().RunFrames(1);
  EXPECT_FALSE(r->destroyed());
  world().RunFrames(60);
  EXPECT_TRUE(r->destroyed());
  EXPECT_EQ(Eval("R(U.IsOstavObjectNull(13), U.IsOstavObjectNull(3), U.IsOstavObjectNull(-1), U.IsOstavObjectNull(4))"),
            "1 1 1 0");
}

TEST_F(SceneHelpersTest, ActivityAndEnabledStates) {
  // SetActiveRecursively: two children with two children each; only the children's own flags change.
  std::vector<std::shared_ptr<SceneObject>> grandchildren;
  auto d = world().CreateObject("D", p);
  for (const auto& child : {c, d}) {
    for (int i = 0; i < 2; ++i) grandchildren.push_back(world().CreateObject("g", child));
  }
  Run("U.SetActiveRecursively(11, 0)");
  EXPECT_TRUE(p->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  EXPECT_FALSE(d->activeSelf());
  for (const auto& g : grandchildren) EXPECT_TRUE(g->activeSelf());
  Run("U.SetActiveRecursively(11, 1) U.SetActiveRecursively(-1, 0) U.SetActiveRecursively(1, 0)");
  EXPECT_TRUE(c->activeSelf()) << "the id of a transform is no scene object here";

  Check({
      // The own flag, not the flag in the scene.
      {"U.SetObjectActive(11, 0)", "U.GetObjectActive(12), U.GetObjectActive(2)", "1 1"},
      {"U.SetObjectActive(11, 1)", "", ""},
      // A component's id means its object; an asset's id nothing.
      {"U.SetObjectActive(4, 0)", "U.GetObjectActive(4)", "0"},
      {"U.SetObjectActive(5, 0)", "U.GetObjectActive(5)", "0"},
      {"U.SetEnabled(6, 0)", "U.GetEnabled(6), U.GetColliderEnabled(6)", "0 0"},
      {"U.SetColliderEnabled(6, 1)", "U.GetEnabled(6), U.GetColliderEnabled(6)", "1 1"},
      {"U.SetEnabled(7, 2)", "U.GetEnabled(7)", "0"},
      {"U.SetEnabled(-1, 1) U.SetColliderEnabled(25, 0)", "U.GetEnabled(-1)", "0"},
  });
  EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(SceneHelpersTest, ScriptDataAndCoordinates) {
  auto data = r->AddComponent<GameLib::Lua::LuaDataBehaviour>();
  data->datas.push_back({"first", p});
  data->datas.push_back({"label", label});
  Check({
      {"T = {keep = 1} U.InitTable(13, T)", "T.first, T.label, T.keep", "P:GameObject L:GlivLabel 1"},
      {"T = {} U.InitTable(11, T) U.InitTable(-1, T)", "next(T)", "nil"},
      {"", "U.ScreenToWorldPoint(-1, 1, 2, 3, 0, 0, 0)", "0 0 0"},
      {"", "U.WorldToGlivPoint(1, 2, 3, 0, 0, 0)", "0 0 0"},
  });
  EXPECT_FALSE(ErrorOf("U.InitTable(13, nil)").empty()) << "no table to write into";

  camera->orthographic = true;
  const engine::Vector3 point = camera->ScreenToWorldPoint({100, 50, 4});
  Run("X, Y, Z = U.ScreenToWorldPoint(7, 100, 50, 4, 0, 0, 0)");
  EXPECT_FLOAT_EQ(lua().GetTable("_G").Get<float>("X"), point.x);
  EXPECT_FLOAT_EQ(lua().GetTable("_G").Get<float>("Y"), point.y);
  EXPECT_FLOAT_EQ(lua().GetTable("_G").Get<float>("Z"), point.z);

  GameConst::mainCamera = camera;
  GameConst::uiRootUICamera = world().CreateObject("UICam")->AddComponent<widgets::EventCamera>();
  GameConst::uiRootUICamera->gameObject()->AddComponent<engine::Camera>();
  const engine::Vector3 ui = TemplatePlugins::Utility::SceneHelperFunc::WorldToGlivPoint({1, 2, 3});
  EXPECT_EQ(Eval("R(U.WorldToGlivPoint(1, 2, 3, 0, 0, 0))"),
            Eval("R(" + std::to_string(ui.x) + ", " + std::to_string(ui.y) + ", 0)"));
}

}  // namespace
