-- The one global through which asynchronous helpers answer the scripts with the action id they gave.

OstavCallBack = { pending = {} }

function OstavCallBack.OstavCallBack(actionId, result)
  local callback = OstavCallBack.pending[actionId]
  OstavCallBack.pending[actionId] = nil
  if callback then callback(result) end
end
