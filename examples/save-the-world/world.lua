-- A save that keeps the world.
--
-- Dig into the island and build on it: X digs out the cube the crosshair points at, B
-- builds planks on the face it points at. K saves the game (the player, the counters
-- and the world as you changed it, in one file), L loads it back, R starts again from
-- the world as its file holds it.
--
-- What it shows: saveGame / loadGame with the world kept, savedGameExists,
-- lua_onGameLoaded, and reloadWorld for a restart.

game = game or {message = "", messageUntil = 0}

function say(text)
    game.message = text
    game.messageUntil = getTime() + 2500
    print(text)
end

function lua_getNbObjects()
    return 0
end

function restartPlayer()
    setPlayerPosition(0, 30, 60)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(-35, 0, 40)
end

function lua_onInitGame()
    setFogColor(190, 200, 220)
    restartPlayer()
    if savedGameExists() == 1 then
        say("A saved game is there: L loads it")
    else
        say("No saved game yet: K saves one")
    end
end

function lua_onUninitGame()
end

-- Called once a load has been applied: the world, the player and the counters are back.
function lua_onGameLoaded()
    local gone = getCubeType(getGlobalVar("dugX"), getGlobalVar("dugY"), getGlobalVar("dugZ")) == -1
    say(string.format("Loaded: %d dug, %d built, the dug cube %s", getGlobalVar("dug"), getGlobalVar("built"),
        gone and "still gone" or "back"))
end

function dig()
    local hit, cx, cy, cz = pickCube(400)
    if hit == 1 and removeCube(cx, cy, cz) == 1 then
        addToGlobalVar("dug", 1)
        setGlobalVar("dugX", cx)
        setGlobalVar("dugY", cy)
        setGlobalVar("dugZ", cz)
        say(string.format("dug %d %d %d", cx, cy, cz))
    end
end

function build()
    local hit, cx, cy, cz, nx, ny, nz = pickCube(400)
    if hit == 1 and getCubeType(cx + nx, cy + ny, cz + nz) == -1 then
        setCube(cx + nx, cy + ny, cz + nz, 2)
        addToGlobalVar("built", 1)
        say(string.format("built %d %d %d", cx + nx, cy + ny, cz + nz))
    end
end

function lua_loop()
    if isEditorMode() == 0 then
        if isKeyPressed("x") == 1 then dig() end
        if isKeyPressed("b") == 1 then build() end
        if isKeyPressed("k") == 1 then
            saveGame()
            say("Saved")
        end
        if isKeyPressed("l") == 1 then
            if savedGameExists() == 1 then
                loadGame()
            else
                say("Nothing saved yet")
            end
        end
        if isKeyPressed("r") == 1 then
            reloadWorld()
            setGlobalVar("dug", 0)
            setGlobalVar("built", 0)
            restartPlayer()
            say("Started again")
        end
    end

    clearBackground()
    draw3DWorld()
    draw2DWorld()
    local width, height = getWindowSize()
    setColor(255, 255, 255, 255)
    drawRect(width / 2 - 6, height / 2 - 1, 12, 2)
    drawRect(width / 2 - 1, height / 2 - 6, 2, 12)
    drawText(string.format("dug %d  built %d", getGlobalVar("dug"), getGlobalVar("built")), 10, 10)
    drawText("X dig  B build  K save  L load  R start again", 10, height - 24)
    if getTime() < game.messageUntil then
        drawTextCenter(game.message)
    end
end
