#!/usr/bin/env cubewright
local n = 0
function lua_onInitGame() setGlobalVar("score", 0) end
function lua_loop()
  n = n + 1
  if n % 2 == 0 then drawText(10, 10, "x" .. n) end
  for i = 1, 3 do n = n + i end
  local t = {a = 1, [2] = "b", f = function(...) return ... end}
  while n > 100 do n = n - 100 end
  repeat n = n + 1 until n > 5
end
function lua_onUninitGame() end
function lua_getNbObjects() return 2 end
function lua_manage_1() return -1.5e3, 0x1F, [[long
string]], 'q\n' end
