#include "scene/World.h"

#include <GL/glew.h>

#include <iostream>

#include "core/XMLSimple.h"
#include "draw/Skybox.h"
#include "gl/BlendQueue.h"
#include "gl/FrameStats.h"
#include "gl/GLManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "model/Animated3DModel.h"
#include "platform/Clock.h"
#include "player/Player.h"
#include "player/PlayerRenderer.h"
#include "world/CustomObject.h"

const Float3 World::sunOffset(-3000.f, 10000.f, -3000.f);

namespace {

// The skybox images inside "skybox_directory", in slot order.
const char* const skyboxImageNames[Skybox::nbSlots] = {"/bottom.png", "/top.png",   "/left.png",
                                                       "/right.png",  "/front.png", "/back.png"};

// Colour = the GL manager's drawing colour, as every pass starts from.
void useDrawingColour()
{
    ColorBytes colour = GLManager::getCurrentColor();
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
}

}  // namespace

World::World(XMLSimple& parConfig, const std::string& parWorldDataFile, const std::string& parScriptFile, Font* parFont,
             SoundManager* parSoundManager)
    : indexedWorld(parConfig, parFont, parSoundManager, parWorldDataFile),
      editor(parFont, &indexedWorld, parWorldDataFile, parScriptFile),
      regionRenderer(indexedWorld.worldIndexator, parConfig.getBool("render_under_water")),
      font(parFont),
      worldDataFile(parWorldDataFile)
{
    showLoadingScreen();

    GLManager::state().scene3D->fieldOfView = worldFieldOfView;
    setLighting(true);

    std::cout << "==== Loading player\n";
    player = std::make_unique<Player>(*parSoundManager);
    std::cout << "==== Player loaded\n";

    std::cout << "==== Loading skybox\n";
    std::string directory = parConfig.getString("skybox_directory");
    std::string names[Skybox::nbSlots];
    for (int i = 0; i < Skybox::nbSlots; i++)
        names[i] = directory + skyboxImageNames[i];
    skybox = std::make_unique<Skybox>(names, skyboxEdgeFor(GLManager::state().scene3D->farPlane));
    std::cout << "==== Skybox loaded\n";
}

World::~World()
{
    // The player before the skybox, both before the other members.
    player.reset();
    skybox.reset();
    // editor, then indexedWorld (regions freed with the progress bar) go with the members.
}

void World::showLoadingScreen()
{
    GLManager::begin2DPass();
    GLManager::clearScreen(0, 0, 0, 255);
    useDrawingColour();
    Sprite* loading = SpriteManager::getSprite("loading.png", GLManager::state().whiteTexturePath,
                                               SPRITE_HOTSPOT_CENTRE);
    loading->position = Int2(GLManager::state().windowSize.x() / 2, GLManager::state().windowSize.y() / 2);
    loading->cornersOutdated = true;
    loading->draw();
    GLManager::nextFrame();
    SpriteManager::removeSprite(loading);
}

void World::setLighting(bool on)
{
    Scene3D* scene = GLManager::state().scene3D.get();
    scene->setLighting(on);
    gluQuadricNormals(scene->quadric, on ? GLU_FLAT : GLU_NONE);
}

void World::placeLight0()
{
    Scene3D* scene = GLManager::state().scene3D.get();
    Float3 base = editorMode ? editor.cursorWorldPosition()
                             : player->model->position + Float3(0.f, playerLightRaise, 0.f);
    Float3 light = base + sunOffset;
    for (int axis = 0; axis < 3; axis++)
        scene->lightPositions[0][axis] = light[axis];
    scene->lightRanges[0] = -1.f;
    glEnable(GL_LIGHT0);
    scene->lightEnabled[0] = true;
}

void World::update()
{
    GLManager::state().scene3D->farPlane = farPlaneFor(viewDistance);
    placeLight0();

    indexedWorld.cubeTypeManager.clearCubeTypeUsage();
    ObjectRunner* objects = indexedWorld.worldIndexator.getObjectRunner();
    if (objects != nullptr)
        objects->startFrame(player->model->position);
    indexedWorld.worldIndexator.update(GLManager::state().scene3D->camera.position);
    indexedWorld.cubeTypeManager.freeUnusedCubeTypeTextures();
    if (objects != nullptr)
        objects->endFrame();

    if (!editorMode && !hidden && !editor.scriptCreationRunning())
        player->move(*this);
}

void World::placeCameraForFrame()
{
    if (editorMode)
        editor.placeCamera();
    else
        GLManager::state().scene3D->placeCamera(player->model->position + Float3(0.f, cameraTargetRaise, 0.f),
                                                player->cameraDistance);
}

void World::draw()
{
    glDisable(GL_FOG);
    if (hidden)
        return;
    int64_t start = Clock::microseconds();
    Scene3D* scene = GLManager::state().scene3D.get();

    useDrawingColour();
    setLighting(true);
    PlayerRenderer::draw(*player, scene->camera);
    setLighting(false);

    scene->setFog(fogColour[0], fogColour[1], fogColour[2], fogColour[3], fogDistanceFor(viewDistance));
    // Fog by the signed distance to the eye plane: with the default absolute depth, a surface
    // that reaches behind the viewer (the sea's quads are kilometres wide) takes the depth of
    // its far corners everywhere and shows as plain fog right under the camera.
    if (GLEW_NV_fog_distance)
        glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_PLANE);
    indexedWorld.worldIndexator.viewDistance = viewDistance;
    if (ObjectRunner* objects = indexedWorld.worldIndexator.getObjectRunner())
        objects->showMarkers(editorMode);
    {
        FrameStats::KindScope regions(FrameStats::DrawKind::regions);
        regionRenderer.draw(*scene, editorMode);
    }
    {
        FrameStats::KindScope sky(FrameStats::DrawKind::sky);
        drawSkyBehindWorld();
    }

    if (editorMode)
        editor.draw3D();
    else
        editor.drawScriptCreation();

    // The see-through parts of the models drawn so far, after everything solid and before
    // the water, which blends over them.
    BlendQueue::drawAll();
    {
        FrameStats::KindScope water(FrameStats::DrawKind::water);
        indexedWorld.water->updateAndDraw(0.f, waterOuterExtentFor(viewDistance));
    }
    glDisable(GL_FOG);
    FrameStats::current().sceneMicros += Clock::microseconds() - start;
}

void World::drawSkyBehindWorld()
{
    // After the opaque world, with the depth test: the sky is shaded only where nothing
    // nearer stands, and covers what lies beyond it as it would have from under the world.
    // Before the editor marks and the water, which blend over it. Unlit and without fog,
    // leaving the colour as it found it.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    setLighting(false);
    glDisable(GL_FOG);
    skybox->setSize(skyboxEdgeFor(GLManager::state().scene3D->farPlane));
    // Tiles of the sky wholly behind the regions' solid aggregates are not sent.
    skybox->draw([this](const Float3& low, const Float3& high) { return regionRenderer.isBoxHidden(low, high); });
    glEnable(GL_FOG);
    glColor4fv(colour);
}

void World::draw2D(int nbScriptObjectTypes, bool fullscreenPictureDrawn)
{
    hidden = fullscreenPictureDrawn;
    if (!hidden && indexedWorld.getConfig().getBool("enable_water"))
        indexedWorld.water->drawUnderWaterTint();
    useDrawingColour();
    if (editorMode)
        editor.draw2D(font, nbScriptObjectTypes);
}

void World::keyPressed(unsigned char key, int nbScriptObjectTypes)
{
    unsigned char lower = (key >= 'A' && key <= 'Z') ? (unsigned char)(key - 'A' + 'a') : key;
    if (lower == 'a' && !editor.takesKeys())
        editorMode = !editorMode;
    if (editorMode)
        editor.keyPressed(key, nbScriptObjectTypes);
    else if (!editor.scriptCreationKey(key))
        player->handleKey(key);
}

void World::mouseEvent(const MouseEvent& event, int nbScriptObjectTypes)
{
    if (editorMode)
        editor.mouseEvent(event, nbScriptObjectTypes);
    else if (!editor.scriptCreationMouse(event))
        player->handleMouseEvent(event);
}

void World::setReverseMouseYCamera(bool b)
{
    player->isReverseMouseYCamera = b;
    std::cout << "isReverseMouseYCamera: " << (b ? 1 : 0) << "\n";
}

void World::setProgressiveLoading(bool b)
{
    std::cout << "Set optimizsation world load progressive: " << (b ? 1 : 0) << "\n";
    indexedWorld.worldIndexator.progressiveLoading = b;
}

bool World::isInside(const Float3& point)
{
    return indexedWorld.worldIndexator.containsPoint(point);
}

bool World::collide(const Float3& start, const Float3& end, Float3& out)
{
    if (!isInside(end))
        return false;
    out = start;
    return true;
}

bool World::intersect(const Float3& a, const Float3& b, Float3& out)
{
    return indexedWorld.worldIndexator.segmentHit(b, a, out, GLManager::state().scene3D->camera.position);
}
