/*
 * Issues immediate-mode 2D draws and counts each one in the frame statistics. setupProjection2D
 * should run before the draws: it loads an orthographic projection with y pointing down and resets
 * the model-view matrix. Textured draws enable and bind their texture and leave it enabled.
 * Rectangle and text draws disable texturing. The colour and blending stay as the caller set them.
 */
#include "gl/Scene2D.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include "core/FatalError.h"
#include "gl/FrameStats.h"

namespace {

// The four corners of a textured rectangle, from the corner opposite (x, y) round to it.
void emitRect(const TexturedRect2D& r)
{
    // A rect at (10, 20) of size 4x2 emits (14, 22), (10, 22), (10, 20), (14, 20), each with the
    // texture coordinate of its own sides.
    glTexCoord2f(r.s1, r.t1);
    glVertex2f(r.x + r.width, r.y + r.height);
    glTexCoord2f(r.s0, r.t1);
    glVertex2f(r.x, r.y + r.height);
    glTexCoord2f(r.s0, r.t0);
    glVertex2f(r.x, r.y);
    glTexCoord2f(r.s1, r.t0);
    glVertex2f(r.x + r.width, r.y);
}

}  // namespace

Scene2D::Scene2D(Int2 parWindowSize, Int2 parSize2D) : windowSize(parWindowSize), size2D(parSize2D) {}

void Scene2D::setSize(Int2 size)
{
    windowSize = size;
    size2D = size;
}

void Scene2D::setupProjection2D()
{
    ASSERT(windowSize.x() != 0 && windowSize.y() != 0, "Scene2D::setupProjection2D : empty window");
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is size2D.y() and top is 0, so y grows downwards. Near -1 and far 1 are enough
    // because the 2D vertices lie at z 0.
    glOrtho(0.0, size2D.x(), size2D.y(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Scene2D::drawTexturedQuad2D(unsigned int texture, float x, float y, float s0, float t0, float s1,
                                 float t1, float width, float height)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_POLYGON);
    emitRect(TexturedRect2D{x, y, width, height, s0, t0, s1, t1});
    glEnd();
    FrameStats::current().countDraw(4, FrameStats::DrawKind::flat);
}

void Scene2D::drawTexturedQuads2D(unsigned int texture, const std::vector<TexturedRect2D>& rects)
{
    if (rects.empty())
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_QUADS);
    for (const TexturedRect2D& rect : rects)
        emitRect(rect);
    glEnd();
    // The size is cast before multiplying, so the vertex count is computed in 64 bits.
    FrameStats::current().countDraw(4 * (int64_t)rects.size(), FrameStats::DrawKind::flat);
}

void Scene2D::drawSpriteQuad(const Int2 corners[4], unsigned int texture, bool flipX, bool flipY)
{
    float fx = flipX ? 1.f : 0.f;
    float fy = flipY ? 1.f : 0.f;
    // Unflipped, corners 0 to 3 get (1,1), (0,1), (0,0), (1,0). flipX swaps s between 0 and 1, and
    // flipY swaps t.
    const float texCoords[4][2] = {{1.f - fx, 1.f - fy}, {fx, 1.f - fy}, {fx, fy}, {1.f - fx, fy}};
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; i++) {
        glTexCoord2f(texCoords[i][0], texCoords[i][1]);
        glVertex2i(corners[i].x(), corners[i].y());
    }
    glEnd();
    FrameStats::current().countDraw(4, FrameStats::DrawKind::flat);
}

void Scene2D::drawRectangle2D(Int2 corner1, Int2 corner2, bool filled)
{
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    // The same four-corner order serves both modes: one quad when filled, a closed loop of edges
    // otherwise.
    glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
    glVertex2i(corner2.x(), corner2.y());
    glVertex2i(corner1.x(), corner2.y());
    glVertex2i(corner1.x(), corner1.y());
    glVertex2i(corner2.x(), corner1.y());
    glEnd();
    FrameStats::current().countDraw(4, FrameStats::DrawKind::flat);
}

void Scene2D::drawRasterText(const std::string& text, int x, int y)
{
    glDisable(GL_TEXTURE_2D);
    glRasterPos2i(x, y);
    // Each byte goes to GLUT as unsigned, so characters above 127 are never passed as negative
    // values.
    for (unsigned char c : text)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
}
