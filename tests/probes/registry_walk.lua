-- Walks the bound module tree and checks it against registry_contract.lua: per module the types bound at
-- start, the delegate factories and the preload entries, then, once every lazily bound type is required,
-- the members of the program's own types with their access. Prints the counts per module and in all.
local probe = require("probe_util")
local contract = require("registry_contract")

local function set(list)
  local s = {}
  for _, v in ipairs(list) do s[v] = true end
  return s
end
local notBuilt = set(contract.notBuiltYet)
local layerTypes = set(contract.layerTypes)
local preloadNames = set(contract.preloads)

local function full(path, name) return path == "" and name or path .. "." .. name end
local function resolve(path)
  local t = _G
  for part in path:gmatch("[^.]+") do
    t = rawget(t, part)
    if type(t) ~= "table" then return nil end
  end
  return t
end
local function sorted(list)
  local copy = {}
  for i, v in ipairs(list) do copy[i] = v end
  table.sort(copy)
  return table.concat(copy, " ")
end

-- The contract's own counts are the specified ones.
local eagerTotal, factoryTotal = 0, 0
for _, m in ipairs(contract.modules) do
  eagerTotal = eagerTotal + #m.eager
  factoryTotal = factoryTotal + #m.factories
  if #m.eager > 0 then probe.equal(#m.eager, contract.eagerCounts[m.path], "types listed for '" .. m.path .. "'") end
end
probe.equal(eagerTotal, contract.totals.eager, "types listed in all")
probe.equal(factoryTotal, contract.totals.factories, "factories listed in all")
probe.equal(#contract.preloads, contract.totals.preloads, "preload entries listed")

-- Types bound at start: each listed one is there (unless not built yet), and a module holds no other type
-- (lazily bound ones are not bound yet: nothing has been required).
local found = {eager = 0, factories = 0, preloads = 0}
io.write("module                                   types        factories\n")
for _, m in ipairs(contract.modules) do
  local t = resolve(m.path)
  probe.check(t ~= nil, "module '" .. m.path .. "' exists")
  if t then
    local listed, bound, madeFactories = set(m.eager), 0, 0
    for _, name in ipairs(m.eager) do
      local path = full(m.path, name)
      local entry = rawget(t, name)
      local shape = type(entry) == "table" and hxlua.describe(entry)
      if notBuilt[path] then
        probe.check(not shape, path .. " is bound: take it off notBuiltYet")
      elseif shape then
        bound = bound + 1
      else
        probe.check(false, path .. " is not bound")
      end
    end
    for key, value in pairs(t) do
      if type(key) == "string" and type(value) == "table" and hxlua.describe(value) then
        local path = full(m.path, key)
        probe.check(listed[key] or layerTypes[path], path .. " is bound but not in the contract")
        probe.check(not preloadNames[path], path .. " was bound before anything required it")
      end
    end
    for _, name in ipairs(m.factories) do
      local f = rawget(t, name)
      local ok, made = pcall(function() return f(nil) end)
      local isFactory = type(f) == "function" and ok and type(made) == "userdata"
      probe.check(isFactory, full(m.path, name) .. " is a factory making a call-back from nil")
      if isFactory then madeFactories = madeFactories + 1 end
    end
    found.eager = found.eager + bound
    found.factories = found.factories + madeFactories
    if #m.eager > 0 or #m.factories > 0 then
      io.write(string.format("%-40s %3d of %-3d    %3d of %-3d\n", m.path == "" and "(root)" or m.path, bound, #m.eager,
                             madeFactories, #m.factories))
    end
  end
end

-- A plain module's functions are all factories of the contract.
for _, m in ipairs(contract.modules) do
  local t = resolve(m.path)
  if t and not hxlua.describe(t) and m.path ~= "" then
    local listed = set(m.factories)
    for key, value in pairs(t) do
      if type(value) == "function" then probe.check(listed[key], full(m.path, key) .. " is no factory of the contract") end
    end
  end
end

-- Preload entries: exactly the listed ones that are built, next to the libraries' own.
local libraries = {}
for name in pairs(package.preload) do
  if preloadNames[name] then
    found.preloads = found.preloads + 1
    probe.check(not notBuilt[name], name .. " has an entry: take it off notBuiltYet")
  else
    libraries[#libraries + 1] = name
  end
end
for _, name in ipairs(contract.preloads) do
  probe.check(notBuilt[name] or package.preload[name] ~= nil, name .. " has no preload entry")
end
for _, name in ipairs(libraries) do
  probe.check(not name:match("^[A-Z]"), name .. " has a preload entry but is not in the contract")
end

io.write(string.format("in all: %d of %d types bound at start, %d of %d factories, %d of %d preload entries\n",
                       found.eager, contract.totals.eager, found.factories, contract.totals.factories, found.preloads,
                       contract.totals.preloads))

-- Each entry binds its type where its name says, once: a second require gives the same table.
for _, name in ipairs(contract.preloads) do
  if package.preload[name] then
    local ok, t = pcall(require, name)
    probe.check(ok and type(t) == "table" and rawequal(t, resolve(name)), name .. " binds at its place: " .. tostring(t))
    probe.check(ok and rawequal(require(name), t), name .. " is the same table the second time")
  end
end

-- The program's own types, member by member.
local function compare(path, want, got)
  probe.check(got ~= nil, path .. " is bound")
  if not got then return end
  probe.equal(got.shape, want.shape, path .. " shape")
  probe.equal(got.base, want.base, path .. " base")
  for _, access in ipairs({"functions", "readWrite", "readOnly", "writeOnly", "constants", "values"}) do
    local wanted = want[access] or (access == "functions" and want.shape == "enum" and {"IntToEnum"}) or {}
    probe.equal(sorted(got[access] or {}), sorted(wanted), path .. " " .. access)
  end
end
local rows = 0
for _, m in ipairs(contract.modules) do
  for name, want in pairs(m.types) do
    local path = full(m.path, name)
    local t = resolve(path)
    compare(path, want, t and hxlua.describe(t))
    rows = rows + 1
  end
end
io.write(string.format("own types checked member by member: %d\n", rows))

-- The platform enumeration of the SDK holds its 100 platforms.
local platforms = hxlua.describe(Varlin.Utils.Sdk.Ostav.PlatformType)
probe.equal(platforms and #platforms.values, 100, "Varlin.Utils.Sdk.Ostav.PlatformType values")

probe.finish()
