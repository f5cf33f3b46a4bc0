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
// The counters of the running window live in its GLManagerState (so its reset clears them
// too); current() reaches them.
//
// Depends on: gl/GLManager (current() only).
#pragma once

#include <cstdint>

class FrameStats {
public:
    enum class DrawKind { regions, sky, water, models, flat, other };  // flat: the 2D pass
    static const int nbDrawKinds = 6;

    // The window's counters (GLManager::state().frameStats).
    static FrameStats& current();

    // Draws counted while it lives are of its kind; the kind before comes back after.
    class KindScope {
    public:
        explicit KindScope(DrawKind kind) : before(current().currentKind) { current().currentKind = kind; }
        ~KindScope() { current().currentKind = before; }
        KindScope(const KindScope&) = delete;
        KindScope& operator=(const KindScope&) = delete;

    private:
        DrawKind before;
    };

    void countDraw(int64_t nbVertices) { countDraw(nbVertices, currentKind); }
    void countDraw(int64_t nbVertices, DrawKind kind)
    {
        drawCalls++;
        vertices += nbVertices;
        drawCallsByKind[(int)kind]++;
    }
    int64_t drawCallsOf(DrawKind kind) const { return drawCallsByKind[(int)kind]; }
    // Every count and time back to zero; the current kind stays.
    void reset()
    {
        DrawKind kind = currentKind;
        *this = FrameStats();
        currentKind = kind;
    }

    int64_t drawCalls = 0;
    int64_t drawCallsByKind[nbDrawKinds] = {};
    DrawKind currentKind = DrawKind::other;  // other outside the world's passes
    int64_t vertices = 0;
    int regionsDrawn = 0;
    int regionsBuilt = 0;
    int64_t scriptMicros = 0;  // time in the script objects' functions, microseconds
    int64_t sceneMicros = 0;   // time in the world's 3D pass (object drawing included)
};
