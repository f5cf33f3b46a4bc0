-- Objects that know who they are.
--
-- Coins (object type 0) spin and bob above the island, each one at its own pace; gulls
-- (type 1) patrol, each on its own circle. Walk into a coin to take it; the corner
-- counts the coins left. R puts new coins down.
--
-- What it shows: createObject returns the new object's number, lua_manage_N and
-- lua_draw_N run with that object as the current one (its position and its two local
-- variables are its own), getObjectCount and removeObject.

game = game or {taken = 0}

local coinCount = 8
local pickupDistance = 14

function lua_getNbObjects()
    return 2
end

function placeCoins()
    for i = 1, coinCount do
        local angle = i * 2 * math.pi / coinCount
        local number = createObject(math.cos(angle) * 100, 30, math.sin(angle) * 100, 0)
        print("coin " .. number)
    end
end

function lua_onInitGame()
    setFogColor(170, 205, 235)
    setPlayerPosition(0, 30, 0)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(-20, 0, 50)
    placeCoins()
    createObject(-60, 60, -60, 1)
    createObject(60, 80, 60, 1)
end

function lua_onUninitGame()
end

-- Coins ----------------------------------------------------------------------------

function lua_load_0()
    game.coinModel = load3DModel("models/coin.obj")
end

function lua_manage_0()
    -- The first local variable is the coin's own phase, drawn once at random.
    if getObjectLocalVariable2() == 0 then
        setObjectLocalVariable1(math.random() * 2 * math.pi)
        setObjectLocalVariable2(1)
    end
    if getDistanceToPlayer() < pickupDistance then
        removeObject(getCurrentObject())
        game.taken = game.taken + 1
        print("taken " .. game.taken)
    end
end

function lua_draw_0()
    local phase = getObjectLocalVariable1()
    local t = getTime() / 1000
    move3DPosition(0, 3 * math.sin(t * 2 + phase), 0)
    rotatePosition(0, (t * 90 + phase * 57) % 360, 0)
    draw3DModel(game.coinModel)
end

function lua_unload_0()
    unload3DModel(game.coinModel)
end

-- Gulls ----------------------------------------------------------------------------

function lua_load_1()
    game.gullModel = load3DModelAnimated(200, "models/bird_frame1.obj", "models/bird_frame2.obj")
end

function lua_manage_1()
    -- Each gull circles around the place it was put: the centre in its local variables.
    local x, y, z = getCurrentObjectPosition()
    if getObjectLocalVariable2() == 0 then
        setObjectLocalVariable1(x)
        setObjectLocalVariable2(z)
    end
    local cx, cz = getObjectLocalVariable1(), getObjectLocalVariable2()
    local angle = getTime() / 1000 * (0.5 + getCurrentObject() % 3 * 0.2)
    setCurrentObjectPosition(cx + 40 * math.cos(angle), y, cz + 40 * math.sin(angle))
end

function lua_draw_1()
    draw3DModel(game.gullModel)
end

function lua_unload_1()
    unload3DModel(game.gullModel)
end

-- The frame -------------------------------------------------------------------------

function lua_loop()
    if isKeyPressed("r") == 1 and getObjectCount(0) == 0 then
        placeCoins()
    end
    clearBackground()
    draw3DWorld()
    draw2DWorld()
    setColor(255, 255, 255, 255)
    drawText(string.format("Coins left: %d   taken: %d", getObjectCount(0), game.taken), 10, 10)
    if getObjectCount(0) == 0 then
        drawTextCenter("All coins taken! R puts new ones down.")
    end
end
