function lua_loop(
  x = 
end
