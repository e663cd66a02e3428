-- DES file operations write only inside the data folder.
local probe = require("probe_util")

local DES = TemplatePlugins.Utility.DESHelper
local data = CommonVariable.PersistentDataPath
probe.check(CommonVariable.CreateFile(data .. "probe/plain.txt", "plain text"), "the input file")
local key = CommonVariable.DESFileKey
probe.equal(probe.error_of(function() DES.EncryptFile(data .. "probe/plain.txt", data .. "probe/new/enc.dat", key) end),
            nil, "an output inside the data folder, in a new folder")
probe.equal(#DES.DecryptFile2Stream(data .. "probe/new/enc.dat", key), #"plain text", "the encrypted file")
for _, outside in ipairs({"/tmp/hxlua-probe-outside.dat", data .. "../outside.dat"}) do
  local err = probe.error_of(function() DES.EncryptFile(data .. "probe/plain.txt", outside, key) end)
  probe.check(err ~= nil, "refused: " .. outside)
  err = probe.error_of(function() DES.DecryptFile2File(data .. "probe/new/enc.dat", outside, key) end)
  probe.check(err ~= nil, "refused: " .. outside)
end
probe.equal(io.open("/tmp/hxlua-probe-outside.dat"), nil, "nothing written outside")
probe.finish()
