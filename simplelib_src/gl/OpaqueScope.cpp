/*
 * Disables GL_BLEND and/or GL_ALPHA_TEST through a member RenderStateScope, which restores them
 * when the scope ends. Static helpers query the current GL state to decide whether a draw
 * qualifies.
 */
#include "gl/OpaqueScope.h"

#include <GL/glew.h>

OpaqueScope::OpaqueScope(bool withoutBlending, bool withoutAlphaTest)
{
    if (withoutBlending)
        state.disable(GL_BLEND);
    if (withoutAlphaTest)
        state.disable(GL_ALPHA_TEST);
}

OpaqueScope::~OpaqueScope() = default;

bool OpaqueScope::textureHasAlpha(unsigned int texture)
{
    GLint bound = 0, alphaBits = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Querying a level parameter needs the texture bound, so the previous 2D binding is saved and
    // restored.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    return alphaBits > 0;
}

bool OpaqueScope::currentColourIsOpaque()
{
    GLfloat colour[4] = {0.f, 0.f, 0.f, 0.f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[3] >= 1.f;
}

bool OpaqueScope::alphaTestPassesAll(unsigned char lowestTextureAlpha)
{
    GLint function = 0;
    GLfloat reference = 1.f, colour[4] = {0.f, 0.f, 0.f, 0.f};
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // A margin of two steps of 8 bits for the driver's rounding.
    float lowest = (float)lowestTextureAlpha / 255.f * colour[3];
    // Example: a lowest alpha of 255 under a colour alpha of 1 gives 1.0, which passes when the
    // reference is below about 0.992.
    return function == GL_GREATER && lowest > reference + 2.f / 255.f;
}
