-- nil (or a value of another type) where an object is required is the entry's "invalid arguments" error; the
-- helpers that do nothing for a missing object take nil and do nothing.
local probe = require("probe_util")
local H = TemplatePlugins.Utility.OstavEngineHelperFunc
local host = Commons.CoroutineBehaviour.gameObject

local function invalid(path) return "invalid arguments to method: " .. path end

local go = GlivTools.AddChild(host)
local refused = {
  {function() H.RollCard(nil) end, "RollCard"},
  {function() H.SetDefaltSprite(nil, "gold") end, "SetDefaltSprite"},
  {function() H.InitTransform(nil) end, "InitTransform"},
  {function() H.InitTransform(go) end, "InitTransform"},  -- a scene object is no transform
  {function() H.DestroyChildren(nil) end, "DestroyChildren"},
  {function() H.DestroyChildren(nil, go.transform) end, "DestroyChildren"},
  {function() H.LimitPaoRotation(nil) end, "LimitPaoRotation"},
  {function() H.LimitPaoRotation("cannon") end, "LimitPaoRotation"},
  {function() H.CombineTextures(nil, nil, Vector2.New(0, 0), 0) end, "CombineTextures"},
  {function() H.SynchLayer2Child(nil) end, "SynchLayer2Child"},
}
for _, case in ipairs(refused) do
  probe.raises(case[1], invalid("TemplatePlugins.Utility.OstavEngineHelperFunc." .. case[2]), case[2])
end

-- A sound request with nil for its transform or call-back fits none of its forms.
local AudioPlay = require("TemplatePlugins.AudioMgr.AudioPlay")
probe.raises(function() AudioPlay.shareAudioPlay:PlayAudio("Sound/Beep", nil) end,
             invalid("TemplatePlugins.AudioMgr.AudioPlay.PlayAudio"), "PlayAudio(name, nil)")

-- The lists the native side fills stay lists.
for _, name in ipairs({"loadingFiles", "objectIDDelList"}) do
  probe.raises(function() DataForLua[name] = nil end, invalid("DataForLua." .. name), name .. " = nil")
  probe.raises(function() DataForLua[name] = {} end, invalid("DataForLua." .. name), name .. " = {}")
  probe.equal(DataForLua[name].Count, 0, name .. " is still the empty list")
end

-- Missing objects where the helper does nothing for them.
GlivTools.AddChild(go)
GlivTools.AddChild(go)
probe.equal(probe.error_of(function()
  H.AddChild(go.transform, nil)
  H.Destroy(nil)
  H.Destroy(nil, 1)
  H.SetActive(nil, false)
  H.ChangeSprite(nil, "gold")
  H.ChangeBackSprite(nil, "gold", false)
  H.Sixteen2RGB(nil, "#FF0000", nil, nil, nil)
  Common.ClearChildren(nil)
end), nil, "helpers that skip a missing object")
probe.equal(H.GetHierarchyDir(nil), "", "the path of no transform")
probe.equal(H.IsInScreen(Vector3.New(0, 0, 0), nil), false, "no camera sees nothing")
H.DestroyChildren(go.transform, nil)  -- no child is kept
hxlua.step(1)
probe.equal(go.transform.childCount, 0, "every child destroyed when the kept one is missing")
-- An object variable may be emptied; the next read of the floating-message root makes a new one.
GameConst.FloatMessageRootUI = nil
probe.check(GameConst.FloatMessageRootUI ~= nil, "a new floating-message root")
probe.finish()
