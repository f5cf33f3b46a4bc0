-- A HUD, a menu and a dialogue.
--
-- The HUD: a gem counter with its icon, a stamina bar and a clock. Tab opens the game's
-- own pause menu (up, down, enter). Walk up to the shopkeeper's stone pillar and press T
-- to talk: a dialogue box with choices 1 to 3 that buys stamina with gems.
--
-- What it shows: draw2DSpriteScaled, drawRect, getTextSize to size boxes around text,
-- string.format for the clock, keys by name, and a small menu driven by a table.

game = game or {gems = 5, stamina = 40, menuOpen = false, menuChoice = 1, talking = false, line = ""}

local shopPosition = {x = -70, y = 20, z = 70}
local talkDistance = 50
local menuEntries = {
    {label = "Resume", action = function() game.menuOpen = false end},
    {label = "More gems", action = function() game.gems = game.gems + 5 end},
    {label = "Quit", action = function() quitGame() end},
}
local shopChoices = {
    {label = "1: a little stamina (1 gem)", cost = 1, stamina = 10},
    {label = "2: much stamina (3 gems)", cost = 3, stamina = 40},
    {label = "3: nothing, thanks", cost = 0, stamina = 0},
}

function lua_getNbObjects()
    return 0
end

function lua_onInitGame()
    setFogColor(170, 205, 235)
    setPlayerPosition(-40, 30, 40)
    setPlayerMovementWalk()
    setCameraAngleAndDistance(-20, 0, 50)
    game.icon = load2DSprite("pictures/gem_icon.png")
    game.started = getTime()
end

function lua_onUninitGame()
    unload2DSprite(game.icon)
end

-- A box with a dark background sized around its lines of text, at (x, y).
function textBox(lines, x, y)
    local width, height = 0, 0
    for _, line in ipairs(lines) do
        local w, h = getTextSize(line)
        width = math.max(width, w)
        height = height + h + 4
    end
    setColor(0, 0, 0, 180)
    drawRect(x - 10, y - 10, width + 20, height + 16)
    setColor(255, 255, 255, 255)
    local lineY = y
    for _, line in ipairs(lines) do
        drawText(line, x, lineY)
        local _, h = getTextSize(line)
        lineY = lineY + h + 4
    end
end

function playerNearShop()
    local x, y, z = getPlayerPosition()
    local dx, dy, dz = x - shopPosition.x, y - shopPosition.y, z - shopPosition.z
    return math.sqrt(dx * dx + dy * dy + dz * dz) < talkDistance
end

function handleKeys()
    if isKeyPressed("tab") == 1 then
        game.menuOpen = not game.menuOpen
        print(game.menuOpen and "menu open" or "menu closed")
    end
    if game.menuOpen then
        if isKeyPressed("up") == 1 then game.menuChoice = (game.menuChoice - 2) % #menuEntries + 1 end
        if isKeyPressed("down") == 1 then game.menuChoice = game.menuChoice % #menuEntries + 1 end
        if isKeyPressed("enter") == 1 then menuEntries[game.menuChoice].action() end
        return
    end
    if isKeyPressed("t") == 1 and playerNearShop() then
        game.talking = true
        game.line = "Welcome, traveller! What will it be?"
    end
    if game.talking then
        for i, choice in ipairs(shopChoices) do
            if isKeyPressed(tostring(i)) == 1 then
                if choice.cost == 0 then
                    game.talking = false
                elseif game.gems >= choice.cost then
                    game.gems = game.gems - choice.cost
                    game.stamina = math.min(100, game.stamina + choice.stamina)
                    game.line = "Thank you! Anything else?"
                else
                    game.line = "You have not enough gems for that."
                end
            end
        end
    end
end

function lua_loop()
    handleKeys()
    if game.menuOpen then
        setPlayerMovementNone()
    elseif getPlayerMovementType() == 3 then
        setPlayerMovementWalk()
    end

    clearBackground()
    draw3DWorld()
    draw2DWorld()

    -- The HUD: icon and count, stamina bar, clock.
    setColor(255, 255, 255, 255)
    draw2DSpriteScaled(game.icon, 10, 10, 32, 32)
    drawText("x " .. game.gems, 48, 18)
    setColor(60, 60, 60, 200)
    drawRect(10, 50, 204, 14)
    setColor(80, 200, 90, 255)
    drawRect(12, 52, game.stamina * 2, 10)
    local seconds = math.floor((getTime() - game.started) / 1000)
    local clock = string.format("%02d:%02d", math.floor(seconds / 60), seconds % 60)
    local width = getWindowSize()
    local clockWidth = getTextSize(clock)
    setColor(255, 255, 255, 255)
    drawText(clock, width - clockWidth - 10, 10)

    if game.talking then
        local lines = {game.line}
        for _, choice in ipairs(shopChoices) do lines[#lines + 1] = choice.label end
        textBox(lines, 200, 380)
    elseif playerNearShop() then
        textBox({"T: talk to the shopkeeper"}, 300, 500)
    end
    if game.menuOpen then
        local lines = {"Paused"}
        for i, entry in ipairs(menuEntries) do
            lines[#lines + 1] = (i == game.menuChoice and "> " or "  ") .. entry.label
        end
        textBox(lines, 340, 220)
    end
end
