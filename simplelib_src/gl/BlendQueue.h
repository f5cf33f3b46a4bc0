// BlendQueue: the see-through parts of models, kept while the solid scene is drawn and
// drawn after it, farthest first, blended and without writing depth, as the water is.
//
// A model's draw adds its blended display list with the model-view matrix, lighting, fog
// and colour of the moment; drawAll draws and empties the queue under the projection then
// current. The world scene calls it after its solid parts (before the water); the start of a
// 2D pass and the frame end call it for what the script drew after the world. The lists set
// their own blending and depth writes and leave GL as they found it.
//
// Depends on: OpenGL.
#pragma once

#include <vector>

#include "core/BasicVector.h"

class BlendQueue {
public:
    // Queues the display list, drawn later as if it were drawn now; centre (in the current
    // model-view's coordinates) orders the queue.
    static void add(unsigned int displayList, const Float3& centre);
    // Draws the queued lists farthest first and empties the queue.
    static void drawAll();
    // Drops the queued uses of a display list about to be deleted.
    static void forget(unsigned int displayList);
    static int size();

private:
    struct Item {
        unsigned int displayList;
        float modelView[16];
        float colour[4];
        float eyeDepth;  // minus the eye-space z of the centre: larger is farther
        bool lighting;
        bool fog;
    };
    static std::vector<Item>& items();
};
