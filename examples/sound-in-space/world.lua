-- Sound in space, and music.
--
-- A bell rings from a stone tower on the island: walk around it and hear it move from
-- ear to ear and fade with the distance. Music plays from a streamed Ogg Vorbis file.
-- M: music on and off. Page Up and Page Down: music louder and softer. B: the bell rings where the
-- crosshair points. V: the bell's own volume, loud or soft.
--
-- What it shows: playSoundAt (the listener follows the camera), setSoundLooping,
-- setSoundVolume, loadMusic / playMusic / stopMusic / setMusicVolume.

game = game or {musicOn = true, musicVolume = 0.6, bellLoud = true}

-- The bell's tower: a stone column built at the start, its top in world units.
local tower = {cx = 8, cy = 2, cz = -12, height = 6}
local cubeSize = 10

function towerTop()
    return (tower.cx + 0.5) * cubeSize, (tower.cy + tower.height) * cubeSize, (tower.cz + 0.5) * cubeSize
end

function lua_getNbObjects()
    return 0
end

function lua_onInitGame()
    setFogColor(170, 205, 235)
    setPlayerPosition(0, 30, 40)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(-15, 0, 40)
    fillBox(tower.cx, tower.cy, tower.cz, tower.cx, tower.cy + tower.height - 1, tower.cz, 1)
    game.bell = loadSound("sound/pickup.wav")
    game.chime = loadSound("sound/click.wav")
    setSoundLooping(game.bell, 1)
    playSoundAt(game.bell, towerTop())
    game.music = loadMusic("music/theme.ogg")
    setMusicVolume(game.musicVolume)
    playMusic(game.music)
end

function lua_onUninitGame()
    stopMusic()
end

function lua_onReload()
    -- The sounds belong to the engine and survive the reload: only start them again.
    setSoundLooping(game.bell, 1)
    playSoundAt(game.bell, towerTop())
end

function lua_loop()
    if isKeyPressed("m") == 1 then
        game.musicOn = not game.musicOn
        if game.musicOn then playMusic(game.music) else stopMusic() end
        print(game.musicOn and "music on" or "music off")
    end
    if isKeyPressed("pageup") == 1 then
        game.musicVolume = math.min(1, game.musicVolume + 0.1)
        setMusicVolume(game.musicVolume)
    end
    if isKeyPressed("pagedown") == 1 then
        game.musicVolume = math.max(0, game.musicVolume - 0.1)
        setMusicVolume(game.musicVolume)
    end
    if isKeyPressed("v") == 1 then
        game.bellLoud = not game.bellLoud
        setSoundVolume(game.bell, game.bellLoud and 1 or 0.3)
    end
    if isKeyPressed("b") == 1 then
        local hit, cx, cy, cz = pickCube(400)
        if hit == 1 then
            playSoundAt(game.chime, (cx + 0.5) * cubeSize, (cy + 1) * cubeSize, (cz + 0.5) * cubeSize)
            print(string.format("chime at %d %d %d", cx, cy, cz))
        end
    end

    clearBackground()
    draw3DWorld()
    draw2DWorld()
    local x, y, z = getPlayerPosition()
    local tx, ty, tz = towerTop()
    local distance = math.sqrt((x - tx) ^ 2 + (y - ty) ^ 2 + (z - tz) ^ 2)
    setColor(255, 255, 255, 255)
    drawText(string.format("The bell is %d units away", distance), 10, 10)
    drawText(string.format("Music %s, volume %d%%", game.musicOn and "on" or "off", game.musicVolume * 100 + 0.5),
        10, 30)
    drawText("M music  PgUp/PgDn volume  B chime where you look  V bell volume", 10, 50)
end
