-- Shared by the probes: each check that fails is reported, and the probe's exit status counts them.
local probe = {failures = 0}

function probe.check(ok, what)
  if not ok then
    probe.failures = probe.failures + 1
    io.stderr:write("FAILED: ", what, "\n")
  end
end

function probe.equal(got, want, what)
  probe.check(got == want, what .. ": got " .. tostring(got) .. ", want " .. tostring(want))
end

-- The error text of calling f, or nil when it does not raise.
function probe.error_of(f)
  local ok, err = pcall(f)
  if ok then return nil end
  return tostring(err)
end

function probe.raises(f, want, what)
  probe.equal(probe.error_of(f), want, what)
end

function probe.finish()
  os.exit(probe.failures == 0 and 0 or 1)
end

return probe
