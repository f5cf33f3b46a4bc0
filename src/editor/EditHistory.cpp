/*
 * Keeps an undo list of edit steps, each holding only the regions an edit changed with their
 * before and after content, the type records when they changed, and the region table's extent.
 * Calls come in pairs: begin saves the type records and table extent and hooks the region index's
 * change listener, which saves a region's content at its first report; end compares those contents
 * with the world now and stores the differences as a step. Undo and redo write a step's before or
 * after content back and move applied, the count of steps in effect, down or up.
 */
#include "editor/EditHistory.h"

#include <iostream>
#include <utility>

#include "core/FatalError.h"
#include "world/IndexedWorld.h"

namespace {

const char* const logPrefix = "Edit history: ";

// Exact below 1 MB, otherwise rounded to the nearest MB: 1572864 bytes gives (1572864 + 524288) /
// 1048576 = 2, "2 MB".
std::string sizeText(size_t bytes)
{
    const size_t megabyte = 1024 * 1024;
    if (bytes < megabyte)
        return std::to_string(bytes) + " bytes";
    return std::to_string((bytes + megabyte / 2) / megabyte) + " MB";
}

}  // namespace

EditHistory::EditHistory(size_t parCapBytes) : cap(parCapBytes) {}

// An estimate in the cap's units: a fixed cost per step plus its label, and for each type record
// or region a fixed cost plus the length of its text.
size_t EditHistory::accountedBytes(const Step& step)
{
    size_t total = stepOverhead + step.label.size();
    for (const std::vector<std::string>* records : {&step.typesBefore, &step.typesAfter})
        for (const std::string& record : *records)
            total += regionOverhead + record.size();
    for (const RegionChange& change : step.regions)
        total += regionOverhead + change.before.size() + change.after.size();
    return total;
}

void EditHistory::listen(WorldIndexator& regions)
{
    listening = &regions;
    previousListener = regions.getChangeListener();
    // Only the first report of a region is kept, so it holds the content from that first report;
    // the listener found earlier is still called after.
    regions.setChangeListener([this](const Int3& at, const WorldRegion& region) {
        WorldContent::RegionKey key{at.x(), at.y(), at.z()};
        if (regionsBefore.find(key) == regionsBefore.end())
            regionsBefore.emplace(key, WorldContent::contentOf(region));
        if (previousListener)
            previousListener(at, region);
    });
}

void EditHistory::stopListening()
{
    // Does nothing when no listener is hooked, so end and clear may call it in any state.
    if (listening == nullptr)
        return;
    listening->setChangeListener(std::move(previousListener));
    previousListener = nullptr;
    listening = nullptr;
}

void EditHistory::begin(IndexedWorld& world)
{
    // Unhooks any earlier edit first: otherwise a second begin would save its own listener as the
    // previous one, and the listener would call itself.
    stopListening();
    regionsBefore.clear();
    typesBefore = WorldContent::typeRecordsOf(world);
    minBefore = world.worldIndexator.tableMin;
    sizeBefore = world.worldIndexator.tableRegionSize;
    // The full capture is taken only in verify mode, where end checks the recorded step against
    // it.
    if (verify)
        fullBefore = WorldContent::capture(world);
    listen(world.worldIndexator);
    begun = true;
}

std::vector<EditHistory::RegionChange> EditHistory::differences(WorldContent& before, WorldContent& after)
{
    std::vector<RegionChange> changes;
    // Both maps are sorted by coordinate: walk them together.
    auto b = before.regions.begin(), a = after.regions.begin();
    while (b != before.regions.end() || a != after.regions.end()) {
        RegionChange change;
        // A region only in before was removed and gets empty after content; one only in after gets
        // empty before content; one in both with equal content is skipped. Contents are moved out,
        // so both maps are spent afterwards.
        if (a == after.regions.end() || (b != before.regions.end() && b->first < a->first)) {
            change = {b->first, std::move(b->second), std::string()};
            ++b;
        } else if (b == before.regions.end() || a->first < b->first) {
            change = {a->first, std::string(), std::move(a->second)};
            ++a;
        } else {
            bool same = b->second == a->second;
            change = {b->first, std::move(b->second), std::move(a->second)};
            ++b;
            ++a;
            if (same)
                continue;
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

void EditHistory::verifyStep(IndexedWorld& world, const Step& step)
{
    WorldContent fullAfter = WorldContent::capture(world);
    std::vector<RegionChange> expected = differences(fullBefore, fullAfter);
    fullBefore = WorldContent();
    // Both lists are in coordinate order: the first place they part names the region.
    size_t i = 0;
    while (i < expected.size() || i < step.regions.size()) {
        const RegionChange* missed = nullptr;
        // Both lists are compared at the same index. The expected region is named when the
        // recorded list has run out or sorts later. The recorded region is named when the expected
        // list has run out, when it sorts earlier, or when it holds different contents.
        if (i == step.regions.size() || (i < expected.size() && expected[i].region < step.regions[i].region))
            missed = &expected[i];
        else if (i == expected.size() || step.regions[i].region < expected[i].region ||
                 step.regions[i].before != expected[i].before || step.regions[i].after != expected[i].after)
            missed = &step.regions[i];
        if (missed != nullptr) {
            const WorldContent::RegionKey& r = missed->region;
            std::string message = "EditHistory : the region (" + std::to_string(r[0]) + ", " + std::to_string(r[1]) +
                                  ", " + std::to_string(r[2]) + ") changed during \"" + step.label +
                                  "\" without the region index telling first";
            ASSERT(missed == nullptr, message.c_str());
        }
        i++;
    }
}

EditHistory::Outcome EditHistory::end(IndexedWorld& world, const std::string& label)
{
    ASSERT(begun, "EditHistory::end : no edit begun");
    begun = false;
    stopListening();

    Step step;
    step.label = label;
    std::vector<std::string> typesAfter = WorldContent::typeRecordsOf(world);
    step.typesChanged = typesBefore != typesAfter;
    // Type records are stored only when they differ; otherwise typesChanged alone tells apply to
    // leave the types as they are.
    if (step.typesChanged) {
        step.typesBefore = std::move(typesBefore);
        step.typesAfter = std::move(typesAfter);
    }
    typesBefore.clear();
    step.minBefore = minBefore;
    step.sizeBefore = sizeBefore;
    step.minAfter = world.worldIndexator.tableMin;
    step.sizeAfter = world.worldIndexator.tableRegionSize;
    // The map is sorted by coordinate, as the steps keep their regions.
    for (auto& told : regionsBefore) {
        std::string after = WorldContent::contentAt(world, told.first);
        if (after != told.second)
            step.regions.push_back({told.first, std::move(told.second), std::move(after)});
    }
    regionsBefore.clear();
    if (verify)
        verifyStep(world, step);

    bool changed = step.typesChanged || step.minBefore != step.minAfter || step.sizeBefore != step.sizeAfter ||
                   !step.regions.empty();
    // With no change, the step is discarded and the redo list stays.
    if (!changed)
        return EDIT_NO_CHANGE;

    // A new step: what could be redone is gone.
    while (steps.size() > applied) {
        memory -= steps.back().memory;
        steps.pop_back();
    }
    step.memory = accountedBytes(step);
    step.stateBefore = currentState;
    step.stateAfter = currentState = ++lastState;
    // A step larger than the whole cap is not kept. All earlier steps go too, since undoing them
    // would pass over this unrecorded change.
    if (step.memory > cap) {
        std::cout << logPrefix << "the step \"" << label << "\" needs " << step.memory
                  << " bytes, more than the cap of " << sizeText(cap)
                  << " (editor_history_mb): it cannot be undone, and the " << steps.size()
                  << " steps before it are dropped\n";
        steps.clear();
        applied = 0;
        memory = 0;
        tooLarge = true;
        return EDIT_TOO_LARGE;
    }
    // The oldest steps go until the new one fits: with a 10 MB cap, steps of 3 and 5 MB and a new
    // 4 MB step, the 3 MB step is dropped and 9 MB remain. Applied drops with each step, so it
    // stays equal to steps.size().
    while (memory + step.memory > cap) {
        std::cout << logPrefix << "the oldest step \"" << steps.front().label << "\" is dropped to stay within "
                  << sizeText(cap) << "\n";
        memory -= steps.front().memory;
        steps.pop_front();
        applied--;
    }
    memory += step.memory;
    steps.push_back(std::move(step));
    applied = steps.size();
    tooLarge = false;
    return EDIT_KEPT;
}

void EditHistory::apply(IndexedWorld& world, const Step& step, bool forward)
{
    // Types first: the regions put back may use the types that come back.
    if (step.typesChanged)
        WorldContent::restoreTypes(world, forward ? step.typesAfter : step.typesBefore);
    std::vector<WorldContent::RegionFill> fills;
    fills.reserve(step.regions.size());
    // The fills point into the step's own strings, so no content is copied.
    for (const RegionChange& change : step.regions)
        fills.emplace_back(change.region, forward ? &change.after : &change.before);
    WorldContent::restoreRegions(world, forward ? step.minAfter : step.minBefore,
                                 forward ? step.sizeAfter : step.sizeBefore, fills);
    currentState = forward ? step.stateAfter : step.stateBefore;
    tooLarge = false;
}

bool EditHistory::undo(IndexedWorld& world, std::string& label)
{
    if (applied == 0)
        return false;
    // This is the last step in effect; after the decrement, redo finds it at steps[applied].
    const Step& step = steps[applied - 1];
    apply(world, step, false);
    applied--;
    label = step.label;
    return true;
}

bool EditHistory::redo(IndexedWorld& world, std::string& label)
{
    if (applied == steps.size())
        return false;
    const Step& step = steps[applied];
    apply(world, step, true);
    applied++;
    label = step.label;
    return true;
}

void EditHistory::clear()
{
    stopListening();
    regionsBefore.clear();
    fullBefore = WorldContent();
    steps.clear();
    applied = 0;
    memory = 0;
    begun = false;
    tooLarge = false;
    // A fresh number, unlike any step's, marks the cleared world as both current and saved.
    currentState = savedState = ++lastState;
}
