---@meta cubewright
-- The Cubewright script API for the Lua language server: the engine functions a game
-- script calls, and the entry points the engine calls in the script. This file is never
-- run; the server reads it (a game's .luarc.json names it in "workspace.library").
--
-- Handles are light userdata the engine hands out. Flags are 1 or 0 (Lua's 0 is true:
-- test `if isEditorMode() == 1 then`). A game has the safe part of Lua's library: the base
-- functions (pairs, type, tostring, pcall, error...), math, string, table and coroutine;
-- not io, os, debug, package, require, load, loadstring, dofile or string.dump.
-- The reference with every check and error: docs/script-api.md.

---A model (OBJ or glTF frames) from load3DModel or load3DModelAnimated; the script unloads it.
---@class Model: lightuserdata

---A 2D picture from load2DSprite; the script unloads it before the game ends.
---@class Sprite: lightuserdata

---A WAV sound from loadSound; it belongs to the engine for the whole run.
---@class Sound: lightuserdata

---Music streamed from an Ogg Vorbis or WAV file, from loadMusic; it belongs to the engine.
---@class Music: lightuserdata

-- Entry points: the script defines them, the engine calls them with no arguments.

---Called once, right after the file's top-level code ran (the world, player and camera exist).
function lua_onInitGame() end

---Called once a frame, after the world's update and any pending load or save: draws the frame.
function lua_loop() end

---Called once when the game ends: unload the script's sprites and models here.
function lua_onUninitGame() end

---Optional: called after a load asked for with loadGame was applied (the world, the player and the global variables are back), before lua_loop.
function lua_onGameLoaded() end

---Optional: called after F5 or --watch reloaded the script and its top-level code ran again: take the game up again.
function lua_onReload() end

---How many script object types the game has (the editor offers types 0 to that count - 1).
---@return integer nbTypes
function lua_getNbObjects() end

---Object type N (lua_load_0, lua_load_1...): the first time an object of that type runs or is drawn; load its models.
function lua_load_N() end

---Object type N (lua_manage_0...): every frame, for every object of that type near the viewer; it is then the current object.
function lua_manage_N() end

---Object type N (lua_draw_0...): while the world is drawn, for every drawn object of that type, at its position.
function lua_draw_N() end

---Object type N (lua_unload_0...): after a frame in which no object of that type ran, and at shutdown.
function lua_unload_N() end

-- Engine functions: written from the engine's records (tools/scriptapidocs), do not edit below.

-- Models and animation

---Loads a model of one frame (frame time 500 ms).
---@param file string model file name (OBJ, or glTF: .gltf or .glb)
---@return Model model
function load3DModel(file) end

---Loads an animated model: the files are its frames, in order; it plays, looping.
---@param ms integer frame time in milliseconds
---@param file string first frame's model file (OBJ or glTF)
---@param ... string further frames' model files
---@return Model model
function load3DModelAnimated(ms, file, ...) end

---Draws the model at the current modelview matrix; an animated one moves on when its frame time has passed.
---@param model Model
function draw3DModel(model) end

---Frees the model; the handle is dead afterwards.
---@param model Model
function unload3DModel(model) end

---Sets the frame time to trunc(100000 / speed) ms: 100 is one frame a second; 0 is an error.
---@param model Model
---@param speed number
function setModelAnimationSpeed(model, speed) end

---Stops the animation on its current frame.
---@param model Model
function stopModelAnimation(model) end

---Plays the animation again.
---@param model Model
function startModelAnimation(model) end

-- Sprites

---Loads a sprite of an image (PNG, JPEG, TGA); the image is loaded once and shared.
---@param file string image file name
---@return Sprite sprite
function load2DSprite(file) end

---Draws the sprite's top-left corner at (x, y) in window pixels, tinted by the current colour.
---@param sprite Sprite
---@param x integer
---@param y integer
function draw2DSprite(sprite, x, y) end

---Frees the sprite; every sprite must be unloaded by the end of lua_onUninitGame.
---@param sprite Sprite
function unload2DSprite(sprite) end

---Clears the window to black and draws the sprite centred at its own size; hides the world.
---@param sprite Sprite
function drawSpriteFullscreen(sprite) end

---Like drawSpriteFullscreen, scaled to fill the window in one direction, keeping its proportions.
---@param sprite Sprite
function drawSpriteFullscreenStretched(sprite) end

-- Sounds

---The sound of a WAV or Ogg Vorbis file, held whole; the same name gives the same handle.
---@param file string WAV or Ogg Vorbis file name
---@return Sound sound
function loadSound(file) end

---Plays the sound from the start, without waiting.
---@param sound Sound
function playSound(sound) end

---1 while the sound plays (or is paused), 0 when stopped or never played.
---@param sound Sound
---@return integer playing
function isPlayingSound(sound) end

-- Text, colour and screen

---Draws the text with the bitmap font, top-left corner at (x, y); "\n" starts a new line.
---@param text string
---@param x integer
---@param y integer
function drawText(text, x, y) end

---Draws the text centred in the window.
---@param text string
function drawTextCenter(text) end

---The colour of everything drawn next, each component 0 to 255.
---@param r integer
---@param g integer
---@param b integer
---@param a integer
function setColor(r, g, b, a) end

---The fog colour of the world, also the colour clearBackground uses (128, 128, 128 at start).
---@param r integer
---@param g integer
---@param b integer
function setFogColor(r, g, b) end

---Clears the window to the fog colour (and the depth buffer).
function clearBackground() end

-- Output and checks

---Writes "lua print: " and the value on standard output (a number as a rounded integer).
---@param value any
function print(value) end

---Ends the game with a report when the value, as a rounded integer, is 0; pass 1 or 0, not true or false.
---@param value number
function assert(value) end

-- Input, time and window

---1 while the key is held. Letters carry their case; "\28" right, "\29" left, "\30" up, "\31" down arrow.
---@param char string one character
---@return integer held
function getKey(char) end

---The three mouse buttons (1 held) and the pointer in window pixels.
---@return integer left
---@return integer middle
---@return integer right
---@return integer x
---@return integer y
function getMouseInfos() end

---The window's size in pixels.
---@return integer width
---@return integer height
function getWindowSize() end

---A millisecond clock, for animations.
---@return integer ms
function getTime() end

---The last frame's length in microseconds, at most 200000.
---@return integer us
function getPeriodDuration() end

-- Global variables (named 32-bit integers, kept in saved games)

---Stores the value (2.9 stores 2).
---@param name string
---@param value integer
function setGlobalVar(name, value) end

---The value, 0 for a name never set.
---@param name string
---@return integer value
function getGlobalVar(name) end

---Adds the amount (an absent name starts at 0) and returns the new value.
---@param name string
---@param amount integer
---@return integer value
function addToGlobalVar(name, amount) end

-- Game control

---The game ends after this frame (lua_onUninitGame runs).
function quitGame() end

---Asks for a load in the next frame: the world, the player and the global variables come back, then lua_onGameLoaded runs.
---@param file? string save file (default: the world file's name followed by ".savegame")
function loadGame(file) end

---Asks for a save in the next frame (or at the end of this one when the game quits): the world as the game changed it, the player and the global variables.
---@param file? string save file (default: the world file's name followed by ".savegame")
function saveGame(file) end

-- World drawing and transforms

---Places the camera and draws the skybox, the player, the cubes, the script objects and the water.
---@return number us microseconds it took
function draw3DWorld() end

---Sets up 2D drawing in window pixels and draws the under-water tint and the editor's overlay.
---@return number us microseconds it took
function draw2DWorld() end

---1 while the editor is on (key a).
---@return integer editing
function isEditorMode() end

---Following 3D draws happen at that world position.
---@param x number
---@param y number
---@param z number
function setCurrentPosition(x, y, z) end

---Moves the drawing position by that much, in the current rotation.
---@param dx number
---@param dy number
---@param dz number
function move3DPosition(dx, dy, dz) end

---Turns the drawing position about X, then Y, then Z (degrees).
---@param ax number
---@param ay number
---@param az number
function rotatePosition(ax, ay, az) end

---1 when the point lies in a solid cube (its faces included).
---@param x number
---@param y number
---@param z number
---@return integer inside
function isCollidingPoint(x, y, z) end

-- Player and camera (Y is up; the position is the point under the player's feet)

---The player's position.
---@return number x
---@return number y
---@return number z
function getPlayerPosition() end

---Moves the player there; place it a little above the ground and let it land.
---@param x number
---@param y number
---@param z number
function setPlayerPosition(x, y, z) end

---The player's speeds times 100.
---@return number forward
---@return number vertical
---@return number strafe
function getPlayerSpeed() end

---Sets the player's speeds, each times 0.01.
---@param forward number
---@param vertical number
---@param strafe number
function setPlayerSpeed(forward, vertical, strafe) end

---The camera's pitch and yaw (degrees) and its distance behind the player.
---@return number pitch
---@return number yaw
---@return number distance
function getCameraAngleAndDistance() end

---Sets the camera's pitch, yaw and distance (0 is first person).
---@param pitch number
---@param yaw number
---@param distance number
function setCameraAngleAndDistance(pitch, yaw, distance) end

---Walking: gravity, jump, strafing. Speeds reset to 0.
function setPlayerMovementWalk() end

---Driving: faster, no strafing, no jumping. Speeds reset to 0.
function setPlayerMovementCar() end

---Flying: no gravity, space rises, C descends. Speeds reset to 0.
function setPlayerMovementFly() end

---The player stands still. Speeds reset to 0.
function setPlayerMovementNone() end

---0 walk, 1 car, 2 fly, 3 none.
---@return integer kind
function getPlayerMovementType() end

-- The current object (the one whose lua_manage_N runs, or ran last)

---Its position; an error before any object ever ran.
---@return number x
---@return number y
---@return number z
function getCurrentObjectPosition() end

---Moves it there (into another region if need be) and the drawing position with it.
---@param x number
---@param y number
---@param z number
function setCurrentObjectPosition(x, y, z) end

---The distance from the object to the player's feet, measured when it was run.
---@return number distance
function getDistanceToPlayer() end

---Sets the object's first own number.
---@param value number
function setObjectLocalVariable1(value) end

---Sets the object's second own number.
---@param value number
function setObjectLocalVariable2(value) end

---The object's first own number.
---@return number value
function getObjectLocalVariable1() end

---The object's second own number.
---@return number value
function getObjectLocalVariable2() end

-- World editing

---A new script object of that type at the position, its own numbers 0; returns its number.
---@param x number
---@param y number
---@param z number
---@param type integer object type, 0 or more
---@return integer number the new object's number, which stays its own while it exists
function createObject(x, y, z, type) end

---Removes the first cube block whose centre is exactly that point, or else the first object there.
---@param x number
---@param y number
---@param z number
function removeElement(x, y, z) end

---Outside editor mode, a block of cubes of that type between two corners in cube units.
---@param x1 integer
---@param y1 integer
---@param z1 integer
---@param x2 integer
---@param y2 integer
---@param z2 integer
---@param type integer cube type index
function createCube(x1, y1, z1, x2, y2, z2, type) end

---Outside editor mode, starts an interactive block creation at that world position.
---@param x number
---@param y number
---@param z number
function startCubeCreation(x, y, z) end

---The running creation: done is 1 in the one call after the user pressed space; then both corners in cube units.
---@return integer done
---@return integer x1
---@return integer y1
---@return integer z1
---@return integer x2
---@return integer y2
---@return integer z2
function manageCubeCreation() end

-- Pointing and the camera

---The first solid cube on the ray from the camera's eye through the centre of the view: its cube coordinates and the outward normal of the face looked at (all 0 on a miss).
---@param maxDistance? number world units from the eye (default: the view distance)
---@return integer hit 1 on a cube, else 0
---@return integer cx
---@return integer cy
---@return integer cz
---@return integer nx
---@return integer ny
---@return integer nz
function pickCube(maxDistance) end

---Like pickCube, along the ray through that window pixel (getMouseInfos gives the pointer's).
---@param pixelX integer from the window's left edge
---@param pixelY integer from the window's top edge
---@param maxDistance? number world units from the eye (default: the view distance)
---@return integer hit 1 on a cube, else 0
---@return integer cx
---@return integer cy
---@return integer cz
---@return integer nx
---@return integer ny
---@return integer nz
function pickCubeAt(pixelX, pixelY, maxDistance) end

---The camera's eye (world units) and its unit view direction, as the last draw3DWorld placed them.
---@return number x
---@return number y
---@return number z
---@return number dx
---@return number dy
---@return number dz
function getCameraPosition() end

-- Cubes by the grid

---The cube type of the cube at those grid coordinates (cube units: a world position divided by size_one_cube, floored).
---@param cx integer
---@param cy integer
---@param cz integer
---@return integer type cube type index, -1 for no cube
function getCubeType(cx, cy, cz) end

---Puts one cube of that type there, in place of what was there; drawn from the next frame.
---@param cx integer
---@param cy integer
---@param cz integer
---@param type integer cube type index
---@return integer done 1, or 0 in editor mode
function setCube(cx, cy, cz, type) end

---Takes that one cube away; the block it belonged to keeps its other cubes.
---@param cx integer
---@param cy integer
---@param cz integer
---@return integer removed 1, or 0 for an empty cell or in editor mode
function removeCube(cx, cy, cz) end

---Fills the box from cube 1 to cube 2 (both included, at most 256 cubes along each axis) with that type.
---@param cx1 integer
---@param cy1 integer
---@param cz1 integer
---@param cx2 integer
---@param cy2 integer
---@param cz2 integer
---@param type integer cube type index
---@return integer cubes cubes placed, 0 in editor mode
function fillBox(cx1, cy1, cz1, cx2, cy2, cz2, type) end

---Empties the box from cube 1 to cube 2 (both included, at most 256 cubes along each axis); objects stay.
---@param cx1 integer
---@param cy1 integer
---@param cz1 integer
---@param cx2 integer
---@param cy2 integer
---@param cz2 integer
---@return integer cubes cubes removed, 0 in editor mode
function eraseBox(cx1, cy1, cz1, cx2, cy2, cz2) end

-- Sound in space and music

---Plays the sound from the start at that point of the world, louder on the side it is and fading with distance.
---@param sound Sound
---@param x number
---@param y number
---@param z number
function playSoundAt(sound, x, y, z) end

---Stops the sound; nothing when it does not play.
---@param sound Sound
function stopSound(sound) end

---The sound's volume, kept for its later plays.
---@param sound Sound
---@param volume number 0 silent to 1 as recorded (clamped)
function setSoundVolume(sound, volume) end

---Whether the sound loops, kept for its later plays; stopSound ends a loop.
---@param sound Sound
---@param loop integer 1 to start over at its end, 0 to stop there
function setSoundLooping(sound, loop) end

---A music streamed from its file while it plays; the same name gives the same handle.
---@param file string Ogg Vorbis or WAV file name
---@return Music music
function loadMusic(file) end

---Plays the music from the start, stopping any other: one music plays at a time.
---@param music Music
---@param loop? integer 1 (default) to start over at its end, 0 to play it once
function playMusic(music, loop) end

---Stops the music that plays (or that music, when it is the one playing).
---@param music? Music only when it is the one playing
function stopMusic(music) end

---The volume of music, now and for the musics played later.
---@param volume number 0 silent to 1 as recorded (clamped)
function setMusicVolume(volume) end

-- Saves and restarts

---Whether loadGame would find the save (it says nothing when there is none); a damaged save still counts.
---@param file? string save file (default: the world file's name followed by ".savegame")
---@return integer exists 1 when the file is there to load, else 0
function savedGameExists(file) end

---Asks for the world as its file holds it, in the next frame (for a restart); the player stays where it is.
function reloadWorld() end

-- Objects with identity

---The number of the object whose lua_manage_N or lua_draw_N runs (or whose lua_manage_N ran last).
---@return integer number the current object's number, 0 before any object ran
function getCurrentObject() end

---How many objects of that type the world holds, near the player or not.
---@param type integer object type
---@return integer count
function getObjectCount(type) end

---Removes that object from the world, wherever it is; the object running now stays readable until its function returns.
---@param number integer an object's number, from createObject or getCurrentObject
---@return integer removed 1 when removed, 0 when there is no such object
function removeObject(number) end

-- Drawing on the screen

---Draws the sprite stretched over that rectangle, tinted by the current colour; nothing when width or height is 0 or less.
---@param sprite Sprite
---@param x integer left edge, in pixels
---@param y integer top edge, in pixels
---@param width integer in pixels
---@param height integer in pixels
function draw2DSpriteScaled(sprite, x, y, width, height) end

---Fills the rectangle with the current colour (setColor; its alpha blends); nothing when width or height is 0 or less.
---@param x integer left edge, in pixels
---@param y integer top edge, in pixels
---@param width integer in pixels
---@param height integer in pixels
function drawRect(x, y, width, height) end

---The size drawText gives the text: the widest line's width and the font's height per line ("\n" starts one); 0, 0 for "".
---@param text string
---@return integer width in pixels
---@return integer height in pixels
function getTextSize(text) end

-- Keys by name

---1 while the key or mouse button is held (letters in either case; a wheel step is never held).
---@param name string "a".."z", "0".."9", "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end", "pageup", "pagedown", "left", "right", "up", "down", "f1".."f12", "shift", "ctrl", "alt", "mouseleft", "mousemiddle", "mouseright", "wheelup", "wheeldown"
---@return integer held
function isKeyDown(name) end

---1 in the frame after the key, button or wheel step went down (once per press: holding it does not repeat).
---@param name string "a".."z", "0".."9", "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end", "pageup", "pagedown", "left", "right", "up", "down", "f1".."f12", "shift", "ctrl", "alt", "mouseleft", "mousemiddle", "mouseright", "wheelup", "wheeldown"
---@return integer pressed
function isKeyPressed(name) end

-- End of the engine functions.
