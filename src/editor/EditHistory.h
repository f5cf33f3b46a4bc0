// EditHistory: the editor's undo and redo. Every change the editor makes to the world is one
// step; a step keeps, for each region it changed, the region's content before and after
// (world/WorldContent), plus the cube type records and the table bounds when those changed.
// Undoing puts the before-content back, redoing the after-content, both exactly.
//
// A step costs what the edit changes, not the size of the world: begin keeps the table bounds
// and the cube type records (few), and listens to the region index, which tells it before a
// region's content changes; the first time a region is told, its content is kept as it was.
// End compares those regions only with what they hold now; what is kept is only what
// differs. An edit that changed nothing is no step (and keeps the steps that can be redone).
// A new step drops the steps that could be redone. Every begin is followed by its end;
// histories may nest (the inner one passes what it is told on to the outer one).
//
// Under verification (the tests' editors) begin and end also take copies of the whole world,
// and end checks that the step found from the regions told is the one the copies give: a
// region that changed without being told ends in a fatal report naming it.
//
// The history is capped by memory: the bytes it keeps (the region and type bytes of its
// steps plus a fixed cost per step and per region) stay within the cap, the oldest steps
// being dropped first, with a log line. A step larger than the whole cap is done but not
// kept: the history is emptied, since older steps no longer lead to this world, and says so.
//
// It also knows whether the world has edits that are not saved: each state the steps lead
// to has a number, and saving remembers the number of the saved state.
//
// Depends on: world/WorldContent, world/IndexedWorld, world/WorldIndexator (its change listener).
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/BasicVector.h"
#include "world/WorldContent.h"
#include "world/WorldIndexator.h"

class IndexedWorld;

class EditHistory {
public:
    // "editor_history_mb" when the configuration does not give a positive value.
    static const int defaultCapMb = 64;
    // The fixed costs the accounting adds to the bytes a step keeps.
    static const size_t stepOverhead = 256;
    static const size_t regionOverhead = 96;

    struct RegionChange {
        WorldContent::RegionKey region;
        std::string before, after;
    };
    struct Step {
        std::string label;
        bool typesChanged = false;
        std::vector<std::string> typesBefore, typesAfter;
        Int3 minBefore, sizeBefore, minAfter, sizeAfter;
        std::vector<RegionChange> regions;
        int stateBefore = 0, stateAfter = 0;
        // The bytes the accounting counts for this step.
        size_t memory = 0;
    };
    enum Outcome { EDIT_NO_CHANGE, EDIT_KEPT, EDIT_TOO_LARGE };

    explicit EditHistory(size_t parCapBytes);

    // Before an edit: starts keeping what the edit is about to change.
    void begin(IndexedWorld& world);
    // After it: the step it made, if any.
    Outcome end(IndexedWorld& world, const std::string& label);

    // False when there is nothing to undo (or redo); otherwise the world is back and the
    // step's label is handed back.
    bool undo(IndexedWorld& world, std::string& label);
    bool redo(IndexedWorld& world, std::string& label);

    // Checks every step against copies of the whole world (slow: for tests).
    void setVerify(bool on) { verify = on; }
    bool verifying() const { return verify; }

    // Forgets every step (the world was loaded: it is the saved state).
    void clear();
    // The world now is the one in its file.
    void markSaved() { savedState = currentState; }
    bool unsaved() const { return currentState != savedState; }

    int nbUndo() const { return (int)applied; }
    int nbRedo() const { return (int)(steps.size() - applied); }
    size_t memoryBytes() const { return memory; }
    size_t capBytes() const { return cap; }
    const std::deque<Step>& allSteps() const { return steps; }
    // The last edit was too large to keep (until the next step, undo, redo or clear).
    bool lastEditTooLarge() const { return tooLarge; }

private:
    static size_t accountedBytes(const Step& step);
    void apply(IndexedWorld& world, const Step& step, bool forward);
    // Starts or stops listening to the region index, giving back the listener it had.
    void listen(WorldIndexator& regions);
    void stopListening();
    // The regions that differ between two copies of the world, in coordinate order.
    static std::vector<RegionChange> differences(WorldContent& before, WorldContent& after);
    // Fatal report when the step's regions are not those the copies give.
    void verifyStep(IndexedWorld& world, const Step& step);

    size_t cap;
    std::deque<Step> steps;
    size_t applied = 0;  // steps[0, applied) can be undone, the rest redone
    size_t memory = 0;
    // The edit under way: what it started from.
    std::vector<std::string> typesBefore;
    Int3 minBefore, sizeBefore;
    std::map<WorldContent::RegionKey, std::string> regionsBefore;
    WorldIndexator* listening = nullptr;
    WorldIndexator::ChangeListener previousListener;
    bool verify = false;
    WorldContent fullBefore;  // under verification only
    bool begun = false;
    bool tooLarge = false;
    int currentState = 0;
    int savedState = 0;
    int lastState = 0;
};
