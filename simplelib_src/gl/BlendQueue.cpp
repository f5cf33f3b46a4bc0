/*
 * Keeps the queued blended display lists in one vector local to items(). add records the GL state
 * of the moment and the centre's eye depth, drawAll sorts the entries farthest first, replays each
 * under what it recorded and empties the vector, and forget drops the entries of one list.
 */
#include "gl/BlendQueue.h"

#include <GL/gl.h>

#include <algorithm>

std::vector<BlendQueue::Item>& BlendQueue::items()
{
    static std::vector<Item> list;
    return list;
}

void BlendQueue::add(unsigned int displayList, const Float3& centre)
{
    Item item;
    item.displayList = displayList;
    glGetFloatv(GL_MODELVIEW_MATRIX, item.modelView);
    glGetFloatv(GL_CURRENT_COLOR, item.colour);
    const float* m = item.modelView;
    // The model-view is column-major, so m[2], m[6], m[10] and m[14] give the centre's eye-space
    // z. For example, a model-view translated by z = -5 with the centre at the origin gives
    // eyeDepth 5.
    item.eyeDepth = -(m[2] * centre.x() + m[6] * centre.y() + m[10] * centre.z() + m[14]);
    item.lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    item.fog = glIsEnabled(GL_FOG) == GL_TRUE;
    items().push_back(item);
}

void BlendQueue::drawAll()
{
    std::vector<Item>& list = items();
    if (list.empty())
        return;
    // Stable: entries at equal depth keep the order they were added in.
    std::stable_sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.eyeDepth > b.eyeDepth; });
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The lighting and fog switches and the colour set for each entry come back to the caller's
    // values at the pop.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    for (const Item& item : list) {
        glLoadMatrixf(item.modelView);
        glColor4fv(item.colour);
        if (item.lighting)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        if (item.fog)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
        glCallList(item.displayList);
    }
    glPopAttrib();
    glPopMatrix();
    // Puts back the matrix mode the caller had, not always model-view.
    glMatrixMode((GLenum)matrixMode);
    list.clear();
}

void BlendQueue::forget(unsigned int displayList)
{
    std::vector<Item>& list = items();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [displayList](const Item& item) { return item.displayList == displayList; }),
               list.end());
}

int BlendQueue::size()
{
    return (int)items().size();
}
