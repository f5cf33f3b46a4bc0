// An aggregate's faces and shadow overlay, put into its region's vertex buffer batches.
#include "world/CubeZone.h"

#include <algorithm>

#include "draw/BoxGeometry.h"
#include "gl/VBOBatchSet.h"
#include "world/CubeZoneIndex.h"
#include "world/FaceCut.h"
#include "world/RegionBuildInputs.h"

namespace {

// The shadow data of each face, in face order (top, bottom, front, back, left, right).
const int shadowFaceOf[nbCubeFaces] = {SHADOW_FACE_POS_Y, SHADOW_FACE_NEG_Y, SHADOW_FACE_POS_Z,
                                       SHADOW_FACE_NEG_Z, SHADOW_FACE_NEG_X, SHADOW_FACE_POS_X};

// The overlay floats this far off its face, in shadow order.
const Float3 shadowOverlayOffset[nbShadowFaces] = {Float3(-0.1f, 0.f, 0.f), Float3(0.1f, 0.f, 0.f),
                                                   Float3(0.f, -0.1f, 0.f), Float3(0.f, 0.1f, 0.f),
                                                   Float3(0.f, 0.f, -0.1f), Float3(0.f, 0.f, 0.1f)};

// The axis each face lies across and the side of the box it is on, in face order.
const int faceAxis[nbCubeFaces] = {1, 1, 2, 2, 0, 0};
const float faceSide[nbCubeFaces] = {1.f, -1.f, 1.f, -1.f, -1.f, 1.f};

// Positions of whole cubes closer than this fraction of a cube edge are the same.
const float cutTolerance = 0.001f;
// How far, as a fraction of a cube edge, a visible part reaches under the covers it borders.
const float cutOverlap = 0.125f;

// The quad of `part` within a face that spans `whole` on the in-plane axes a and b: each
// corner moves to the part's side it stood on, and its texture coordinates are those of the
// face at that place (they run linearly across a face).
CubeZoneFace partOfFace(const CubeZoneFace& geometry, int a, int b, const FaceRect& whole, const FaceRect& part)
{
    const Float2 middle = (whole.low + whole.high) / 2.f;
    Float2 texAt[2][2];  // [high on a][high on b]
    for (int i = 0; i < 4; i++)
        texAt[geometry.corners[i][a] > middle.x()][geometry.corners[i][b] > middle.y()] = geometry.texCoords[i];
    CubeZoneFace piece;
    for (int i = 0; i < 4; i++) {
        bool highA = geometry.corners[i][a] > middle.x(), highB = geometry.corners[i][b] > middle.y();
        piece.corners[i] = geometry.corners[i];
        piece.corners[i][a] = highA ? part.high.x() : part.low.x();
        piece.corners[i][b] = highB ? part.high.y() : part.low.y();
        float fa = (piece.corners[i][a] - whole.low.x()) / (whole.high.x() - whole.low.x());
        float fb = (piece.corners[i][b] - whole.low.y()) / (whole.high.y() - whole.low.y());
        piece.texCoords[i] = (texAt[0][0] * (1.f - fa) + texAt[1][0] * fa) * (1.f - fb) +
                             (texAt[0][1] * (1.f - fa) + texAt[1][1] * fa) * fb;
    }
    return piece;
}

}  // namespace

void CubeZone::faces(const CubeTypeDescription& options, float sizeOneCube, const int* shiftDraws,
                     CubeZoneFace out[6]) const
{
    Float3 start, end;
    textureRange(minCorner(), size, sizeOneCube, options, start, end);
    Float3 vertices[24];
    Float2 texCoords[24];
    buildBoxGeometry(size / 2.f, start, end, shiftDraws, vertices, texCoords);
    for (int f = 0; f < nbCubeFaces; f++)
        for (int i = 0; i < 4; i++) {
            out[f].corners[i] = vertices[4 * f + i] + position;
            out[f].texCoords[i] = Float2(texCoords[4 * f + i].x(), 1.f - texCoords[4 * f + i].y());
        }
}

void CubeZone::visibleParts(int face, const CubeZoneFace& geometry, const CubeZoneIndex& neighbours, int selfIndex,
                            float sizeOneCube, std::vector<CubeZoneFace>& out) const
{
    out.clear();
    Float3 testPoints[4];
    hiddenFaceTestPoints(face, geometry, testPoints);
    if (neighbours.findCover(testPoints, selfIndex) >= 0)
        return;

    // The solid neighbours that fill the layer of cubes just outside the face.
    const int n = faceAxis[face], a = (n + 1) % 3, b = (n + 2) % 3;
    FaceRect whole{Float2(geometry.corners[0][a], geometry.corners[0][b]),
                   Float2(geometry.corners[0][a], geometry.corners[0][b])};
    for (int i = 1; i < 4; i++) {
        Float2 p(geometry.corners[i][a], geometry.corners[i][b]);
        for (int k = 0; k < 2; k++) {
            whole.low[k] = std::min(whole.low[k], p[k]);
            whole.high[k] = std::max(whole.high[k], p[k]);
        }
    }
    Float3 layerLow = minCorner(), layerHigh = maxCorner();
    float outside = geometry.corners[0][n] + faceSide[face] * 0.5f * sizeOneCube;
    layerLow[n] = layerHigh[n] = outside;
    std::vector<FaceRect> covers;
    for (int i : neighbours.findSolidMeeting(layerLow, layerHigh, selfIndex)) {
        const CubeZone& other = neighbours.zone(i);
        Float3 lo = other.minCorner(), hi = other.maxCorner();
        covers.push_back(FaceRect{Float2(lo[a], lo[b]), Float2(hi[a], hi[b])});
    }

    std::vector<FaceRect> parts = FaceCut::visibleParts(whole, covers, cutTolerance * sizeOneCube);
    if (parts.size() == 1 && parts[0].low == whole.low && parts[0].high == whole.high) {
        out.push_back(geometry);  // untouched: the face exactly as it was
        return;
    }
    // Each part reaches a little under the covers it borders, so that a rasterizing crack
    // where its edge meets a neighbour's face partway (a T-junction) still shows this face,
    // not what lies beyond.
    const float overlap = cutOverlap * sizeOneCube;
    for (FaceRect part : parts) {
        for (int k = 0; k < 2; k++) {
            part.low[k] = std::max(whole.low[k], part.low[k] - overlap);
            part.high[k] = std::min(whole.high[k], part.high[k] + overlap);
        }
        out.push_back(partOfFace(geometry, a, b, whole, part));
    }
}

void CubeZone::faces(const CubeTypeDescription& options, float sizeOneCube, CubeZoneFace out[6]) const
{
    int draws[nbBoxShiftDraws];
    if (options.randomTexCoords == 0)
        drawBoxTextureShifts(draws);
    faces(options, sizeOneCube, options.randomTexCoords == 0 ? draws : nullptr, out);
}

void CubeZone::buildGeometry(VBOBatchSet& batches, const CubeZoneIndex& neighbours, int selfIndex,
                             const RegionBuildInputs& inputs, float sizeOneCube) const
{
    CubeZoneFace geometry[nbCubeFaces];
    faces(inputs.description(id), sizeOneCube, inputs.shiftDraws((size_t)selfIndex), geometry);
    std::vector<CubeZoneFace> parts;
    for (int f = 0; f < nbCubeFaces; f++) {
        unsigned int texture = inputs.faceTexture(id, f, faceInShadow[shadowFaceOf[f]]);
        visibleParts(f, geometry[f], neighbours, selfIndex, sizeOneCube, parts);
        for (const CubeZoneFace& part : parts)
            batches.addQuad(part.corners, part.texCoords, texture);
    }

    // Faces hidden by a neighbour still receive their shadow triangles.
    if (!inputs.displayShadows)
        return;
    unsigned int texture = inputs.shadowTexture(id);
    static const Float2 triangleTexCoords[3] = {Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(0.f, 1.f)};
    for (int k = 0; k < nbShadowFaces; k++) {
        const std::vector<Float3>& points = shadowTriangles[k];
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
            Float3 corners[3];
            for (int j = 0; j < 3; j++)
                corners[j] = position + shadowOverlayOffset[k] + points[i + j];
            batches.addTriangle(corners, triangleTexCoords, texture);
        }
    }
    batches.batch(texture).drawLast = true;
}
