#include "gl/ViewFrustum.h"

#include <GL/gl.h>

void ViewFrustum::clipMatrix(const float projection[16], const float view[16], float out[4][4])
{
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            float sum = 0.f;
            for (int k = 0; k < 4; k++)
                sum += projection[k * 4 + row] * view[column * 4 + k];
            out[row][column] = sum;
        }
}

ViewFrustum::ViewFrustum(const float projection[16], const float view[16])
{
    float m[4][4];
    clipMatrix(projection, view, m);
    // A point is inside when -w <= x, y, z <= w: each plane is row 3 plus or minus a row.
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++) {
            float sign = side == 0 ? 1.f : -1.f;
            for (int c = 0; c < 4; c++)
                planes[axis * 2 + side][c] = m[3][c] + sign * m[axis][c];
        }
}

bool ViewFrustum::mayShowBox(const Float3& boxMin, const Float3& boxMax) const
{
    for (const float* plane : planes) {
        // The corner furthest along the plane's normal: if even that one is outside, all are.
        float x = plane[0] >= 0.f ? boxMax.x() : boxMin.x();
        float y = plane[1] >= 0.f ? boxMax.y() : boxMin.y();
        float z = plane[2] >= 0.f ? boxMax.z() : boxMin.z();
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0.f)
            return false;
    }
    return true;
}

ViewFrustum ViewFrustum::ofCurrentProjection(const float view[16])
{
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    return ViewFrustum(projection, view);
}

ViewFrustum ViewFrustum::ofCurrentMatrices()
{
    float modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    return ofCurrentProjection(modelView);
}
