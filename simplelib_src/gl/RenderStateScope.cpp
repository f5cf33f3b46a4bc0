/*
 * Records each render-state change a draw makes in a fixed array of up to maxChanges entries, and
 * the destructor reverts them in reverse order. Each setter first stores the prior value through
 * record and then applies the new one. undo uses the kind to pick which saved field to restore, so
 * every entry restores only what its own setter saved.
 */
#include "gl/RenderStateScope.h"

#include <GL/glew.h>

#include "core/FatalError.h"
#include "gl/Scene3D.h"

RenderStateScope::~RenderStateScope()
{
    // Walking backwards lets a capability switched twice end at the value saved by its first
    // change: blend off, enabled, then disabled, restores on and then off.
    for (int i = nbChanges - 1; i >= 0; i--)
        undo(changes[i]);
}

RenderStateScope& RenderStateScope::enable(unsigned int capability)
{
    return switchCapability(capability, true);
}

RenderStateScope& RenderStateScope::disable(unsigned int capability)
{
    return switchCapability(capability, false);
}

RenderStateScope& RenderStateScope::switchCapability(unsigned int capability, bool on)
{
    Change& change = record(CHANGE_CAPABILITY);
    change.capability = capability;
    // Queried from GL before switching, so the restore matches the state that was really current,
    // not a cached flag.
    change.wasOn = glIsEnabled(capability) == GL_TRUE;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    return *this;
}

RenderStateScope& RenderStateScope::pushModelView()
{
    record(CHANGE_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    return *this;
}

RenderStateScope& RenderStateScope::loadView(const Scene3D& scene)
{
    scene.loadView();
    return *this;
}

RenderStateScope& RenderStateScope::colour(const ColorBytes& colour)
{
    bool kept = false;
    // Only the first colour change in a scope is recorded, so repeated calls share one slot and
    // the end restores the colour from before the scope.
    for (int i = 0; i < nbChanges; i++)
        kept = kept || changes[i].kind == CHANGE_COLOUR;
    if (!kept)
        record(CHANGE_COLOUR).colour = GLManager::getCurrentColor();
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
    return *this;
}

RenderStateScope& RenderStateScope::lighting(Scene3D& scene, bool on)
{
    Change& change = record(CHANGE_LIGHTING);
    change.scene = &scene;
    change.wasOn = scene.lightingEnabled;
    scene.setLighting(on);
    return *this;
}

RenderStateScope::Change& RenderStateScope::record(ChangeKind kind)
{
    // The array is fixed: a change beyond maxChanges fails the ASSERT instead of growing.
    ASSERT(nbChanges < maxChanges, "RenderStateScope : too many changes in one scope");
    Change& change = changes[nbChanges++];
    // Clears the slot so fields that this kind leaves unset keep their defaults.
    change = Change();
    change.kind = kind;
    return change;
}

void RenderStateScope::undo(const Change& change)
{
    switch (change.kind) {
    case CHANGE_CAPABILITY:
        if (change.wasOn)
            glEnable(change.capability);
        else
            glDisable(change.capability);
        break;
    case CHANGE_MATRIX:
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        break;
    case CHANGE_COLOUR:
        glColor4ub(change.colour.r, change.colour.g, change.colour.b, change.colour.a);
        break;
    case CHANGE_LIGHTING:
        // Goes through setLighting so the scene's flag and GL's lighting switch come back
        // together.
        change.scene->setLighting(change.wasOn);
        break;
    }
}
