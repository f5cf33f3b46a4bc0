-- Building where you look.
--
-- A crosshair marks the middle of the view. The left mouse button (or B) puts a cube on
-- the face the crosshair points at, X takes the cube there away, 1 to 4 choose what to
-- build with. The cube you point at is outlined by its cube coordinates on screen.
-- K saves the game together with the world you built, L loads it back.
--
-- What it shows: pickCube (the same picker as the editor's), setCube and removeCube by
-- cube coordinates, keys and mouse buttons by name, and saves that keep the world.

local typeNames = {[0] = "grass", [1] = "stone", [2] = "planks", [3] = "sand"}

-- Kept in a global table so that a reload of this file (F5) keeps the game going.
game = game or {buildType = 2, message = "", messageUntil = 0}

function showMessage(text)
    game.message = text
    game.messageUntil = getTime() + 2000
    print(text)
end

function lua_getNbObjects()
    return 0
end

function lua_onInitGame()
    setFogColor(170, 205, 235)
    setPlayerPosition(0, 30, 60)
    setPlayerMovementWalk()
    -- Looking down at the island in front of the player.
    setCameraAngleAndDistance(-35, 0, 40)
end

function lua_onUninitGame()
end

function lua_onGameLoaded()
    local last = getCubeType(getGlobalVar("lastX"), getGlobalVar("lastY"), getGlobalVar("lastZ"))
    showMessage(string.format("loaded: %d cubes built, the last one %s", getGlobalVar("built"),
        typeNames[last] or "gone"))
end

-- The cube the crosshair points at: hit (1 or 0), its cube coordinates and the face.
function pointedCube()
    return pickCube(400)
end

function build()
    local hit, cx, cy, cz, nx, ny, nz = pointedCube()
    if hit == 1 then
        local x, y, z = cx + nx, cy + ny, cz + nz
        if getCubeType(x, y, z) == -1 then
            setCube(x, y, z, game.buildType)
            addToGlobalVar("built", 1)
            setGlobalVar("lastX", x)
            setGlobalVar("lastY", y)
            setGlobalVar("lastZ", z)
            showMessage(string.format("built %s at %d %d %d", typeNames[game.buildType], x, y, z))
        end
    end
end

function takeAway()
    local hit, cx, cy, cz = pointedCube()
    if hit == 1 and removeCube(cx, cy, cz) == 1 then
        showMessage(string.format("removed %d %d %d", cx, cy, cz))
    end
end

function lua_loop()
    if isEditorMode() == 0 then
        if isKeyPressed("mouseleft") == 1 or isKeyPressed("b") == 1 then
            build()
        end
        if isKeyPressed("x") == 1 then
            takeAway()
        end
        for key = 1, 4 do
            if isKeyPressed(tostring(key)) == 1 then
                game.buildType = key - 1
                showMessage("building with " .. typeNames[game.buildType])
            end
        end
        if isKeyPressed("k") == 1 then
            saveGame()
            showMessage("saved")
        end
        if isKeyPressed("l") == 1 then
            loadGame()
        end
    end

    clearBackground()
    draw3DWorld()
    draw2DWorld()

    local width, height = getWindowSize()
    setColor(255, 255, 255, 255)
    drawRect(width / 2 - 8, height / 2 - 1, 16, 2)
    drawRect(width / 2 - 1, height / 2 - 8, 2, 16)
    local hit, cx, cy, cz = pointedCube()
    if hit == 1 then
        drawText(string.format("pointing at %d %d %d (%s)", cx, cy, cz, typeNames[getCubeType(cx, cy, cz)] or "?"),
            10, 10)
    end
    drawText("Click/B: build " .. typeNames[game.buildType] .. "  X: remove  1-4: type  K/L: save/load", 10,
        height - 24)
    if getTime() < game.messageUntil then
        drawTextCenter(game.message)
    end
end
