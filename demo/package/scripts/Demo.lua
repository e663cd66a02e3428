-- Small helpers shared by the demo's scripts.

Demo = {}

function Demo.Log(text)
  print("[demo] " .. text)
end

-- "host:port" into its two parts; nil for anything else.
function Demo.SplitAddress(address)
  local host, port = string.match(address or "", "^([^:]+):(%d+)$")
  if not host then return nil end
  return host, tonumber(port)
end

-- Calls fn(value) for every element of a native list (0-based).
function Demo.Each(list, fn)
  if list == nil then return end
  for i = 0, list.Count - 1 do fn(list[i]) end
end
