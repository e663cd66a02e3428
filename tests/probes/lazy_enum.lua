-- A lazily loaded enumeration is bound the first time one of its values is pushed.
local probe = require("probe_util")

probe.equal(rawget(Net, "CONNECTION_STATE"), nil, "the enumeration before any use")
local state = Net.GTCPConnectionClient.New().state
probe.check(rawget(Net, "CONNECTION_STATE") ~= nil, "the value bound its enumeration")
probe.check(rawequal(state, Net.CONNECTION_STATE.NOTHING), "the value is the enumeration's member")
probe.check(rawequal(require("Net.CONNECTION_STATE"), Net.CONNECTION_STATE), "require finds the same table")
probe.equal(tostring(state), "NOTHING", "its name")
probe.finish()
