// BoxGeometry: the box, quad and rotation helpers shared by the world, the editor, the
// water, scripted objects and the player.
//
// Everything is centred on the origin in the current modelview matrix (the caller translates
// and rotates first) and drawn in immediate mode. Faces come in the order top (+Y), bottom
// (-Y), front (+Z), back (-Z), left (-X), right (+X), each a quad of four corners in one
// fixed order that drawBox and buildBoxGeometry share, so a box drawn directly and a box put
// into vertex buffers agree corner for corner.
//
// Depends on: OpenGL, core/BasicVector, gl/Scene3D (the surface modes of the 3D pass).
#pragma once

#include "core/BasicVector.h"

enum BoxFace { BOX_FACE_TOP, BOX_FACE_BOTTOM, BOX_FACE_FRONT, BOX_FACE_BACK, BOX_FACE_LEFT, BOX_FACE_RIGHT };
const int nbBoxFaces = 6;

// A box of the size with one texture per face (faceTextures: six GL texture names in face
// order), each texture repeated `repeat` times along the box's axes. Inside out, every face
// is drawn on the opposite side so the inside is seen. Without textures (null) a wireframe
// box, after which texturing is on again, back faces are lines, front faces filled and face
// culling on. Neighbouring faces with the same texture share one batch of quads; returns the
// number of batches drawn. faceMask (bit f for face f) leaves out the faces whose bit is clear;
// the drawn faces keep their order and batch by texture among themselves.
const unsigned allBoxFaces = (1u << nbBoxFaces) - 1;
int drawBox(const unsigned int* faceTextures, Float3 size, Float3 repeat, bool insideOut,
            unsigned faceMask = allBoxFaces);

// The four corners of one face of drawBox in its drawing order, for a box of these half
// sizes centred on the origin, and their texture coordinates.
void boxFaceCorners(int face, Float3 halfSize, Float3 repeat, bool insideOut, Float3 corners[4], Float2 texCoords[4]);

// The flat box one face of drawBox covers (low and high equal across the face's own axis),
// for a box of these half sizes centred on the origin, inside out or not.
void boxFaceBounds(int face, Float3 halfSize, bool insideOut, Float3& low, Float3& high);

// The random draws of one box's texture shift: per pair of opposite faces (top/bottom,
// front/back, left/right) one for v, then one for u, each in [0, maxBoxShiftDraw].
const int nbBoxShiftDraws = 6;
const int maxBoxShiftDraw = 32767;
// Takes them from the standard generator (rand), in that order. The generator is global
// state: boxes built on other threads get draws taken for them on the main thread.
void drawBoxTextureShifts(int draws[nbBoxShiftDraws]);

// The same box as 24 corners and texture coordinates (faces in order, four corners each):
// texture coordinates run from the low corner texLow to the high corner texHigh. With
// shiftDraws (null: none) each pair of opposite faces gets one texture offset of up to one
// texHigh extent, in proportion to its draws. Touches no global state.
void buildBoxGeometry(Float3 halfSize, Float3 texLow, Float3 texHigh, const int* shiftDraws, Float3 vertices[24],
                      Float2 texCoords[24]);

// A quad in the plane y = 0 of width (X) x depth (Z), facing up, or down for the underside.
// texture -1 keeps the bound texture.
void drawHorizontalQuad(float width, float depth, int texture, Float2 repeat, bool underside);
// The normal, texture coordinates and corners of that quad moved to a centre, added to the
// quads begun by the caller (glBegin(GL_QUADS)): many quads of one texture in one draw.
void emitHorizontalQuad(Float3 centre, float width, float depth, Float2 repeat, bool underside);

// One quad through four corners in the order given, texture coordinates (ru, rv), (ru, 0),
// (0, 0), (0, rv); texture -1 keeps the bound texture.
void drawQuad(int texture, const Float3 corners[4], Float2 repeat);
// The normal, texture coordinates and corners of that quad, added to the caller's quads.
void emitQuad(const Float3 corners[4], Float2 repeat);

// Rotates the current matrix by a degrees about X, then b about Y, then c about Z.
void rotateXYZ(float a, float b, float c);
