-- Every registered function checks its argument count, single signatures included.
local probe = require("probe_util")

local network = Varlin.Q9.GGameNetwork.GetInstance()
probe.raises(function() network:setConnection() end, "invalid arguments to method: Net.GTCPNetwork.setConnection",
             "a missing object argument")
probe.raises(function() network:setConnection(nil, 1) end, "invalid arguments to method: Net.GTCPNetwork.setConnection",
             "an extra argument")
probe.raises(function() Common.RequestTokeId(5) end, "invalid arguments to method: Common.RequestTokeId",
             "an argument to a function that takes none")
probe.raises(function() Net.GTCPConnectionClient.New(1) end,
             "invalid arguments to ctor method: Net.GTCPConnectionClient.New", "a constructor")
-- An explicit nil is an argument: the network is detached on purpose.
probe.equal(probe.error_of(function() network:setConnection(nil) end), nil, "an explicit nil")
probe.equal(network:getConnection(), nil, "the network after setConnection(nil)")
probe.finish()
