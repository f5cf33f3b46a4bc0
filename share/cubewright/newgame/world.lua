-- A new Cubewright game: a small island to walk on, a clock of the time played, and a
-- save on K (L loads it back).
--
-- The engine runs this file once, then calls the lua_ functions below by name. Besides
-- the engine's functions, Lua's math, string, table and coroutine libraries and the safe
-- base functions (pairs, pcall, tostring...) are there; files and the system are not.
-- types/cubewright.lua describes every engine function (your editor reads it through
-- .luarc.json); `luacheck world.lua` checks this file with .luacheckrc.
--
-- F5 (or --watch) reloads this file into the running game: its top-level code runs again,
-- so a top-level `local` would start afresh. What the game keeps (its state and the
-- handles of what it loaded) lives in the global table `game`, made only when absent.

-- Where the player starts: above the island's middle, so it lands on the grass.
local spawn = {x = 0, y = 30, z = 0}
local fogColour = {r = 170, g = 205, b = 235}

game = game or {
    keyWasDown = {},  -- a key counts once when it goes down: getKey tells only whether it is held
    message = "",
    messageUntil = 0,
    sounds = {},      -- loaded in lua_onInitGame, kept over a reload
}

function keyPressed(key)
    local down = getKey(key)
    local was = game.keyWasDown[key]
    game.keyWasDown[key] = down
    return down == 1 and was ~= 1
end

-- The time played is a global variable of the engine, so a saved game keeps it.
function showMessage(text)
    game.message = text
    game.messageUntil = getTime() + 2000
end

-- How many script object types the game has (lua_load_0, lua_manage_0... for type 0).
function lua_getNbObjects()
    return 0
end

-- Once, when the world and the player exist.
function lua_onInitGame()
    game.sounds.save = loadSound("sound/save.wav")
    game.sounds.load = loadSound("sound/load.wav")
    setFogColor(fogColour.r, fogColour.g, fogColour.b)
    setPlayerPosition(spawn.x, spawn.y, spawn.z)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(-20, 0, 40)
    setGlobalVar("playedMs", 0)
end

-- After F5 or --watch reloaded this file: the game goes on where it was.
function lua_onReload()
    showMessage("Script reloaded")
end

-- Once, when the game ends: unload the sprites and models loaded above (none yet).
function lua_onUninitGame()
end

-- Once a frame: the rules, then the drawing.
function lua_loop()
    addToGlobalVar("playedMs", getPeriodDuration() / 1000)
    if keyPressed("k") then
        saveGame()  -- into world.dat.savegame, at the start of the next frame
        playSound(game.sounds.save)
        showMessage("Saved")
    end
    if keyPressed("l") then
        loadGame()
        playSound(game.sounds.load)
        showMessage("Loaded")
    end
    local _, y = getPlayerPosition()
    if y < -50 then  -- fell into the sea: back to the start
        setPlayerPosition(spawn.x, spawn.y, spawn.z)
    end

    clearBackground()  -- to the fog colour
    draw3DWorld()      -- sky, island, player, water
    draw2DWorld()      -- from here on, 2D drawing in window pixels
    setColor(255, 255, 255, 255)
    local seconds = getGlobalVar("playedMs") / 1000
    drawText("Time played: " .. (seconds - seconds % 1) .. " s", 10, 10)
    drawText("Arrows walk, space jumps, K saves, L loads", 10, 30)
    drawText("Escape: the menu, a: the editor", 10, 50)
    if getTime() < game.messageUntil then
        drawTextCenter(game.message)
    end
end
