// The editor's selection and clipboard: b sets the corners of a box of cubes; fill, erase,
// hollow, replace, copy, paste, turn, mirror and stack work on it. Each change of the world
// is one step of the edit history, and the status line says what was done.
#include <string>
#include <vector>

#include "editor/CubeGrid.h"
#include "editor/Editor3D.h"
#include "editor/SelectionEdit.h"
#include "gl/KeyboardManager.h"
#include "world/IndexedWorld.h"

namespace {

// Passes only when no edge of the size exceeds Clipboard::maxEdge; an edge exactly equal to
// maxEdge is allowed.
bool withinLimit(const Int3& size)
{
    return size.x() <= Clipboard::maxEdge && size.y() <= Clipboard::maxEdge && size.z() <= Clipboard::maxEdge;
}

}  // namespace

// Each press of b moves through three states: with a selection set it only clears it; with no
// corner yet it stores the cursor as the first corner; with a corner stored it tries to close the
// box at the cursor.
void Editor3D::selectionStep()
{
    // Clearing leaves selectionStarted false, because closing a box reset it, so the next press
    // begins a new first corner.
    if (selectionSet) {
        selectionSet = false;
        showStatus("Selection cleared");
        return;
    }
    if (!selectionStarted) {
        selectionStarted = true;
        selectionCorner = cursor;
        showStatus("First corner at " + CubeGrid::pointText(cursor) + ": move the cursor and press b again");
        return;
    }
    CubeBox box = CubeBox::spanning(selectionCorner, cursor);
    if (!withinLimit(box.size())) {
        // The first corner stays: the cursor can come closer.
        showStatus("A selection is at most " + CubeGrid::sizeText(Int3(Clipboard::maxEdge, Clipboard::maxEdge, Clipboard::maxEdge)) +
                   " cubes; this one would be " + CubeGrid::sizeText(box.size()));
        return;
    }
    // The two-corner state ends before the box is stored, so the next b falls into the clearing
    // branch above rather than closing another box.
    selectionStarted = false;
    selectionSet = true;
    selection = box;
    showStatus("Selected " + CubeGrid::sizeText(box.size()) + " cubes");
}

// Gate shared by every selection command; `what` is the verb the status line names, as in "Nothing
// to erase".
bool Editor3D::selectionReady(const char* what)
{
    if (selectionSet)
        return true;
    showStatus(std::string("Nothing to ") + what + ": select a box first (b at two corners)");
    return false;
}

// Builds use currentCubeType, so at least one cube type must exist before any of them runs.
bool Editor3D::cubeTypeReady(const char* what)
{
    if (indexedWorld->getNbCubeType() >= 1)
        return true;
    showStatus(std::string("Nothing to ") + what + ": the world has no cube type yet (F3+q adds one)");
    return false;
}

// Checked before recordEdit, so a box the region table cannot reach adds no history step; `what`
// is a past participle ("Nothing pasted").
bool Editor3D::worldCanHold(const CubeBox& box, const char* what)
{
    if (SelectionEdit::canHold(*indexedWorld, box))
        return true;
    showStatus(std::string("Nothing ") + what + ": the world's region table cannot grow to " + CubeGrid::pointText(box.min) +
               " .. " + CubeGrid::pointText(box.max));
    return false;
}

// The five words only shape the status lines of buildOnSelection; the shape itself comes from
// SelectionEdit::fill.
void Editor3D::fillSelection()
{
    buildOnSelection({"fill", "filled", "fill the selection", "Filled ", "fill"}, SelectionEdit::fill);
}

// Shared by fill and hollow: the three checks run in order and only the first failing one speaks;
// the whole build is one history step, and counts.done false means some piece was refused, so the
// status says the result is incomplete instead of giving its size.
void Editor3D::buildOnSelection(const BuildWords& words,
                                SelectionEdit::Counts (*build)(IndexedWorld&, const CubeBox&, int))
{
    if (!selectionReady(words.verb) || !cubeTypeReady(words.verb) || !worldCanHold(selection, words.refused))
        return;
    SelectionEdit::Counts counts;
    recordEdit(words.step, [&] { counts = build(*indexedWorld, selection, currentCubeType); });
    showStatus(counts.done ? words.done + CubeGrid::sizeText(selection.size()) + " cubes"
                           : std::string("The ") + words.noun + " was not complete: the region table refused a piece");
}

// Erasing only removes cubes, so it needs neither a cube type nor the region-table check.
void Editor3D::eraseSelection()
{
    if (!selectionReady("erase"))
        return;
    recordEdit("erase the selection", [&] { SelectionEdit::erase(*indexedWorld, selection); });
    showStatus("Erased " + CubeGrid::sizeText(selection.size()) + " cubes");
}

void Editor3D::hollowSelection()
{
    buildOnSelection({"hollow", "built", "hollow box", "Hollow box of ", "hollow box"}, SelectionEdit::hollow);
}

// Looks up the zones crossing the one-cube box at `cube`; -1 when none does, else the id of the
// first zone returned.
int Editor3D::cubeTypeAt(const Int3& cube)
{
    std::vector<CubeZone> zones = indexedWorld->worldIndexator.cubeZonesCrossing(cube, cube + Int3(1, 1, 1));
    return zones.empty() ? -1 : zones.front().id;
}

void Editor3D::replaceInSelection()
{
    if (!selectionReady("replace") || !cubeTypeReady("replace"))
        return;
    // The type to replace is read under the cursor, not from the selection, so the cursor may be
    // outside the box.
    int from = cubeTypeAt(cursor);
    if (from < 0) {
        showStatus("Nothing to replace: put the cursor on a cube of the type to replace");
        return;
    }
    recordEdit("replace in the selection",
               [&] { SelectionEdit::replace(*indexedWorld, selection, from, currentCubeType); });
    // Types are shown counting from 1: internal type 0 reads as "cube type 1".
    showStatus("Replaced cube type " + std::to_string(from + 1) + " by " + std::to_string(currentCubeType + 1) +
               " in " + CubeGrid::sizeText(selection.size()) + " cubes");
}

// Copying changes only the clipboard, so no history step is recorded and the world stays as it
// was.
void Editor3D::copySelection()
{
    if (!selectionReady("copy"))
        return;
    clipboard = SelectionEdit::copy(*indexedWorld, selection);
    showStatus("Copied " + CubeGrid::sizeText(selection.size()) + " cubes: " + std::to_string(clipboard.pieces.size()) +
               " blocks, " + std::to_string(clipboard.objects.size()) + " objects");
}

void Editor3D::pasteClipboard()
{
    if (clipboard.isEmpty()) {
        showStatus("Nothing to paste: the clipboard is empty");
        return;
    }
    // The paste's minimum corner is the cursor and its extent the clipboard's size.
    CubeBox target(cursor, cursor + clipboard.size);
    if (!worldCanHold(target, "pasted"))
        return;
    SelectionEdit::Counts counts;
    recordEdit("paste", [&] { counts = SelectionEdit::paste(*indexedWorld, clipboard, cursor); });
    std::string types = counts.cubeTypesAdded > 0 ? " (" + std::to_string(counts.cubeTypesAdded) + " cube types added)" : "";
    showStatus(counts.done ? "Pasted " + CubeGrid::sizeText(clipboard.size) + " cubes at " + CubeGrid::pointText(cursor) + types
                           : "The paste was not complete: the region table refused a piece");
}

// Turning and mirroring change only the clipboard and are not steps of the edit history.
void Editor3D::turnClipboard(bool right)
{
    if (clipboard.isEmpty()) {
        showStatus("Nothing to turn: the clipboard is empty");
        return;
    }
    clipboard.turnQuarter(right);
    showStatus(std::string("Clipboard turned a quarter ") + (right ? "right" : "left") + ": " +
               CubeGrid::sizeText(clipboard.size) + " cubes");
}

void Editor3D::mirrorClipboard()
{
    if (clipboard.isEmpty()) {
        showStatus("Nothing to mirror: the clipboard is empty");
        return;
    }
    clipboard.mirrorX();
    showStatus("Clipboard mirrored along x");
}

void Editor3D::stackSelection()
{
    if (!selectionReady("stack"))
        return;
    // Ahead is where the up arrow moves the cursor.
    Int3 ahead = cursorStep(KEY_UP);
    // The step is scaled by the box size so the copy lands right beyond the selection: ahead (0,
    // 0, 1) with size (3, 2, 4) gives offset (0, 0, 4).
    Int3 size = selection.size();
    Int3 offset(ahead.x() * size.x(), ahead.y() * size.y(), ahead.z() * size.z());
    CubeBox target = selection.translated(offset);
    if (!worldCanHold(target, "stacked"))
        return;
    // The copy is taken before the paste, and the selection then moves onto it, so pressing stack
    // again extends the row by one more box.
    Clipboard copy = SelectionEdit::copy(*indexedWorld, selection);
    recordEdit("stack a copy", [&] { SelectionEdit::paste(*indexedWorld, copy, target.min); });
    selection = target;
    showStatus("Stacked a copy of " + CubeGrid::sizeText(size) + " cubes at " + CubeGrid::pointText(target.min));
}
