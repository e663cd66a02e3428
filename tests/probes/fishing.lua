-- A fish made by a script swims along a path file made by the path-curve tool; at each place it passes,
-- bullets just inside and just outside its rectangle hit and miss. A net lands where a bullet hits and
-- goes back to the pool.
local probe = require("probe_util")
local struct = require("struct")

local pathFile = os.getenv("HX_PATH_FILE")
probe.check(pathFile ~= nil, "HX_PATH_FILE names a path file")

-- The first part's points of a path file.
local function ReadPath(file)
  local f = assert(io.open(file, "rb"))
  local data = f:read("*a")
  f:close()
  local pos = 1
  local function int() local v; v, pos = struct.unpack("<i", data, pos); return v end
  local function float() local v; v, pos = struct.unpack("<f", data, pos); return v end
  pos = pos + int() * 16 + 1  -- the keys and the reverse switch
  local points = {}
  for i = 1, int() do points[i] = {x = float(), y = float()} end
  return points
end

local points = ReadPath(pathFile)
probe.check(#points > 100, "the path has its points: " .. #points)

local host = Commons.CoroutineBehaviour.gameObject
local go = GlivTools.AddChild(host)
local fish = go:AddComponent("Fish")
probe.check(rawequal(getmetatable(fish), getmetatable(go:GetComponent("Fish"))), "CS.Fish arrives bound")
probe.equal(LuaUtilityFunction.SetObjectID(go.transform, 7), 1, "the fish's transform has an id")
fish.pathID = tonumber(pathFile:match("(%d%d%d%d%d)%.dat$"))
fish.length, fish.width, fish.scaleRatio = 0.08, 0.04, 500

local L, W, e = fish.length / 2, fish.width / 2, 0.002
local hits, misses, places = 0, 0, 0
local function Shoot(x, y, z, want, area, what)
  local got = CS.LogicHelper.BulletHitFish(x, y, z, 7, fish.length, fish.width, area or 0, fish.scaleRatio)
  probe.equal(got, want, string.format("%s at path point %d", what, fish.pathIndex))
  if got == 1 then hits = hits + 1 else misses = misses + 1 end
end

for i = 1, #points - 1, 20 do
  local p, q = points[i], points[i + 1]
  local dx, dy = q.x - p.x, q.y - p.y
  local n = math.sqrt(dx * dx + dy * dy)
  local ahead, side = {x = dx / n, y = dy / n}, {x = -dy / n, y = dx / n}
  go.transform.position = Vector3.New(p.x, p.y, 0)
  go.transform.localEulerAngles = Vector3.New(0, 0, math.deg(math.atan2(dy, dx)))
  fish.position, fish.pathIndex = go.transform.position, i
  places = places + 1

  Shoot(p.x, p.y, 5, 1, 0, "the centre, whatever the depth")
  Shoot(p.x + ahead.x * (L - e), p.y + ahead.y * (L - e), 0, 1, 0, "inside the head")
  Shoot(p.x + ahead.x * (L + e), p.y + ahead.y * (L + e), 0, 0, 0, "past the head")
  Shoot(p.x - ahead.x * (L + e), p.y - ahead.y * (L + e), 0, 0, 0, "past the tail")
  Shoot(p.x + side.x * (W - e), p.y + side.y * (W - e), 0, 1, 0, "inside the flank")
  Shoot(p.x + side.x * (W + e), p.y + side.y * (W + e), 0, 0, 0, "past the flank")
  Shoot(p.x + side.x * (W + e), p.y + side.y * (W + e), 0, 1, 0.01, "past the flank, the area grown")
end
probe.check(places > 5, "the fish swam through " .. places .. " places")
probe.equal(hits, places * 4, "hits")
probe.equal(misses, places * 3, "misses")
probe.equal(CS.LogicHelper.BulletHitFish(0, 0, 0, -1, 1, 1, 0, 500), 0, "no fish, no hit")
-- Whatever road a call takes, it answers and fails as the registered function does.
local hit = CS.LogicHelper.BulletHitFish
probe.equal(hit(points[1].x, points[1].y, "0", 7, 10, 10, 0, 500), 1, "a numeric text for a number")
probe.raises(function() hit(0, 0, 0, 7) end, "invalid arguments to method: CS.LogicHelper.BulletHitFish",
             "too few arguments")
probe.raises(function() hit(0, 0, 0, 7, 1, 1, 0, 500, 9) end,
             "invalid arguments to method: CS.LogicHelper.BulletHitFish", "too many arguments")
probe.raises(function() hit(0, 0, 0, 1e6, 1, 1, 0, 500) end, "Index was outside the bounds of the array.",
             "an id outside the registry")
probe.raises(function() hit(0, 0, 0, "seven", 1, 1, 0, 500) end,
             "bad argument #4 to 'BulletHitFish' (number expected, got string)", "a text for the id")

-- The script-driven components are made by their type names, as templates and scripts name them.
for _, name in ipairs({"LuaWenkBehaviour", "LuaPhysicsBehaviour", "LuaSerializeField"}) do
  probe.check(GlivTools.AddChild(host):AddComponent(name) ~= nil, name .. " by its name")
end

-- The model's rotation nodes.
local model = GlivTools.AddChild(go)
model.name = "fish"
GlivTools.AddChild(model).name = "rot_y"
local rotX, rotY, rotZ, dir = CS.LogicHelper.ProcessFishRotXYZ(7, false, false, false, false)
probe.check(rotX == false and rotY == true and rotZ == false and dir == false, "only fish/rot_y is there")

-- A net lands where the bullet hit and, half a second later, is back in the pool, parked out of sight.
local net = GlivTools.AddChild(host)
LuaUtilityFunction.SetObjectID(net, 8)
local p = points[math.floor(#points / 2)]
CS.LogicHelper.LoadNetEfxLogic1(8, -1, 1, 3, p.x, p.y, 0, 0, 0, 45)
probe.check(Vector3.Distance(net.transform.position, Vector3.New(p.x, p.y, 0)) < 1e-5, "the net lands on the bullet")
hxlua.step(40)
probe.check(math.abs(net.transform.position.y - 10000) < 1e-3, "the net is parked in the pool")

probe.finish()
