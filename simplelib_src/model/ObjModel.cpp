/*
 * Each ObjModel holds one model cache index, taken in the constructor and released in the
 * destructor; collide and draw both look the cache entry up by it. Draw skips a model whose box is
 * out of view, calls its display list, and queues any blended list.
 */
#include "model/ObjModel.h"

#include <GL/gl.h>

#include "core/FatalError.h"
#include "gl/BlendQueue.h"
#include "gl/FrameStats.h"
#include "gl/ViewFrustum.h"
#include "model/ModelCache.h"
#include "model/ObjMesh.h"

ObjModel::ObjModel(const std::string& parFilename, float parScale, float parWeldDistance)
{
    ASSERT(parFilename != "", "ObjModel : a model needs a file name");
    cacheIndex = ModelCache::getModel(parFilename, parScale, parWeldDistance);
}

ObjModel::~ObjModel()
{
    ModelCache::releaseModel(cacheIndex);
}

bool ObjModel::collide(const Float3& start, const Float3& end, Float3& out)
{
    const ObjMesh* model = ModelCache::getEntry(cacheIndex).model.get();
    ASSERT(model, "ObjModel::collide : the model is not loaded");
    return model->segmentHit(start, end, out);
}

void ObjModel::draw()
{
    const ModelCache::Entry& entry = ModelCache::getEntry(cacheIndex);
    // The lists leave GL as they found it: a model out of view is simply not sent.
    if (entry.hasBounds && !ViewFrustum::ofCurrentMatrices().mayShowBox(entry.boundsLow, entry.boundsHigh))
        return;
    glCallList(entry.displayList);
    if (entry.blendList != 0)
        BlendQueue::add(entry.blendList, (entry.boundsLow + entry.boundsHigh) * 0.5f);
    // Counts three vertices per triangle (100 triangles count 300), or 0 when the entry holds no
    // mesh.
    FrameStats::current().countDraw(entry.model != nullptr ? 3 * (int64_t)entry.model->triangles.size() : 0,
                                    FrameStats::DrawKind::models);
}
