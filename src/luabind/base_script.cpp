/*
 * Holds the Lua source that gives scripts their events, clock and value types, and hands it out as
 * one string view. Update and FixedUpdate write Time before firing their events, so subscribers
 * read the new values, while LateUpdate raises frameCount only after its subscribers have run.
 * Update runs UpdateBeat to its end before CoUpdateBeat. Firing an event and changing it share the
 * subscriber arrays and the depth counter, which tells a change whether it must copy. The value
 * types are plain tables with a metatable: their arithmetic operators build new tables, while
 * Vector3's Set changes one in place.
 */
#include "luabind/base_script.h"

namespace luabind {
namespace {

// A subscriber that changes its running event affects the next run, not this one: with A and B
// subscribed, A removing B makes writable copy the arrays, so B still runs this time, and Count
// already gives 1. Remove takes out the first match only, so a function added twice needs two
// calls. Vectors compare equal when closer than 1e-5, since the squared distance is tested against
// 1e-10. Quaternion.Euler takes degrees and halves them: (0, 90, 0) gives y = w = 0.7071, and
// multiplying that by Vector3.forward() gives (1, 0, 0) up to rounding.
constexpr std::string_view kBaseScript = R"LUA(
local rawget, rawset, setmetatable, getmetatable, type, select = rawget, rawset, setmetatable, getmetatable, type, select
local sqrt, sin, cos, acos, abs, min, max = math.sqrt, math.sin, math.cos, math.acos, math.abs, math.min, math.max
local rad2deg, deg2rad = 180 / math.pi, math.pi / 180

-- Events: subscribers called in the order they were added; a subscriber may be a method of obj.
local Event = {}
Event.__index = Event

-- Subscribers are kept in two parallel arrays (functions, and their obj or false), so a frame walks arrays
-- instead of looking up fields of one table per subscriber; `methods` counts those with an obj, so an
-- event of plain functions walks one array only.
function event(name)
  return setmetatable({name = name, funcs = {}, objs = {}, depth = 0, methods = 0}, Event)
end

-- While the event runs, the arrays it walks stay as they are: a change replaces them instead (copy on write),
-- so running the event never copies.
local function writable(self)
  if self.depth == 0 then return self.funcs, self.objs end
  local funcs, objs = {}, {}
  for i = 1, #self.funcs do funcs[i], objs[i] = self.funcs[i], self.objs[i] end
  self.funcs, self.objs = funcs, objs
  return funcs, objs
end

function Event:Add(func, obj)
  local funcs, objs = writable(self)
  local n = #funcs + 1
  funcs[n], objs[n] = func, obj == nil and false or obj
  if obj ~= nil then self.methods = self.methods + 1 end
end

function Event:Remove(func, obj)
  local funcs, objs = self.funcs, self.objs
  local key = obj == nil and false or obj
  for i = 1, #funcs do
    if funcs[i] == func and objs[i] == key then
      funcs, objs = writable(self)
      table.remove(funcs, i)
      table.remove(objs, i)
      if key then self.methods = self.methods - 1 end
      return true
    end
  end
  return false
end

function Event:Count()
  return #self.funcs
end

function Event:Clear()
  self.funcs, self.objs, self.methods = {}, {}, 0
end

-- Fixed parameters rather than "...": the frame events run every frame and a vararg loop is not compiled.
-- An event passes at most four values.
function Event:__call(a, b, c, d)
  local funcs, objs = self.funcs, self.objs
  local depth = self.depth
  -- Left raised when a subscriber fails: later changes then copy, which stays correct.
  self.depth = depth + 1
  if self.methods == 0 then
    for i = 1, #funcs do funcs[i](a, b, c, d) end
  else
    for i = 1, #funcs do
      local obj = objs[i]
      if obj then funcs[i](obj, a, b, c, d) else funcs[i](a, b, c, d) end
    end
  end
  self.depth = depth
end

-- The frame events pass nothing (the deltas are in Time): run straight, without the __call dispatch and
-- its four empty arguments.
local function fire(self)
  -- A script may have put its own callable in the event's place.
  if getmetatable(self) ~= Event then return self() end
  local funcs = self.funcs
  local depth = self.depth
  self.depth = depth + 1
  if self.methods == 0 then
    for i = 1, #funcs do funcs[i]() end
  else
    local objs = self.objs
    for i = 1, #funcs do
      local obj = objs[i]
      if obj then funcs[i](obj) else funcs[i]() end
    end
  end
  self.depth = depth
end

UpdateBeat = event("Update")
LateUpdateBeat = event("LateUpdate")
FixedUpdateBeat = event("FixedUpdate")
CoUpdateBeat = event("CoUpdate")

Time = {deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0, time = 0, unscaledTime = 0, frameCount = 0}

function Update(deltaTime, unscaledDeltaTime)
  Time.deltaTime = deltaTime
  Time.unscaledDeltaTime = unscaledDeltaTime
  Time.time = Time.time + deltaTime
  Time.unscaledTime = Time.unscaledTime + unscaledDeltaTime
  fire(UpdateBeat)
  fire(CoUpdateBeat)
end

function LateUpdate()
  fire(LateUpdateBeat)
  Time.frameCount = Time.frameCount + 1
end

function FixedUpdate(fixedDeltaTime)
  Time.fixedDeltaTime = fixedDeltaTime
  fire(FixedUpdateBeat)
end

-- Vector3
Vector3 = {}
local V3 = Vector3
V3.__index = V3

function V3.New(x, y, z)
  return setmetatable({x = x or 0, y = y or 0, z = z or 0}, V3)
end
setmetatable(V3, {__call = function(_, x, y, z) return V3.New(x, y, z) end})

function V3:Get() return self.x, self.y, self.z end
function V3:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 end
function V3:Clone() return V3.New(self.x, self.y, self.z) end
function V3:SqrMagnitude() return self.x * self.x + self.y * self.y + self.z * self.z end
function V3:Magnitude() return sqrt(self:SqrMagnitude()) end
function V3:Normalize()
  local m = self:Magnitude()
  if m > 1e-5 then return V3.New(self.x / m, self.y / m, self.z / m) end
  return V3.New(0, 0, 0)
end
function V3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function V3.Cross(a, b)
  return V3.New(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function V3.Distance(a, b) return (a - b):Magnitude() end
function V3.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return V3.New(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
V3.__add = function(a, b) return V3.New(a.x + b.x, a.y + b.y, a.z + b.z) end
V3.__sub = function(a, b) return V3.New(a.x - b.x, a.y - b.y, a.z - b.z) end
V3.__mul = function(a, b)
  if type(a) == "number" then return V3.New(b.x * a, b.y * a, b.z * a) end
  return V3.New(a.x * b, a.y * b, a.z * b)
end
V3.__div = function(a, d) return V3.New(a.x / d, a.y / d, a.z / d) end
V3.__unm = function(a) return V3.New(-a.x, -a.y, -a.z) end
V3.__eq = function(a, b) return (a - b):SqrMagnitude() < 1e-10 end
V3.__tostring = function(a) return string.format("(%.2f, %.2f, %.2f)", a.x, a.y, a.z) end
function V3.zero() return V3.New(0, 0, 0) end
function V3.one() return V3.New(1, 1, 1) end
function V3.up() return V3.New(0, 1, 0) end
function V3.right() return V3.New(1, 0, 0) end
function V3.forward() return V3.New(0, 0, 1) end

-- Vector2
Vector2 = {}
local V2 = Vector2
V2.__index = V2
function V2.New(x, y) return setmetatable({x = x or 0, y = y or 0}, V2) end
setmetatable(V2, {__call = function(_, x, y) return V2.New(x, y) end})
function V2:Get() return self.x, self.y end
function V2:Magnitude() return sqrt(self.x * self.x + self.y * self.y) end
V2.__add = function(a, b) return V2.New(a.x + b.x, a.y + b.y) end
V2.__sub = function(a, b) return V2.New(a.x - b.x, a.y - b.y) end
V2.__mul = function(a, b)
  if type(a) == "number" then return V2.New(b.x * a, b.y * a) end
  return V2.New(a.x * b, a.y * b)
end
V2.__eq = function(a, b) local dx, dy = a.x - b.x, a.y - b.y return dx * dx + dy * dy < 1e-10 end
V2.__tostring = function(a) return string.format("(%.2f, %.2f)", a.x, a.y) end

-- Quaternion (x, y, z, w), kept as given: no normalising on the way through.
Quaternion = {}
local Q = Quaternion
Q.__index = Q
function Q.New(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Q) end
setmetatable(Q, {__call = function(_, x, y, z, w) return Q.New(x, y, z, w) end})
function Q.identity() return Q.New(0, 0, 0, 1) end
function Q:Get() return self.x, self.y, self.z, self.w end
function Q.Euler(x, y, z)
  if type(x) == "table" then x, y, z = x.x, x.y, x.z end
  x, y, z = x * deg2rad * 0.5, y * deg2rad * 0.5, z * deg2rad * 0.5
  local sx, cx, sy, cy, sz, cz = sin(x), cos(x), sin(y), cos(y), sin(z), cos(z)
  return Q.New(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
               cy * cx * cz + sy * sx * sz)
end
function Q.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Q.Angle(a, b)
  local d = min(abs(Q.Dot(a, b)), 1)
  return 2 * acos(d) * rad2deg
end
Q.__mul = function(a, b)
  if getmetatable(b) == V3 then
    local x2, y2, z2 = a.x * 2, a.y * 2, a.z * 2
    local xx, yy, zz = a.x * x2, a.y * y2, a.z * z2
    local xy, xz, yz = a.x * y2, a.x * z2, a.y * z2
    local wx, wy, wz = a.w * x2, a.w * y2, a.w * z2
    return V3.New((1 - (yy + zz)) * b.x + (xy - wz) * b.y + (xz + wy) * b.z,
                  (xy + wz) * b.x + (1 - (xx + zz)) * b.y + (yz - wx) * b.z,
                  (xz - wy) * b.x + (yz + wx) * b.y + (1 - (xx + yy)) * b.z)
  end
  return Q.New(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
               a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end
Q.__eq = function(a, b) return Q.Dot(a, b) > 1 - 1e-6 end
Q.__tostring = function(a) return string.format("(%.2f, %.2f, %.2f, %.2f)", a.x, a.y, a.z, a.w) end

-- Color, components 0..1
Color = {}
local C = Color
C.__index = C
function C.New(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, C) end
setmetatable(C, {__call = function(_, r, g, b, a) return C.New(r, g, b, a) end})
function C:Get() return self.r, self.g, self.b, self.a end
C.__eq = function(x, y) return x.r == y.r and x.g == y.g and x.b == y.b and x.a == y.a end
C.__mul = function(x, y)
  if type(y) == "number" then return C.New(x.r * y, x.g * y, x.b * y, x.a * y) end
  return C.New(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
C.__tostring = function(c) return string.format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end
function C.white() return C.New(1, 1, 1, 1) end
function C.black() return C.New(0, 0, 0, 1) end
function C.clear() return C.New(0, 0, 0, 0) end
)LUA";

}  // namespace

std::string_view BaseScript() { return kBaseScript; }

}  // namespace luabind
