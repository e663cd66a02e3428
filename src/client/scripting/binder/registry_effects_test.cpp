// The effects, tweens, render order, camera effects, followers and the animation curve as the scripts use
// them: call-backs made from script functions run at the native side's moments, nil is taken where an
// absent object means something, and wrong values are the scripts' errors. The tree's names are checked by
// tests/probes/registry_walk.lua.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/testing/bound_scripts_test.h"
#include "client/testing/client_test_env.h"
#include "client/ui/camera_effects/bg_camera.h"
#include "client/ui/effects/frame_lerp_tweener.h"
#include "client/ui/follow/gliv_follow_scene_obj.h"
#include "client/ui/follow/gliv_track_scene_obj.h"
#include "client/ui/render_order/sync_renderer_queue.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "luabind/lua_state.h"
#include "luabind/lua_state_test_util.h"
#include "luabind/stack.h"

namespace {

using RegistryEffectsTest = hx::testing::BoundScriptsTest;

// Each call-back is a script closure that outlives the chunk which made it, and is run later by
// the frame loop. Counters start at zero, so a missed call and a doubled call both show in the
// result.
TEST_F(RegistryEffectsTest, ScriptsPlayTweensAndHearTheirCallBacks) {
  SetGlobal("go", world().CreateObject("moved"));
  state_.DoString(R"(
    done, played, seen = 0, 0, {}
    tween = go:AddComponent("FrameLerpPosition")
    tween:Set(0, 0, 0, 10, 0, 0, 2)
    tween.onComplete = function() done = done + 1 end
    tween:ResetToBegin()
    tween:Play(true, function() played = played + 1 end)
    value = TweenValue.Begin(go, 0, 3, 8, function(v) seen[#seen + 1] = v end)
  )");
  // Three frames outlast the two-frame tween, so a completion that fired again on the spare frame
  // would show as 2 in either counter.
  world().RunFrames(3);
  EXPECT_EQ(Eval("done .. ',' .. played"), "1,1");
  EXPECT_EQ(Eval("go.transform.localPosition.x"), "10");
  // With 0 passed after the object, the value tween makes a single call, and that call already
  // carries the end value 8; the start value 3 is never reported.
  EXPECT_EQ(Eval("#seen .. ':' .. seen[1] .. ':' .. value.value"), "1:8:8");
  EXPECT_EQ(Eval("tween.durationFrames"), "2");
  // The receiver of a colon call is not counted, so the number 1 standing where the boolean
  // belongs is argument #1.
  EXPECT_EQ(ErrorOf("tween:Play(1, nil)"), "bad argument #1 to 'Play' (boolean expected, got number)")
      << "a declared boolean takes a script boolean";
}

TEST_F(RegistryEffectsTest, NilIsAnAbsentObjectOnlyWhereThatMeansSomething) {
  SetGlobal("go", world().CreateObject("holder"));
  // The names track and follow stay global because the error cases further down use them again;
  // BGCamera is local, so later reads go through the CS table.
  state_.DoString(R"(
    track = go:AddComponent("GlivTrackSceneObj")
    track:SetTrackParam(nil, 3, nil)
    follow = go:AddComponent("GlivFollowSceneObj")
    follow.FollowOBJ = nil
    follow.Offset = Vector3.New(1, 2, 3)
    follow.isGameObjectPoolObj = true
    local BGCamera = require("CS.BGCamera")
    BGCamera.mCamera = nil
    BGCamera.Open()
  )");
  auto holder = world().Find("holder");
  ASSERT_TRUE(holder);
  // Tracking has started although both objects passed were nil.
  EXPECT_TRUE(holder->GetComponent<CS::GlivTrackSceneObj>()->bStart);
  EXPECT_EQ(holder->GetComponent<CS::GlivFollowSceneObj>()->offset, (engine::Vector3{1, 2, 3}));
  // Opening without a camera is still counted, yet it leaves no instance behind.
  EXPECT_EQ(CS::BGCamera::active, 1);
  EXPECT_EQ(Eval("CS.BGCamera.m_instance"), "nil");

  struct Case {
    const char* chunk;
    const char* error;
  };
  // The first two members refuse nil itself. The last two took nil above but refuse a game object,
  // so taking nil does not loosen the type a member accepts otherwise. These errors give the
  // member's full path, not an argument number.
  const Case cases[] = {
      {"require('CS.FlyObject').FlyTo(nil, Vector3.New(0, 0, 0), 0.5, 2, 1, false, nil)",
       "invalid arguments to method: CS.FlyObject.FlyTo"},
      {"TweenValue.Begin(nil, 1, 2)", "invalid arguments to method: TweenValue.Begin"},
      {"follow.FollowOBJ = go", "invalid arguments to method: CS.GlivFollowSceneObj.FollowOBJ"},
      {"track:SetTrackParam(go, 3, nil)", "invalid arguments to method: CS.GlivTrackSceneObj.SetTrackParam"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.chunk), c.error) << c.chunk;
}

TEST_F(RegistryEffectsTest, RenderersFromComponentsRefuseWhatIsNoRenderer) {
  auto effect = world().CreateObject("effect");
  auto renderer = effect->AddComponent<engine::MeshRenderer>();
  auto sync = effect->AddComponent<CS::SyncRendererQueue>();
  SetGlobal("sync", sync);
  // The list is shared with the script, so the element pushed further down is seen through the
  // same comps global without setting it again.
  auto list = std::make_shared<CS::SyncRendererQueue::ComponentList>(
      CS::SyncRendererQueue::ComponentList{renderer, nullptr});
  SetGlobal("comps", list);
  state_.DoString("sync:SetRenderersFromCompArray(comps)");
  // The null element keeps its slot, so the count is 2 and not 1; the check also guards the
  // indexing that follows.
  ASSERT_EQ(sync->renderers->size(), 2u);
  EXPECT_EQ((*sync->renderers)[0], renderer);
  EXPECT_EQ(Eval("sync.renderers.Count"), "2");

  // The transform lands behind the renderer and the null, at index 2 counted from zero, which is
  // the number the error names.
  list->push_back(effect->transform());
  EXPECT_EQ(ErrorOf("sync:SetRenderersFromCompArray(comps)"),
            "SetRenderersFromCompArray: element 2 is a Transform, not a renderer");
  // A setter that filled the renderers while still checking elements could leave a partial list
  // here.
  EXPECT_EQ(sync->renderers->size(), 2u) << "nothing changed";
}

TEST_F(RegistryEffectsTest, ScriptsBuildAndReadAnimationCurves) {
  // AddKey is called in both its forms, with a time and a value and with a whole Keyframe.
  state_.DoString(R"(
    require("OstavEngine.AnimationCurve")
    require("OstavEngine.Keyframe")
    curve = OstavEngine.AnimationCurve.New()
    curve:AddKey(0, 0)
    index = curve:AddKey(OstavEngine.Keyframe.New(1, 2, 0, 0))
    keys = curve.keys
  )");
  // Key indexes count from zero: the second key added gets 1 while the length is 2.
  EXPECT_EQ(Eval("index .. ':' .. curve.length"), "1:2");
  // The keys arrive as a native list with Count and zero-based access, not as a Lua table, so
  // keys[1] is the key at time 1.
  EXPECT_EQ(Eval("keys.Count .. ':' .. keys[1].value .. ':' .. keys[1].inTangent"), "2:2:0");
  // Only the bounds are checked, the values 0 and 2 of the neighbouring keys, because the exact
  // midpoint depends on the tangents.
  EXPECT_EQ(Eval("curve:Evaluate(0.5) > 0 and curve:Evaluate(0.5) < 2"), "true");
  EXPECT_EQ(Eval("curve:Evaluate(0/0)"), "0") << "a time that is not a number: the first value";
  // Real indexes start at 0, so -1 can only mean that no key was placed.
  EXPECT_EQ(Eval("curve:AddKey(0/0, 1)"), "-1");

  // The keys read are copies; a list assigned replaces them.
  state_.DoString("keys[1].value = 9 before = curve:Evaluate(1) curve.keys = keys");
  // Changing the list left the curve at 2 for time 1; the assignment then brought in the 9.
  EXPECT_EQ(Eval("before .. ':' .. curve:Evaluate(1)"), "2:9");
  // Of two keys the first is removed; index 7 is out of range and does nothing, so one key
  // remains.
  state_.DoString("curve:RemoveKey(0) curve:RemoveKey(7)");
  EXPECT_EQ(Eval("curve.length"), "1");
  EXPECT_EQ(Eval("OstavEngine.Keyframe.New().time"), "0");
}

}  // namespace
