// The whole helper library as the scripts see it: every one of its 165 names, the argument counts each takes
// (output placeholders included), and the registry's error text for any other count.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "client/scripting/utility/lua_utility_test_env.h"

namespace {

struct Helper {
  const char* name;
  std::vector<int> counts;  // the argument counts it takes
  bool variadic = false;    // more arguments than the count go on to the called member
  // The families of scene objects and transforms, of UI widgets and of tweens and effects come with the
  // conventions they share; until then their names are absent and counted as pending.
  bool pendingWhenAbsent = false;
  // Arguments for each count where the forms of one name differ by the kind of an argument (placeholders
  // otherwise).
  std::vector<const char*> forms = {};
};

constexpr bool kLater = true;

const std::vector<Helper>& Library() {
  static const std::vector<Helper> helpers = {
      // Scene objects, transforms, hierarchy, activity, ids and coordinates.
      {"SetWorldPosition", {4}}, {"SetLocalPosition", {4}},
      {"SetLocalScale", {4}}, {"SetParent", {2}},
      {"SetLocalEulerAngles", {4}}, {"SetWorldEulerAngles", {4}},
      {"SetLocalRotation", {5}}, {"SetWorldRotation", {5}},
      {"SetLocalPositionAndRotation", {9}}, {"SetWorldPositionAndRotation", {9}},
      {"GetLocalPositionAndRotation", {9}}, {"GetWorldPositionAndRotation", {9}},
      {"GetLocalPosition", {4}}, {"GetWorldPosition", {4}},
      {"GetLocalScale", {4}}, {"GetLossyScale", {4}},
      {"GetLocalEulerAngles", {4}}, {"GetWorldEulerAngles", {4}},
      {"GetLocalRotation", {5}}, {"Rotate", {4}},
      {"GetWorldRotation", {5}}, {"FindChild", {3}},
      {"FindChildAndGetComponent", {5}}, {"FindChildAndGetGameObject", {4}},
      {"GetComponent", {3}}, {"GetComponentsInChildren", {3}},
      {"AddChild", {2}}, {"SetObjectActive", {2}},
      {"GetObjectActive", {1}}, {"SetEnabled", {2}},
      {"GetEnabled", {1}}, {"SetColliderEnabled", {2}},
      {"GetColliderEnabled", {1}}, {"CopyObject", {1}},
      {"FindChildToInstantiate", {2}}, {"WorldToGlivPoint", {6}},
      {"IsOstavObjectNull", {1}}, {"SetActiveRecursively", {2}},
      {"Destroy", {2}}, {"GetTransformRight", {4}},
      {"SetTransformRight", {4}}, {"GetTransformUp", {4}},
      {"SetTransformUp", {4}}, {"GetTransformForward", {4}},
      {"SetTransformForward", {4}}, {"ScreenToWorldPoint", {7}},
      {"SetObjectID", {2}, false, false, {"nil, 0"}}, {"DestroyChildrenExcept", {2}},
      {"SetLuaWenkBehaviour", {6}}, {"GetChildByIndex", {3}},
      {"GetChildCount", {1}}, {"InitTable", {2}},
      // UI widgets, event listeners and the current touch.
      {"AddEventLister_OnSubmit", {2}}, {"AddEventLister_OnClick", {2}},
      {"AddEventLister_OnDoubleClick", {2}}, {"AddEventLister_OnHover", {2}},
      {"AddEventLister_OnPress", {2}}, {"AddEventLister_OnSelect", {2}},
      {"AddEventLister_OnScroll", {2}}, {"AddEventLister_OnDragStart", {2}},
      {"AddEventLister_OnDragOver", {2}}, {"AddEventLister_OnDragOut", {2}},
      {"AddEventLister_onDragEnd", {2}}, {"AddEventLister_OnDrag", {2}},
      {"AddEventLister_OnDrop", {2}}, {"AddEventLister_OnTooltip", {2}},
      {"SetGrey", {2}}, {"SetLabelColor", {5}},
      {"SetSpriteColor", {5}}, {"SetLabelEffectColor", {5}},
      {"SetLabelGradientColor", {6}}, {"SetLabelGradientActive", {2}},
      {"SetLabelEffectStyle", {2}}, {"SetLabelValue", {2}},
      {"SetButtonState", {2}}, {"GetButtonState", {1}},
      {"SetButtonEnabled", {2}}, {"IsButtonEnabled", {1}},
      {"SetButtonColors", {5}}, {"LoadWebTexture", {2}},
      {"ChangeLotteryLabel", {4}}, {"SetSprite", {3}},
      {"ChangeNumsTypes", {2}}, {"GetCurrentTouchPos", {2}},
      // Tweens, effects, rolling numbers, animations and the colours of scene sprites.
      {"ParticleMoveEFX", {5}, false, kLater}, {"StartNumberTick1", {7}, false, kLater},
      {"StartNumberTick2", {5}, false, kLater}, {"StartNumberTick1RandomNumber", {8}, false, kLater},
      {"StartNumberTick2RandomNumber", {6}, false, kLater}, {"StartNumberTick3", {5}, false, kLater},
      {"ForeachAnimationState", {2}, false, kLater}, {"SpringPanel_Begin", {5}, false, kLater},
      {"AnimatorPlayFirstAnimation", {1}, false, kLater}, {"StartTickWithSuffWenZi", {8}, false, kLater},
      {"GetZeltColor", {5}, false, kLater}, {"SetZeltColor", {5}, false, kLater},
      {"GetSpriteRendererColor", {5}, false, kLater}, {"SetSpriteRendererColor", {5}, false, kLater},
      {"SetTweenAlpha", {5}, false, kLater}, {"SetTweenPosition", {9}, false, kLater},
      {"SetTweenScale", {9}, false, kLater}, {"SetTweenRotation", {9}, false, kLater},
      {"ReplayUITweener", {2}, false, kLater}, {"TweenPositionBegin", {6}, false, kLater},
      {"TweenAlphaBegin", {4}, false, kLater}, {"TweenScaleBegin", {5}, false, kLater},
      {"TweenRotationBegin", {5}, false, kLater}, {"TweenValueBegin", {3}, false, kLater},
      {"UITweenerAddOnFinished", {3}, false, kLater},
      // Resources, pooled objects, files and sound.
      {"LoadResource", {6}}, {"LoadFileBytes", {2}}, {"LoadFileString", {2}}, {"WriteAllBytes", {2}, false, false, {"LuaUtilityFunction.StringToUTF8Bytes('x'), '../refused.bin'"}},
      {"WriteAllText", {2}}, {"GetGOPoolGameObject", {4}}, {"GetPoolGameObject", {3}}, {"AddPoolGameObject", {4}},
      {"SetUserFlag", {4}}, {"PoolIsUsing", {2}}, {"CleanGameObjectPool", {0}},
      {"PlayAudio", {1, 2}, false, false, {"'Sound/None'", "'Sound/None', function() end"}},
      {"PlayAudios", {1}}, {"StopAudios", {1}}, {"PlayAudioLoop", {1}}, {"PlayAudioLoop2", {1}},
      {"PlayAudioLoop3", {1}}, {"PlayFqzsAudioLoop2", {1}}, {"PlayLoopAudio", {1}, false, false, {"nil"}}, {"StopPlayLoopAudio", {0}},
      {"RePlayAudioLoop1", {0}}, {"StopCurrentAudioLoop", {0}}, {"StopCurrentAudioLoop2", {0}},
      {"StopCurrentAudioLoop3", {0}}, {"PlayAudioInGameObject", {4}}, {"PlayQJVAudioInGameObject", {4}},
      {"StopAudioInGameObject", {1}}, {"SetBgmVolume", {1}},
      // Text, numbers, time, device and reflection.
      {"StringToUTF8Bytes", {1}}, {"UTF8BytesToString", {1}, false, false, {"LuaUtilityFunction.StringToUTF8Bytes('x')"}},
      {"BytesToString", {1}, false, false, {"nil"}}, {"StringToASCIIBytes", {1}},
      {"ASCIIBytesToString", {1}, false, false, {"LuaUtilityFunction.StringToASCIIBytes('x')"}}, {"EscapeURL", {1}}, {"UnEscapeURL", {1}}, {"UnescapeDataString", {1}},
      {"NumberToX2String", {1}}, {"X2NumberAddBit", {2}}, {"Millesimal", {2}}, {"Round", {2}},
      {"NumberToString", {2}}, {"GetEnvironmentTickCount", {0}}, {"GetCountDownTimeFormatStr", {1}},
      {"GetUnixTime", {1}}, {"GetDateTimeByUnixTime", {1}}, {"GetDateStrByUnixTime", {1}},
      {"SendNotification", {6}}, {"GetProductName", {0}}, {"GetType", {1}}, {"StringToEnum", {2}},
      {"ConvertType", {2}}, {"CreateInstance", {1}, true}, {"InvokeStaticMethod_DefaultFlags", {2}, true},
      {"InvokeStaticMethod", {3}, true}, {"InvokeMethod_DefaultFlags", {2}, true}, {"InvokeMethod", {3}, true},
  };
  return helpers;
}

class HelperLibraryContractTest : public hx::testing::LuaUtilityTest {
 protected:
  // The functions of the script table "LuaUtilityFunction".
  std::set<std::string> Registered() {
    std::set<std::string> names;
    lua_State* L = lua().L();
    lua_getglobal(L, "LuaUtilityFunction");
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      const std::string key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
      if (lua_isfunction(L, -1) && key.rfind("__", 0) != 0) names.insert(key);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return names;
  }
  // A call of the helper with `count` placeholders (0: accepted by every number and text parameter).
  static std::string Call(const std::string& name, int count) {
    std::string call = "LuaUtilityFunction." + name + "(";
    for (int i = 0; i < count; ++i) call += i == 0 ? "0" : ", 0";
    return call + ")";
  }
};

TEST_F(HelperLibraryContractTest, EveryNameTakesItsArgumentCountsAndAnyOtherCountIsTheRegistrysError) {
  const std::vector<Helper>& library = Library();
  std::set<std::string> names;
  for (const Helper& h : library) EXPECT_TRUE(names.insert(h.name).second) << h.name << " twice";
  EXPECT_EQ(library.size(), 165u);

  const std::set<std::string> registered = Registered();
  for (const std::string& name : registered) EXPECT_TRUE(names.contains(name)) << name << " is not in the library";

  std::vector<std::string> pending;
  for (const Helper& h : library) {
    if (!registered.contains(h.name)) {
      if (h.pendingWhenAbsent) pending.push_back(h.name);
      else ADD_FAILURE() << h.name << " is not registered";
      continue;
    }
    const std::string countError = std::string("invalid arguments to method: LuaUtilityFunction.") + h.name;
    for (size_t i = 0; i < h.counts.size(); ++i) {
      // Reached: it runs or fails on its placeholders, never on their number.
      const std::string call = i < h.forms.size() ? "LuaUtilityFunction." + std::string(h.name) + "(" + h.forms[i] + ")"
                                                  : Call(h.name, h.counts[i]);
      EXPECT_NE(ErrorOf(call), countError) << call;
    }
    std::set<int> wrong;
    for (int count : h.counts) {
      if (count > 0) wrong.insert(count - 1);
      if (!h.variadic) wrong.insert(count + 1);
    }
    for (int count : h.counts) wrong.erase(count);
    if (h.name == std::string("PlayAudio")) wrong.insert(3);
    for (int count : wrong) EXPECT_EQ(ErrorOf(Call(h.name, count)), countError) << h.name << " with " << count;
  }
  // The later families count as pending until they are registered, and then as any other.
  EXPECT_TRUE(pending.empty() || pending.size() == 25u) << pending.size() << " pending, first " << pending.front();
  if (!pending.empty()) std::cout << "[ pending  ] " << pending.size() << " names of the later families\n";
}

}  // namespace
