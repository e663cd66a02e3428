-- A static library keeps its members: assigning an unknown name raises instead of storing a field.
local probe = require("probe_util")

probe.raises(function() CommonVariable.GameID = 7 end, "field or property GameID does not exist in CommonVariable",
             "a misspelt member")
probe.equal(rawget(CommonVariable, "GameID"), nil, "nothing was stored")
CommonVariable.GameId = 7
probe.equal(CommonVariable.GameId, 7, "the real member")
probe.raises(function() CommonVariable.DESStringKey = "x" end, "CommonVariable.DESStringKey is read-only", "a read-only member")
probe.finish()
