// World: the running game world, as the game manager, the script and the player see it.
//
// The World owns the whole scene: the indexed world (cube types, regions, water), the
// editor, the player and the skybox. Each frame `update` sets the far plane and light 0,
// runs the region pass and moves the player; the script's "draw3DWorld" then calls
// `placeCameraForFrame` and `draw` (player, regions under fog nearest first, the skybox
// behind them, editor marks, water), and "draw2DWorld" calls `draw2D` (under-water tint, editor overlay). As an
// Object3D it answers the collision questions of the player and the script.
//
// A frame in which the script shows a full-screen picture hides the world from the next
// 3D pass and stops the player, until a frame passes without one.
//
// Depends on: world/IndexedWorld, world/WorldRegionRenderer, world/Water, editor/Editor3D,
// editor/SelectionEdit (the script's cube edits),
// player/Player, player/PlayerRenderer, draw/Skybox,
// model/Object3D, gl/Scene2D, gl/Scene3D, core/XMLSimple (configuration), image/SpriteManager,
// world/CustomObject (the object runner's bracket).
#pragma once

#include <memory>
#include <string>

#include "core/BasicVector.h"
#include "editor/Editor3D.h"
#include "model/Object3D.h"
#include "world/IndexedWorld.h"
#include "world/WorldRegionRenderer.h"

class Font;
class Player;
class Skybox;
class SoundManager;
class XMLSimple;

class World : public Object3D {
public:
    // Tunables of the scene.
    static constexpr float defaultViewDistance = 1500.f;
    static constexpr float fogShortening = 400.f;  // fog is complete this much before the view distance
    static constexpr float worldFieldOfView = 90.f;
    static constexpr float playerLightRaise = 20.f;   // light 0 follows a point above the player
    static constexpr float cameraTargetRaise = 10.f;  // the camera looks at the player's head
    static const Float3 sunOffset;                    // light 0 relative to what it follows

    // The figures that follow from the view distance.
    static float farPlaneFor(float parViewDistance) { return parViewDistance * 2.f; }
    static float skyboxEdgeFor(float farPlane) { return farPlane - 1.f; }
    static float fogDistanceFor(float parViewDistance) { return parViewDistance - fogShortening; }
    static float waterOuterExtentFor(float parViewDistance) { return parViewDistance * 2.f; }

    // Loads the world file (with its progress bar), shows "loading.png", then creates the
    // player and the skybox of "skybox_directory". The configuration goes to the indexed
    // world, which keeps it; it must outlive the world.
    World(XMLSimple& parConfig, const std::string& parWorldDataFile, const std::string& parScriptFile, Font* parFont,
          SoundManager* parSoundManager);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Once per frame, before the script's frame function: far plane, light 0, the region
    // pass with its object bookkeeping (through the region index's object runner), the
    // player's step.
    void update();
    // The camera of the 3D pass: the editor's in editor mode, else behind the player.
    void placeCameraForFrame();
    // The 2D pass, after the 3D pass; the projection and render states are the caller's.
    // fullscreenPictureDrawn: the script showed a picture over the whole window in this
    // frame, which hides the world from the next 3D pass and stops the player.
    void draw2D(int nbScriptObjectTypes = 0, bool fullscreenPictureDrawn = false);
    // One typed key from the game manager ('a' toggles editor mode).
    void keyPressed(unsigned char key, int nbScriptObjectTypes);
    // One mouse event from the game manager: the editor's in editor mode, else the script's
    // cube creation's or the player's.
    void mouseEvent(const MouseEvent& event, int nbScriptObjectTypes);
    // The editor holds the keys (a text field or a dialogue is open): Escape is its own.
    bool takesKeys() const { return editor.takesKeys(); }

    // The one way a script changes the world's cubes (WorldCubeEdit.cpp): every cube of the
    // box becomes of that cube type, or empty with noCubeType. The aggregates the box cuts
    // keep what lies outside it, new ones are cut at region borders, objects stay, and the
    // regions changed (and their neighbours) are drawn anew in the next frame. Refused, with
    // nothing changed (done false), for a cube type that does not exist or a box the region
    // table cannot grow to hold.
    static const int noCubeType = -1;
    SelectionEdit::Counts editCubes(const CubeBox& box, int cubeType);
    // The cube type of the cube, noCubeType when no aggregate holds it.
    int cubeTypeAt(const Int3& cube) const;

    void setReverseMouseYCamera(bool b);
    void setProgressiveLoading(bool b);

    // Object3D: the solid-point test of the regions; a move whose end is solid is refused
    // with out = start; the segment test of the regions from b toward a; the 3D pass.
    bool isInside(const Float3& point) override;
    bool collide(const Float3& start, const Float3& end, Float3& out) override;
    bool intersect(const Float3& a, const Float3& b, Float3& out) override;
    void draw() override;

    bool editorMode = false;
    IndexedWorld indexedWorld;
    Editor3D editor;
    WorldRegionRenderer regionRenderer;  // "render_under_water" read at construction
    Font* font;
    std::unique_ptr<Player> player;
    bool hidden = false;
    std::unique_ptr<Skybox> skybox;
    unsigned char fogColour[4] = {255, 255, 255, 255};
    float viewDistance = defaultViewDistance;
    std::string worldDataFile;

private:
    void showLoadingScreen();
    void placeLight0();
    void setLighting(bool on);
    // The skybox, after the opaque world and before what blends over it.
    void drawSkyBehindWorld();
};
