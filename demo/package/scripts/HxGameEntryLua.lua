-- The entry's call into the scripts when the game comes back from the background.

HxGameEntryLua = {}

function HxGameEntryLua.GGameBackPlay()
  Demo.Log("back to the game")
end
