-- hxlua --sweep: walks the bound module tree and calls every registered function and property setter with
-- hostile values (nil, values of other kinds, NaN, infinities, 2^53, an empty and a 1 MiB text), each call
-- in a pcall, a frame run after each function and after each assignment. A script value may make a call
-- fail; it may never end the process or hang it. The tree is walked as it is at run time (lazily loaded
-- types are required first), so functions registered later are swept without a change here.
--
-- For each native signature the sweep first finds a set of arguments that gets through the conversions
-- (the refused argument's number and kind name the next one to fill), then replaces one argument at a
-- time with each hostile value. Objects come from samples: components by type name, classes with a
-- constructor, singletons and values that earlier calls returned.

local S = hxlua.sweep
local step = hxlua.step

-- What blocks or leaves the sandbox by design is not called: listed once, with the reason.
local kNoServers = "opens a TCP connection; the sweep runs without servers"
local skipped = {
  ["Net.GTCPConnection.connect"] = kNoServers,
  ["Net.GTCPConnection.reconnect"] = kNoServers,
  ["Net.GTCPConnectionClient.connect"] = kNoServers,
  ["Net.GTCPNetwork.connect"] = kNoServers,
  ["Varlin.Q9.HxGame.startup"] = kNoServers,
}

-- Globals of the Lua libraries, not of the bound tree (the loader hook's dofile, loadfile and require are
-- bound, so they are swept).
local libraries = {
  _G = true, string = true, table = true, math = true, io = true, os = true, debug = true, package = true,
  jit = true, bit = true, ffi = true, hxlua = true, arg = true,
  lpeg = true, cjson = true,  -- Debian's, not ours
}
local libraryFunctions = {
  assert = true, collectgarbage = true, error = true, gcinfo = true, getfenv = true, getmetatable = true,
  ipairs = true, load = true, loadstring = true, module = true, newproxy = true, next = true, pairs = true,
  pcall = true, print = true, rawequal = true, rawget = true, rawset = true, select = true, setfenv = true,
  setmetatable = true, tonumber = true, tostring = true, type = true, unpack = true, xpcall = true,
}
local standardCoroutine = {create = true, resume = true, running = true, status = true, wrap = true, yield = true}

local kMaxArity = 10
local kMiB = string.rep("s", 1024 * 1024)

local counts = {functions = 0, signatures = 0, setters = 0, calls = 0}
-- The list under key in t, made on first use.
local function listIn(t, key)
  local list = t[key]
  if not list then
    list = {}
    t[key] = list
  end
  return list
end

-- What the sweep could not reach in full, by the reason: a kind of argument it has no sample of (the calls
-- still try every position up to that argument) or too many arguments.
local partial = {}
local function partly(reason, path)
  local list = listIn(partial, reason)
  list[#list + 1] = path
end

local function isC(f) return type(f) == "function" and debug.getinfo(f, "S").what == "C" end
local function pack(...) return {n = select("#", ...), ...} end

local function invoke(f, args, n, case)
  S.case(case)
  S.forget()
  counts.calls = counts.calls + 1
  local r = pack(pcall(f, unpack(args, 1, n)))
  if not r[1] and tostring(r[2]):find("alloc") then io.stderr:write("ALLOC ", case, " ", tostring(r[2]), "\n") end
  return r
end

-- --- The scene the calls work in: a fresh object per function, destroyed after it.

local host = Commons.CoroutineBehaviour.gameObject
local H = TemplatePlugins.Utility.OstavEngineHelperFunc
local scene
local function newScene() scene = GlivTools.AddChild(host) end
local function dropScene()
  H.Destroy(scene)
  scene = nil
end
-- Runs f in a scene of its own, the current one kept.
local function inOwnScene(f)
  local kept = scene
  newScene()
  local result = pack(pcall(f))
  dropScene()
  scene = kept
  return unpack(result, 1, result.n)
end

-- --- The tree.

local classes = {}      -- path -> {path, table, record}
local entries = {}      -- {path, fn}
local visited = {}

local function walk(t, path, depth)
  if visited[t] or depth > 8 then return end
  visited[t] = true
  local record = S.record(t)
  if record then classes[path] = {path = path, table = t, record = record} end
  local keys = {}
  for k in next, t do
    if type(k) == "string" then keys[#keys + 1] = k end
  end
  table.sort(keys)
  for _, k in ipairs(keys) do
    local v = rawget(t, k)
    local child = path == "" and k or path .. "." .. k
    if type(v) == "table" then
      if not (path == "" and libraries[k]) then walk(v, child, depth + 1) end
    elseif isC(v) then
      local library = (path == "" and libraryFunctions[k]) or (path == "coroutine" and standardCoroutine[k])
      if not library then entries[#entries + 1] = {path = child, fn = v} end
    end
  end
end

local function walkTree()
  local lazy = {}
  for name in pairs(package.preload) do lazy[#lazy + 1] = name end
  table.sort(lazy)
  for _, name in ipairs(lazy) do pcall(require, name) end
  walk(_G, "", 0)
  walk(coroutine, "coroutine", 1)
  -- Our own modules, loaded as libraries.
  for _, name in ipairs({"pb", "struct"}) do
    if type(package.loaded[name]) == "table" then walk(package.loaded[name], name, 1) end
  end
  table.sort(entries, function(a, b) return a.path < b.path end)
end

-- --- Samples: makers of a value for each kind a conversion names.

local makers = {}   -- class path -> list of makers
local lists, maps = {}, {}

local function addMaker(path, make)
  local list = listIn(makers, path)
  if #list < 4 then list[#list + 1] = make end
end

local function has(value, member)
  local ok, found = pcall(function() return value[member] end)
  return ok and found ~= nil
end

local function remember(value)
  if type(value) ~= "userdata" then return end
  local path = S.classof(value)
  if path then
    addMaker(path, function() return value end)
  elseif has(value, "ToTable") then
    if #lists < 8 then lists[#lists + 1] = value end
  elseif has(value, "Keys") then
    if #maps < 8 then maps[#maps + 1] = value end
  end
end

local function collectSamples()
  newScene()
  addMaker("OstavEngine.GameObject", function() return GlivTools.AddChild(scene) end)
  addMaker("OstavEngine.Transform", function() return GlivTools.AddChild(scene).transform end)
  for _, name in ipairs(S.componenttypes()) do
    local make = function() return GlivTools.AddChild(scene):AddComponent(name) end
    local ok, made = pcall(make)
    if ok and S.classof(made) then addMaker(S.classof(made), make) end
  end
  local paths = {}
  for path in pairs(classes) do paths[#paths + 1] = path end
  table.sort(paths)
  for _, path in ipairs(paths) do
    local class = classes[path]
    for _, name in ipairs(class.record.staticGetters) do
      local ok, value = pcall(function() return class.table[name] end)
      if ok then remember(value) end
    end
    local new = rawget(class.table, "New")
    if isC(new) then
      local ok, made = pcall(new)
      if ok and S.classof(made) then addMaker(S.classof(made), new) end
    end
    for _, name in ipairs({"GetInstance", "getInstance", "Instance"}) do
      local instance = rawget(class.table, name)
      if isC(instance) then
        local ok, made = pcall(instance)
        if ok then remember(made) end
      end
    end
  end
  -- What the samples lead to (a component's object, a camera's target, ...), one step on.
  local found = {}
  for path, list in pairs(makers) do found[#found + 1] = {path = path, make = list[1]} end
  table.sort(found, function(a, b) return a.path < b.path end)
  for _, sample in ipairs(found) do
    local ok, value = pcall(sample.make)
    local class = classes[sample.path]
    if ok and class then
      for _, name in ipairs(class.record.getters) do
        local read, got = pcall(function() return value[name] end)
        local path = read and S.classof(got)
        if path then
          addMaker(path, function() return sample.make()[name] end)  -- made again in the scene of its use
        elseif read then
          remember(got)
        end
      end
    end
  end
  step(1)
  dropScene()
end

local resolved = {}   -- expected class path -> list of makers, found once

local function makersFor(expected)
  if resolved[expected] then return resolved[expected] end
  local found = {}
  for _, make in ipairs(makers[expected] or {}) do found[#found + 1] = make end
  local class = classes[expected]
  if class then
    local paths = {}
    for path in pairs(makers) do paths[#paths + 1] = path end
    table.sort(paths)
    for _, path in ipairs(paths) do
      if path ~= expected then
        local make = makers[path][1]
        local ok, fits = inOwnScene(function() return S.isa(make(), class.table) end)
        if ok and fits then found[#found + 1] = make end
      end
      if #found >= 4 then break end
    end
  end
  resolved[expected] = found
  return found
end

local function constant(value) return function() return value end end

-- The candidates for a value the conversion names (a kind, or a class path).
local function candidates(expected)
  if expected == "number" then return {constant(1)} end
  if expected == "string" then return {constant("sweep")} end
  if expected == "boolean" then return {constant(true)} end
  if expected == "table" then return {function() return {} end} end
  if expected == "function" then return {constant(function() end)} end
  if expected == "enum" then return {constant(0)} end
  if expected == "byte array" then return {constant("sweep")} end
  if expected == "Vector2" then return {function() return Vector2.New(0, 0) end} end
  if expected == "Vector3" then return {function() return Vector3.New(0, 0, 0) end} end
  if expected == "Quaternion" then return {function() return Quaternion.New(0, 0, 0, 1) end} end
  if expected == "Color" then return {function() return Color.New(1, 1, 1, 1) end} end
  if expected == "Type" then return {function() return typeof(OstavEngine.GameObject) end} end
  if expected == "list" then
    local out = {}
    for _, l in ipairs(lists) do out[#out + 1] = constant(l) end
    return out
  end
  if expected == "map" then
    local out = {}
    for _, m in ipairs(maps) do out[#out + 1] = constant(m) end
    return out
  end
  return makersFor(expected)
end

-- --- Finding arguments that pass the conversions.

local function isArityError(result)
  return not result[1] and S.refused() == nil and type(result[2]) == "string" and
         result[2]:find("^invalid arguments to") ~= nil
end

local function build(fill, n)
  local args = {}
  for i = 1, n do
    if fill[i] then
      local ok, value = pcall(fill[i])
      if ok then args[i] = value end
    end
  end
  return args
end

-- The position (1-based, in the call) and kind of the argument the latest conversion refused, or nil.
local function refusedArgument(member)
  local kind, a, b = S.refused()
  if kind == "object" then return a + (member and 1 or 0), b end
  if kind ~= "argument" then return nil end
  local expected = a:match("on bad self %((.-) expected")
  if expected then return 1, expected, true end
  local number, kindName = a:match("^bad argument #(%d+) to '.-' %((.-) expected")
  if number then return tonumber(number) + (member and 1 or 0), kindName end
  return nil
end

-- Returns the arity, the makers of each position and whether every argument could be made.
local function discover(f, path)
  local n
  for arity = 0, kMaxArity do
    local result = invoke(f, {}, arity, path .. " with " .. arity .. " nil arguments")
    if not isArityError(result) then
      n = arity
      break
    end
  end
  if not n then return nil end
  local fill, tried, member = {}, {}, false
  for _ = 1, 4 * n + 4 do
    local result = invoke(f, build(fill, n), n, path .. " finding its arguments")
    if result[1] then
      for i = 2, result.n do remember(result[i]) end
      return n, fill, true
    end
    local position, expected, self = refusedArgument(member)
    member = member or self == true
    if not position or position > n then return n, fill, true end
    local options = candidates(expected)
    tried[position] = (tried[position] or 0) + 1
    local make = options[tried[position]]
    if not make then return n, fill, false, expected end
    fill[position] = make
  end
  return n, fill, false, "arguments that keep being refused"
end

-- --- The hostile values.

local hostile = {
  {"nil", constant(nil)},
  {"false", constant(false)},
  {"a number", constant(42)},
  {"-1", constant(-1)},
  {"NaN", constant(0 / 0)},
  {"+inf", constant(math.huge)},
  {"-inf", constant(-math.huge)},
  {"2^53", constant(2 ^ 53)},
  {"a text", constant("sweep")},
  {"an empty text", constant("")},
  {"a 1 MiB text", constant(kMiB)},
  {"a table", function() return {} end},
  {"a function", constant(function() end)},
  {"an enum value", constant(eLANGUAGE_DOMAIN.None)},
  {"a scene object", function() return GlivTools.AddChild(scene) end},
}

local function sweepSignature(f, path, entryFn)
  local n, fill, complete, missing = discover(f, path)
  if not n then
    partly("more than " .. kMaxArity .. " arguments", path)
    return
  end
  counts.signatures = counts.signatures + 1
  if not complete then partly("no sample of " .. tostring(missing), path) end
  for position = 1, n do
    for _, h in ipairs(hostile) do
      local args = build(fill, n)
      args[position] = select(2, pcall(h[2]))
      local case = path .. " argument " .. position .. " of " .. n .. " = " .. h[1]
      local result = invoke(f, args, n, case)
      if result[1] then
        for i = 2, result.n do remember(result[i]) end
      end
      -- The name's own entry (which picks among the signatures) sees the same arguments.
      if entryFn then invoke(entryFn, args, n, case .. ", through the entry") end
    end
  end
  invoke(f, build(fill, n), n + 1, path .. " with one argument too many")
end

-- A native function that is no registered entry (factories, metamethods, the routine API): each hostile
-- value in each of the first three positions.
local function sweepPlain(f, path)
  counts.signatures = counts.signatures + 1
  for n = 0, 3 do
    for position = 1, math.max(n, 1) do
      for _, h in ipairs(hostile) do
        local args = {}
        if n > 0 then args[position] = select(2, pcall(h[2])) end
        invoke(f, args, n, path .. " argument " .. position .. " of " .. n .. " = " .. h[1])
        if n == 0 then break end
      end
    end
  end
end

local function sweepFunctions()
  for _, entry in ipairs(entries) do
    if not skipped[entry.path] then
      counts.functions = counts.functions + 1
      newScene()
      local overloads = S.overloads(entry.fn)
      if overloads then
        for i, f in ipairs(overloads) do
              if #overloads > 1 then
            sweepSignature(f, entry.path .. " (signature " .. i .. ")", entry.fn)
          else
            sweepSignature(f, entry.path)
          end
        end
      else
        sweepPlain(entry.fn, entry.path)
      end
      S.case("the frame after " .. entry.path)
      step(1)
      dropScene()
      S.release()
    end
  end
end

-- --- Setters: each hostile value assigned, a frame run, the value read before put back.

local function sweepSetter(target, name, path)
  counts.setters = counts.setters + 1
  local readable, original = pcall(function() return target[name] end)
  for _, h in ipairs(hostile) do
    local case = path .. " = " .. h[1]
    S.case(case)
    counts.calls = counts.calls + 1
    pcall(function() target[name] = select(2, pcall(h[2])) end)
    S.case("the frame after " .. case)
    step(1)
    if readable then pcall(function() target[name] = original end) end
  end
end

local function sweepSetters()
  local paths = {}
  for path in pairs(classes) do paths[#paths + 1] = path end
  table.sort(paths)
  for _, path in ipairs(paths) do
    local class = classes[path]
    newScene()
    for _, name in ipairs(class.record.staticSetters) do
      if not skipped[path .. "." .. name] then sweepSetter(class.table, name, path .. "." .. name) end
    end
    if #class.record.setters > 0 then
      local make = makersFor(path)[1]
      local sample
      if make then
        local ok, made = pcall(make)
        if ok then sample = made end
      end
      for _, name in ipairs(class.record.setters) do
        local full = path .. "." .. name
        if not skipped[full] then
          if sample ~= nil then
            sweepSetter(sample, name, full)
          else
            partly("no sample of " .. path, full)
          end
        end
      end
    end
    dropScene()
    S.release()
  end
end

-- --- The run.

walkTree()
collectSamples()
local skippedPaths = {}
for path in pairs(skipped) do skippedPaths[#skippedPaths + 1] = path end
table.sort(skippedPaths)
for _, path in ipairs(skippedPaths) do io.write("sweep: not called: ", path, " (", skipped[path], ")\n") end
sweepFunctions()
sweepSetters()
S.case("the end of the sweep")
step(2)
local reasons = {}
for reason in pairs(partial) do reasons[#reasons + 1] = reason end
table.sort(reasons)
for _, reason in ipairs(reasons) do
  local paths = partial[reason]
  table.sort(paths)
  io.write(string.format("sweep: partly reached (%s): %d, e.g. %s\n", reason, #paths, paths[1]))
end
io.write(string.format("sweep: %d functions (%d signatures) and %d setters called, %d calls; no crash, no hang\n",
                       counts.functions, counts.signatures, counts.setters, counts.calls))
