-- The demo game of the Cubewright engine: an island of cubes.
--
-- A title picture until a key is pressed; then the player walks, jumps, drives and
-- flies over the island, collects the gems that spin above the ground, watches the
-- boat sail around by the pier and the gulls circle overhead. K saves the game,
-- L loads it. A fall into the sea splashes the player back to the hut.
--
-- The engine opens none of Lua's standard libraries: this file uses only the
-- language itself and the engine's functions (see docs/script-api.md). The little
-- trigonometry it needs is written below.
--
-- F5 reloads this file into the running game: its top-level code runs again, so
-- what the game keeps (state and the handles of what it loaded) lives in the global
-- table `game`, made only when absent, and survives the reload.

----------------------------------------------------------------------------------
-- Tunables
----------------------------------------------------------------------------------

-- The player starts just above the lawn in front of the hut, facing its door, and
-- lands there: a player standing exactly at a cube's top touches the cube and could
-- not walk.
local spawn = {x = 95, y = 62, z = 245}
local cameraStart = {pitch = -18, yaw = 0, distance = 40}
local fogColour = {r = 184, g = 214, b = 242} -- the sky's haze at the horizon
local seaFloor = -15                          -- below this the player has fallen into the sea
local messageTime = 2500                      -- milliseconds a message stays on screen
local flyClimbPerSecond = 160                 -- the engine climbs at 1000 units a second
local flyCeiling = 500

local gemPickupDistance = 14                  -- from the player's feet to the gem's centre
local gemSpinDegreesPerMs = 0.12
local gemBuryDepth = 13                       -- a collected gem sinks into the ground (see below)

local boatRadius = 35                         -- the boat sails a circle west of its mooring
local boatDegreesPerMs = 0.006
local birdRadius = 120                        -- gulls circle near where they start
local birdDegreesPerMs = 0.02

-- The HUD's controls line, two rows at the bottom of the window.
local controls1 = "Arrows/E D S F move  Space jump  O P zoom"
local controls2 = "1 walk 2 drive 3 fly  C down  K save  L load"

local soundNames = {"pickup", "save", "load", "splash", "whoosh", "click"}

local movementNames = {[0] = "Walking", [1] = "Driving", [2] = "Flying", [3] = "Standing"}

-- Every key that passes the title picture (Escape opens the engine's menu instead).
local titleKeys = {
    " ", "\13", "\8", "\9", "\28", "\29", "\30", "\31",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
}

----------------------------------------------------------------------------------
-- A little trigonometry (no math library): degrees throughout
----------------------------------------------------------------------------------

-- Bhaskara's approximation on [0, 180], extended by symmetry: error below 0.002.
function sinDeg(d)
    d = d % 360
    if d > 180 then
        d = d - 180
        local p = d * (180 - d)
        return -4 * p / (40500 - p)
    end
    local p = d * (180 - d)
    return 4 * p / (40500 - p)
end

function cosDeg(d)
    return sinDeg(d + 90)
end

----------------------------------------------------------------------------------
-- Game state: kept over a reload
----------------------------------------------------------------------------------

game = game or {
    keyWasDown = {},  -- a key counts once when it goes down
    showTitle = 1,
    message = "",
    messageUntil = 0,
    wasAboveSea = 1,
    lastPlayerY = spawn.y,
    sprites = {},     -- loaded in lua_onInitGame
    sounds = {},
}

-- Models belong to their object type: loaded by lua_load_N, unloaded by lua_unload_N
-- (a reload unloads every type with the old code and loads it again with the new).
local gemModel, boatModel, birdModel

function keyPressed(key)
    local down = getKey(key)
    local was = game.keyWasDown[key]
    game.keyWasDown[key] = down
    return down == 1 and was ~= 1
end

function showMessage(text)
    game.message = text
    game.messageUntil = getTime() + messageTime
end

function lua_getNbObjects()
    return 3  -- 0 gem, 1 boat, 2 bird
end

function lua_onInitGame()
    game.sprites.title = load2DSprite("pictures/title.png")
    game.sprites.gemIcon = load2DSprite("pictures/gem_icon.png")
    for i = 1, #soundNames do
        game.sounds[soundNames[i]] = loadSound("sound/" .. soundNames[i] .. ".wav")
    end
    setFogColor(fogColour.r, fogColour.g, fogColour.b)
    setPlayerPosition(spawn.x, spawn.y, spawn.z)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(cameraStart.pitch, cameraStart.yaw, cameraStart.distance)
    setGlobalVar("gems", 0)
    print("Demo island ready")
end

-- After F5 reloaded this file: the game goes on, with the new code.
function lua_onReload()
    showMessage("Script reloaded")
    print("Script reloaded")
end

function lua_onUninitGame()
    unload2DSprite(game.sprites.title)
    unload2DSprite(game.sprites.gemIcon)
end

----------------------------------------------------------------------------------
-- The frame
----------------------------------------------------------------------------------

function titleFrame()
    -- draw2DWorld first: it sets up the 2D drawing (no lighting, no depth test). The
    -- full-screen picture then keeps the world hidden, and the player still, until a
    -- frame passes without one.
    draw2DWorld()
    setColor(255, 255, 255, 255)
    drawSpriteFullscreenStretched(game.sprites.title)
    local pressed = 0
    for i = 1, #titleKeys do
        if keyPressed(titleKeys[i]) then pressed = 1 end
    end
    local left = getMouseInfos()
    if pressed == 1 or left == 1 then
        game.showTitle = 0
        playSound(game.sounds.click)
        print("Title passed")
    end
end

function setMovement(kind)
    if getPlayerMovementType() == kind then return end
    if kind == 0 then setPlayerMovementWalk() end
    if kind == 1 then setPlayerMovementCar() end
    if kind == 2 then
        setPlayerMovementFly()
        playSound(game.sounds.whoosh)
    else
        playSound(game.sounds.click)
    end
    print("Movement " .. movementNames[kind])
end

function handleGameKeys()
    if isEditorMode() == 1 then return end
    if keyPressed("1") then setMovement(0) end
    if keyPressed("2") then setMovement(1) end
    if keyPressed("3") then setMovement(2) end
    if keyPressed("k") or keyPressed("K") then
        saveGame()
        playSound(game.sounds.save)
        showMessage("Game saved")
    end
    if keyPressed("l") or keyPressed("L") then
        loadGame()
        playSound(game.sounds.load)
        showMessage("Game loaded")
    end
end

-- The sea has no floor: a player who sinks below it comes back at the hut.
function watchTheSea()
    if isEditorMode() == 1 then return end
    local _, y = getPlayerPosition()
    if y < 0 and game.wasAboveSea == 1 then playSound(game.sounds.splash) end
    if y < 0 then game.wasAboveSea = 0 else game.wasAboveSea = 1 end
    if y < seaFloor then
        setPlayerPosition(spawn.x, spawn.y, spawn.z)
        setPlayerMovementWalk()
        showMessage("Splash! Back to the hut")
    end
end

-- Flying climbs and sinks at a pace a player can follow, up to a ceiling. Where the
-- engine lifted the player over an obstacle the position is left as it is.
function paceTheFlight()
    local x, y, z = getPlayerPosition()
    if getPlayerMovementType() == 2 and isEditorMode() == 0 then
        local step = flyClimbPerSecond * getPeriodDuration() / 1000000
        local paced = y
        if paced > game.lastPlayerY + step then paced = game.lastPlayerY + step end
        if paced < game.lastPlayerY - step then paced = game.lastPlayerY - step end
        if paced > flyCeiling then paced = flyCeiling end
        if paced ~= y and isCollidingPoint(x, paced, z) == 0 and isCollidingPoint(x, paced + 10, z) == 0 then
            setPlayerPosition(x, paced, z)
            y = paced
        end
    end
    game.lastPlayerY = y
end

function drawHud()
    local width, height = getWindowSize()
    setColor(255, 255, 255, 255)
    -- The editor draws its own overlay (menu, counters, the cube type's faces).
    if isEditorMode() == 1 then
        drawText("Editor (a: play)", width - 420, 12)
        return
    end
    draw2DSprite(game.sprites.gemIcon, 12, 10)
    drawText("Gems: " .. getGlobalVar("gems"), 56, 12)
    drawText(movementNames[getPlayerMovementType()], width - 150, 12)
    if getTime() < game.messageUntil then
        setColor(255, 236, 140, 255)
        drawTextCenter(game.message)
    end
    setColor(230, 240, 255, 255)
    drawText(controls1, 12, height - 72)
    drawText(controls2, 12, height - 40)
    setColor(255, 255, 255, 255)
end

function lua_loop()
    if game.showTitle == 1 then
        titleFrame()
        return
    end
    handleGameKeys()
    paceTheFlight()
    watchTheSea()
    clearBackground()
    draw3DWorld()
    draw2DWorld()
    drawHud()
end

----------------------------------------------------------------------------------
-- Object type 0: gems. They spin and bob; walking into one collects it.
--
-- Which gems were collected is kept in global variables (one per gem, named after
-- its place), so a saved game remembers them. A collected gem sinks into the ground
-- rather than being removed, so loading an older game can bring it back: the engine
-- draws every gem, and a gem's height tells its state (8 above a cube top when in
-- play, 5 above a cube's base when collected).
----------------------------------------------------------------------------------

function gemName(x, z)
    return "gem" .. x .. "_" .. z
end

function lua_load_0()
    gemModel = load3DModel("models/gem.obj")
end

function lua_manage_0()
    local x, y, z = getCurrentObjectPosition()
    local buried = (y % 10) < 6.5
    local collected = getGlobalVar(gemName(x, z)) == 1
    if collected and not buried then
        setCurrentObjectPosition(x, y - gemBuryDepth, z)
    elseif buried and not collected then
        setCurrentObjectPosition(x, y + gemBuryDepth, z)
    elseif not collected and getDistanceToPlayer() < gemPickupDistance and isEditorMode() == 0 then
        setGlobalVar(gemName(x, z), 1)
        local count = addToGlobalVar("gems", 1)
        playSound(game.sounds.pickup)
        showMessage("Gem " .. count .. " found!")
        print("Gem collected")
    end
end

function lua_draw_0()
    local t = getTime()
    move3DPosition(0, 1.5 * sinDeg(t * 0.2), 0)
    rotatePosition(0, (t * gemSpinDegreesPerMs) % 360, 0)
    draw3DModel(gemModel)
end

function lua_unload_0()
    unload3DModel(gemModel)
end

----------------------------------------------------------------------------------
-- Moving objects sail or fly along circles. Local variable 1 holds the angle an
-- object was placed at, then the angle it has reached; local variable 2 is 1 once it
-- moves. While a draw function runs, the object it draws is the current object: it
-- reads its own angle to face along its circle.
----------------------------------------------------------------------------------

-- Moves the current object to the given angle of its circle, at the given height (nil
-- keeps its own). On its first run the object's place is the circle's point at the
-- angle startAngle.
function circleCurrentObject(radius, angle, startAngle, height)
    local x, y, z = getCurrentObjectPosition()
    if height ~= nil then y = height end
    local placedAt = getObjectLocalVariable1()
    if getObjectLocalVariable2() == 0 then
        placedAt = startAngle
        setObjectLocalVariable2(1)
    end
    local cx = x - radius * cosDeg(placedAt)
    local cz = z - radius * sinDeg(placedAt)
    setObjectLocalVariable1(angle)
    setCurrentObjectPosition(cx + radius * cosDeg(angle), y, cz + radius * sinDeg(angle))
end

-- Going round a circle as its angle grows (from +X toward +Z), a model whose front is
-- +Z is turned by minus the angle about the vertical.
function headingOnCircle(angle)
    return -angle
end

----------------------------------------------------------------------------------
-- Object type 1: the boat. It sails a circle west of its mooring and rocks on the
-- waves. Objects are drawn with their region, and regions below the sea's level are
-- not drawn: the boat's point is kept at the surface and its hull drawn lower.
----------------------------------------------------------------------------------

local boatHeight = 0.5
local boatDraught = 2.5

function boatAngleNow()
    return (getTime() * boatDegreesPerMs) % 360
end

function lua_load_1()
    boatModel = load3DModel("models/boat.obj")
end

function lua_manage_1()
    -- The mooring is the circle's east end (angle 0): the circle lies out at sea, west
    -- of it, away from the beach.
    circleCurrentObject(boatRadius, boatAngleNow(), 0, boatHeight)
end

function lua_draw_1()
    local t = getTime()
    move3DPosition(0, 1.2 * sinDeg(t * 0.15) - boatDraught, 0)
    rotatePosition(3 * sinDeg(t * 0.11), headingOnCircle(getObjectLocalVariable1()), 4 * sinDeg(t * 0.09))
    draw3DModel(boatModel)
end

function lua_unload_1()
    unload3DModel(boatModel)
end

----------------------------------------------------------------------------------
-- Object type 2: gulls circling above the island, flapping their wings.
----------------------------------------------------------------------------------

function birdAngleNow()
    return (getTime() * birdDegreesPerMs) % 360
end

function lua_load_2()
    birdModel = load3DModelAnimated(180, "models/bird_frame1.obj", "models/bird_frame2.obj")
end

function lua_manage_2()
    local angle = birdAngleNow()
    circleCurrentObject(birdRadius, angle, angle)
end

function lua_draw_2()
    local t = getTime()
    move3DPosition(0, 3 * sinDeg(t * 0.1), 0)
    rotatePosition(0, headingOnCircle(getObjectLocalVariable1()), -20)
    draw3DModel(birdModel)
end

function lua_unload_2()
    unload3DModel(birdModel)
end
