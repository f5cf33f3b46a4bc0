// FrameStats: what one frame handed to GL, counted where the engine draws, and the time
// its scripts took. The counts start from zero at reset (the game manager resets them at
// the start of every frame step) and add up until the next reset.
//
// Draw calls: one for every vertex-buffer draw, every begin/end block of the box and quad
// helpers and of the 2D pass, and every model display list called. Vertices: the vertices
// of those calls, and the calls again by what they drew (DrawKind): the world's passes set
// the kind of what they draw with a KindScope; models and the 2D pass name their own kind.
// Regions: the regions whose batches were drawn and those whose batches
// were built in the frame. Times: the script objects' functions, and the world's 3D pass,
// from which the game manager tells the script's own share of its frame function.
//
// Depends on: nothing.
#pragma once

#include <cstdint>

class FrameStats {
public:
    enum class DrawKind { regions, sky, water, models, flat, other };  // flat: the 2D pass
    static const int nbDrawKinds = 6;

    // Draws counted while it lives are of its kind; the kind before comes back after.
    class KindScope {
    public:
        explicit KindScope(DrawKind kind) : before(currentKind) { currentKind = kind; }
        ~KindScope() { currentKind = before; }
        KindScope(const KindScope&) = delete;
        KindScope& operator=(const KindScope&) = delete;

    private:
        DrawKind before;
    };

    static void countDraw(int64_t nbVertices) { countDraw(nbVertices, currentKind); }
    static void countDraw(int64_t nbVertices, DrawKind kind)
    {
        drawCalls++;
        vertices += nbVertices;
        drawCallsByKind[(int)kind]++;
    }
    static int64_t drawCallsOf(DrawKind kind) { return drawCallsByKind[(int)kind]; }
    static void reset()
    {
        drawCalls = 0;
        for (int64_t& n : drawCallsByKind)
            n = 0;
        vertices = 0;
        regionsDrawn = 0;
        regionsBuilt = 0;
        scriptMicros = 0;
        sceneMicros = 0;
    }

    static int64_t drawCalls;
    static int64_t drawCallsByKind[nbDrawKinds];
    static DrawKind currentKind;  // other outside the world's passes
    static int64_t vertices;
    static int regionsDrawn;
    static int regionsBuilt;
    static int64_t scriptMicros;  // time in the script objects' functions, microseconds
    static int64_t sceneMicros;   // time in the world's 3D pass (object drawing included)
};
