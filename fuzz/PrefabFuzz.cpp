// Fuzzes the reading of a prefab file as "Load prefab" reads it. A refusal is the clean
// end of a run (reading never raises a fatal report). What was accepted must hold the
// clipboard's promises (pieces inside the size, of a known type, never overlapping) and
// must save and read back to the same clipboard.
#include "FuzzInput.h"
#include "editor/PrefabFile.h"

namespace {

bool sameClipboard(const Clipboard& a, const Clipboard& b)
{
    if (!(a.size == b.size) || a.types.size() != b.types.size() || !(a.pieces == b.pieces) || !(a.objects == b.objects))
        return false;
    for (size_t i = 0; i < a.types.size(); i++)
        if (!sameCubeType(a.types[i], b.types[i]))
            return false;
    return true;
}

void checkPromises(const Clipboard& clipboard)
{
    CubeBox whole(Int3(0, 0, 0), clipboard.size);
    // Pairs are compared only for few pieces: the reader's own check is not quadratic.
    const size_t maxPairsChecked = 200;
    for (size_t i = 0; i < clipboard.pieces.size(); i++) {
        const Clipboard::Piece& piece = clipboard.pieces[i];
        FUZZ_CHECK(!piece.box.isEmpty() && whole.contains(piece.box));
        FUZZ_CHECK(piece.type >= 0 && (size_t)piece.type < clipboard.types.size());
        for (size_t j = 0; j < i && clipboard.pieces.size() <= maxPairsChecked; j++)
            FUZZ_CHECK(!clipboard.pieces[j].box.intersects(piece.box));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile("fuzz.prefab", data, size);
    FuzzInput::rejectingReports([&] {
        Clipboard first;
        std::string failure;
        if (!PrefabFile::read(path, first, failure)) {
            FUZZ_CHECK(failure.find(path) != std::string::npos);
            return;
        }
        checkPromises(first);
        std::string again = FuzzInput::path("again.prefab");
        FUZZ_CHECK(PrefabFile::write(again, first, failure));
        Clipboard second;
        FUZZ_CHECK(PrefabFile::read(again, second, failure));
        FUZZ_CHECK(sameClipboard(first, second));
    });
    return 0;
}
