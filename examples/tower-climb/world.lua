-- Tower climb: a small complete game.
--
-- Climb the tower of platforms to the top, taking the coins on the way; the gulls that
-- patrol the tower knock you back to the ground. The clock runs until you reach the top.
-- R starts again, K saves, L loads, M music on and off.
--
-- What it shows: the tower built with fillBox, coins and gulls as objects that know who
-- they are, a HUD, sound in space and streamed music, saves that keep the world,
-- reloadWorld for a restart, and state that survives a reload of this file (F5).

game = game or {}

local cube = 10
local floors = 16
local sounds = {}

-- Platform n (0 at the bottom) in cube coordinates: a 3 x 3 slab one cube above the last,
-- on a ring of eight places around the tower's column, so each is a jump from the last.
local ring = {{2, -1}, {2, 2}, {-1, 2}, {-4, 2}, {-4, -1}, {-4, -4}, {-1, -4}, {2, -4}}
function platform(n)
    local c = ring[n % 8 + 1]
    return c[1], 2 + n, c[2]
end

function buildTower()
    fillBox(-1, 2, -1, 1, 1 + floors, 1, 1)
    for n = 0, floors - 1 do
        local x, y, z = platform(n)
        fillBox(x, y, z, x + 2, y, z + 2, 2)
        createObject((x + 1.5) * cube, (y + 2) * cube, (z + 1.5) * cube, 0)
        if n % 4 == 3 then createObject((x + 1.5) * cube, (y + 3) * cube, (z + 1.5) * cube, 1) end
    end
end

function startGame()
    setPlayerPosition(60, 30, 60)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(-20, 0, 60)
    game.started, game.finished, game.coins = getTime(), nil, 0
end

function lua_getNbObjects() return 2 end

function lua_onInitGame()
    setFogColor(150, 190, 230)
    sounds.coin = loadSound("sound/pickup.wav")
    sounds.hit = loadSound("sound/splash.wav")
    game.music = loadMusic("music/theme.ogg")
    setMusicVolume(0.5)
    playMusic(game.music)
    game.musicOn = true
    buildTower()
    startGame()
end

function lua_onUninitGame() stopMusic() end

function lua_onReload()
    sounds.coin = loadSound("sound/pickup.wav")  -- the same handle again
    sounds.hit = loadSound("sound/splash.wav")
end

function lua_onGameLoaded()
    game.started = getTime() - getGlobalVar("clockMs")
    game.finished = nil
end

-- Coins: taken when the player walks into them.
function lua_load_0() game.coinModel = load3DModel("models/coin.obj") end
function lua_unload_0() unload3DModel(game.coinModel) end
function lua_manage_0()
    if getDistanceToPlayer() < 14 then
        local x, y, z = getCurrentObjectPosition()
        playSoundAt(sounds.coin, x, y, z)
        removeObject(getCurrentObject())
        game.coins = game.coins + 1
    end
end
function lua_draw_0()
    rotatePosition(0, (getTime() / 5 + getCurrentObject() * 40) % 360, 0)
    draw3DModel(game.coinModel)
end

-- Gulls: each circles its platform at its own speed; touching one sends you down.
function lua_load_1()
    game.gullModel = load3DModelAnimated(200, "models/bird_frame1.obj", "models/bird_frame2.obj")
end
function lua_unload_1() unload3DModel(game.gullModel) end
function lua_manage_1()
    local x, y, z = getCurrentObjectPosition()
    if getObjectLocalVariable2() == 0 then
        setObjectLocalVariable1(x)
        setObjectLocalVariable2(z)
    end
    local angle = getTime() / 1000 * (0.6 + getCurrentObject() % 4 * 0.15)
    setCurrentObjectPosition(getObjectLocalVariable1() + 25 * math.cos(angle), y,
        getObjectLocalVariable2() + 25 * math.sin(angle))
    if getDistanceToPlayer() < 12 then
        playSoundAt(sounds.hit, x, y, z)
        setPlayerPosition(60, 30, 60)
    end
end
function lua_draw_1() draw3DModel(game.gullModel) end

function clockText(ms)
    local s = math.floor(ms / 1000)
    return string.format("%02d:%02d", math.floor(s / 60), s % 60)
end

function lua_loop()
    if game.rebuild then
        game.rebuild = false
        buildTower()
        startGame()
    end
    if isKeyPressed("r") == 1 then
        reloadWorld()  -- the island as its file holds it; the tower is built next frame
        game.rebuild = true
    end
    if isKeyPressed("k") == 1 then
        setGlobalVar("clockMs", getTime() - game.started)
        saveGame()
    end
    if isKeyPressed("l") == 1 and savedGameExists() == 1 then loadGame() end
    if isKeyPressed("m") == 1 then
        game.musicOn = not game.musicOn
        if game.musicOn then playMusic(game.music) else stopMusic() end
    end
    local _, py = getPlayerPosition()
    if not game.finished and py >= (2 + floors) * cube then
        game.finished = getTime() - game.started
        print("reached the top in " .. clockText(game.finished))
    end
    if py < -50 then setPlayerPosition(60, 30, 60) end

    clearBackground()
    draw3DWorld()
    draw2DWorld()
    setColor(255, 255, 255, 255)
    drawText(string.format("Coins %d / %d", game.coins, game.coins + getObjectCount(0)), 10, 10)
    drawText(clockText(game.finished or getTime() - game.started), 10, 40)
    if game.finished then
        drawTextCenter("You reached the top in " .. clockText(game.finished) .. "!  R: again")
    end
end
