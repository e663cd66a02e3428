-- The game scene that takes the login screen's place once the game server has seated the player: the fish
-- the server names swim along the path files it gives, each with its name label following it; a coin
-- counter rolls to the gold the server reports; the Fire button's listener aims at the first fish still
-- swimming, tests the hit and fires; the server's catch message lands a net on the fish, fades it and
-- rolls the coins on; a short recycling list names the fish and what became of them. The scene's objects
-- are addressed by object id through the helper library.

GameView = {}

local U = LuaUtilityFunction
local VIEW_RES, NET_RES = "GUI/UIPrefabs/GameView", "GUI/UIPrefabs/GameNet"
local VIEW_ACTION, NET_ACTION = 1101, 1102
-- The ids the scene's objects are registered under; fish i takes FISH + 10 * i and the three after it.
local ID = { login = 300, background = 301, view = 302, coins = 303, button = 304, net = 305 }
local FISH = 300
local FISH_SIZE = 56
local MAX_NETS = 3
-- Path points swum per second, and design pixels per unit of the path files (x and y in screen heights).
local POINTS_PER_SECOND = 90
local PIXELS = 560
-- A lane per fish, so that fish and labels never cover each other: a path's height is squeezed into its
-- lane's; the labels ride LABEL_ABOVE pixels over their fish.
local LANES = { { y = 160, height = 120 }, { y = -40, height = 120 }, { y = -200, height = 40 } }
local LABEL_ABOVE = 44
-- The player's press on Fire, this long after the fish set off.
local PRESS_AFTER = 0.6

local state = {}

local function FishIds(i)
  local base = FISH + 10 * i
  return { transform = base, object = base + 1, label = base + 2, labelTransform = base + 3 }
end

-- The points of a path file's parts in the path's own space (the layout of the path-curve tool's files).
local function ReadPath(bytes)
  local struct = require("struct")
  local pos = 1
  local function read(format) local v; v, pos = struct.unpack(format, bytes, pos); return v end
  local points = {}
  local function readPoints()
    for _ = 1, read("<i") do points[#points + 1] = { x = read("<f"), y = read("<f") } end
  end
  local function skipKeys()
    local keys = read("<i")
    pos = pos + keys * 16
  end
  -- The first part: keys, the reverse switch, points (stored already turned); then the second part's
  -- switches and, when it is selected, its keys and points.
  skipKeys()
  read("<B")
  readPoints()
  if read("<B") ~= 0 then
    read("<B")
    skipKeys()
    readPoints()
  end
  return points
end

-- The path laid into a lane, in design pixels.
local function IntoLane(points, lane)
  local low, high = math.huge, -math.huge
  for _, p in ipairs(points) do low, high = math.min(low, p.y), math.max(high, p.y) end
  local squeeze = high > low and math.min(PIXELS, lane.height / (high - low)) or 0
  local middle = (low + high) / 2
  local laid = {}
  for i, p in ipairs(points) do laid[i] = { x = (p.x - 0.9) * PIXELS, y = lane.y + (p.y - middle) * squeeze } end
  return laid
end

local function Swim()
  if state.frozen then return end
  local step = math.floor((Time.time - state.shownAt) * POINTS_PER_SECOND)
  for i, fish in ipairs(state.fish) do
    local path = fish.path
    if path and #path > 1 then
      local at = step % (#path - 1) + 1
      fish.at = at
      local p, q = path[at], path[at + 1]
      local ids = FishIds(i)
      U.SetLocalPosition(ids.transform, p.x, p.y, 0)
      U.SetLocalEulerAngles(ids.transform, 0, 0, math.deg(math.atan2(q.y - p.y, q.x - p.x)))
      U.SetLocalPosition(ids.labelTransform, p.x, p.y + LABEL_ABOVE, 0)
    end
  end
end

local function FillCell(index, cell)
  local fish = state.fish[index]
  cell:Find("Label").gameObject:GetComponent("GlivLabel").text = fish and (fish.kind .. (fish.caught and " - caught" or "")) or ""
end

-- Fire's listener: the bullet goes to the first fish still swimming; a hit goes to the server.
local function Fire()
  for i, fish in ipairs(state.fish) do
    if not fish.caught then
      local ids = FishIds(i)
      local x, y, z = U.GetWorldPosition(ids.transform, 0, 0, 0)
      local sx, sy = U.GetLossyScale(ids.transform, 0, 0, 0)
      local hit = CS.LogicHelper.BulletHitFish(x, y, z, ids.transform, FISH_SIZE * sx, FISH_SIZE * sy, 0, 500)
      Demo.Log(string.format("fire at %s: hit %d", fish.kind, hit))
      if hit == 1 then
        state.bullet = state.bullet + 1
        LuaNetWork.SendGame(Protocol.Game.Main, Protocol.Game.Fire, { bulletId = state.bullet, fishId = fish.id })
      end
      return
    end
  end
end

-- A headless run has no finger on the screen: a moment after the fish set off, the player's press is
-- played by handing the button to its click listener, as the toolkit's click would.
local function PressFireLater()
  local pressAt = Time.time + PRESS_AFTER
  local function press()
    if Time.time < pressAt then return end
    UpdateBeat:Remove(press)
    Fire(U.FindChildAndGetGameObject(ID.view, "FireButton", nil, nil))
  end
  UpdateBeat:Add(press)
end

local function Shown(view, fishes)
  state.view = view
  U.SetObjectID(view.transform, ID.view)
  if state.background ~= nil then
    U.SetObjectID(state.background.transform, ID.background)
    U.AddChild(ID.background, ID.view)
  end
  U.SetObjectActive(ID.login, 0)
  U.SetObjectID(U.FindChildAndGetGameObject(ID.view, "Coins", nil, nil), ID.coins)
  U.SetObjectID(U.FindChildAndGetGameObject(ID.view, "FireButton", nil, nil), ID.button)
  for i, fish in ipairs(fishes) do
    local ids = FishIds(i)
    local object, transform = U.FindChildAndGetGameObject(ID.view, "Fish" .. i, nil, nil)
    U.SetObjectID(transform, ids.transform)
    U.SetObjectID(object, ids.object)
    local label, labelTransform = U.FindChildAndGetComponent(ID.view, "Name" .. i, typeof(GlivLabel), nil, nil)
    U.SetObjectID(label, ids.label)
    U.SetObjectID(labelTransform, ids.labelTransform)
    U.SetLabelValue(ids.label, fish.kind)
    state.fish[i] = { id = fish.id, kind = fish.kind, pathId = fish.path }
    U.LoadFileBytes("loadresources/curvepath/" .. tostring(fish.path) .. ".dat", function(file)
      state.fish[i].path = IntoLane(ReadPath(tostring(file.buffer)), LANES[i] or LANES[#LANES])
    end)
  end
  U.StartNumberTick1(ID.coins, 0, state.gold, 0.5, nil, "Coins ", 0)
  U.AddEventLister_OnClick(ID.button, Fire)
  state.list = U.FindChildAndGetComponent(ID.view, "Catches", typeof(UISimpleScrollView), nil, nil)
  state.list:InitScrollViewDateInfo(#state.fish, FillCell)
  state.shownAt = Time.time
  UpdateBeat:Add(Swim)
  Demo.Log("game scene shown with " .. #state.fish .. " fish")
  PressFireLater()
end

-- Opens the scene over the login background in place of the login screen. `enter` is the game server's
-- seating answer, `scene` the fish it names.
function GameView.Open(background, loginView, enter, scene)
  state = { background = background, fish = {}, bullet = 0, gold = enter.gold or 0, seat = enter.seat or 0 }
  U.SetObjectID(loginView, ID.login)
  OstavCallBack.pending[VIEW_ACTION] = function(view) Shown(view, scene.fish or {}) end
  U.GetGOPoolGameObject(VIEW_RES, "", VIEW_ACTION, 0)
end

-- The server's answer to a shot: a catch lands a net on the fish, fades it and rolls the coins on.
function GameView.OnCatch(body)
  if not state.view or not body or not body.caught then return end
  for i, fish in ipairs(state.fish) do
    if fish.id == body.fishId then
      fish.caught = true
      local ids = FishIds(i)
      local x, y, z = U.GetWorldPosition(ids.transform, 0, 0, 0)
      OstavCallBack.pending[NET_ACTION] = function(net)
        U.SetObjectID(net, ID.net)
        CS.LogicHelper.LoadNetEfxLogic1(ID.net, ID.view, state.seat, MAX_NETS, x, y, z, 0, 0, 0)
        Demo.Log("net landed on " .. fish.kind)
      end
      U.GetGOPoolGameObject(NET_RES, "", NET_ACTION, 0)
      U.TweenAlphaBegin(ids.object, 0.4, 0, 0)
      U.SetLabelValue(ids.label, fish.kind .. " caught")
    end
  end
  U.StartNumberTick1(ID.coins, state.gold, body.gold, 0.6, function() Demo.Log("coins rolled") end, "Coins ", 0)
  state.gold = body.gold
  state.list:UpdateAllContentInfo(#state.fish, 1)
end

local function Text(path)
  return state.view:FindChild(path):GetComponent("GlivLabel").text
end

-- Stops the fish where they are and writes where the scene's parts stand.
function GameView.Report()
  if not state.view then
    Demo.Log("game scene: never shown")
    return
  end
  state.frozen = true
  for i, fish in ipairs(state.fish) do
    local ids = FishIds(i)
    local x, y = U.GetLocalPosition(ids.transform, 0, 0, 0)
    local lx, ly = U.GetLocalPosition(ids.labelTransform, 0, 0, 0)
    Demo.Log(string.format("game scene: fish %d at %d,%d (point %d of path %s) caught %s, label '%s' at %d,%d", i,
      x, y, fish.at or 0, tostring(fish.pathId), tostring(fish.caught == true), Text("Name" .. i), lx, ly))
  end
  local cells = {}
  for i = 1, #state.fish do
    cells[i] = state.list:GetCurGameobject_byIndex(i):Find("Label").gameObject:GetComponent("GlivLabel").text
  end
  Demo.Log(string.format("game scene: coins '%s', list '%s'", Text("Coins"), table.concat(cells, "|")))
end
