/*
 * Turns a clipboard into prefab bytes and back, and saves, loads and lists prefab files through
 * the game's file layer. encode writes the magic word, version, size, cube type descriptions,
 * pieces and objects in that order, and decodeFields reads them back in the same order, so each
 * check can use what came before. Content faults throw Refused and reader faults throw the
 * reader's Damage; decode turns both into one failure line and fills the caller's clipboard only
 * on success. write decodes its own bytes before saving them.
 */
#include "editor/PrefabFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/AtomicFile.h"
#include "core/GameFiles.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

const std::string PrefabFile::extension = ".prefab";

namespace {

const std::string magic = "PREFAB";
const size_t typeRecordMinSize = nbCubeFaces * 4 + 4;  // six empty names and four bytes
// Two corners of three 4-byte ints and a 4-byte type, as encode writes a piece.
const size_t pieceRecordSize = 7 * 4;
// A Float3 offset and a type, 4 bytes each.
const size_t objectRecordSize = 4 * 4;
// The longest file name a folder takes, extension included.
const size_t maxFileNameLength = 255;

// A fault of the content (fields well formed, values wrong), thrown while decoding.
struct Refused {
    std::string what;
};

std::string times(const Int3& v)
{
    return std::to_string(v.x()) + " x " + std::to_string(v.y()) + " x " + std::to_string(v.z());
}

// The bits of one row of cubes (fixed y and z) are words of 64 cubes along x.
uint64_t rowMask(int lowBit, int highBit)
{
    int width = highBit - lowBit;
    // A width of 64 takes all bits at once, since shifting a 64-bit 1 by 64 is undefined; lowBit 3
    // and highBit 10 give bits 3 to 9.
    uint64_t bits = width >= 64 ? ~(uint64_t)0 : (((uint64_t)1 << width) - 1);
    return bits << lowBit;
}

// Marks the cubes of the box; false when one of them was already marked.
bool markCubes(const CubeBox& box, const Int3& size, std::vector<uint64_t>& marks)
{
    size_t wordsPerRow = (size_t)(size.x() + 63) / 64;
    for (int y = box.min.y(); y < box.max.y(); y++)
        for (int z = box.min.z(); z < box.max.z(); z++) {
            // Rows are laid out by y, then z, each row (size.x + 63) / 64 words long; the box must
            // lie inside size, which readPieces checks first.
            uint64_t* row = marks.data() + ((size_t)y * size.z() + z) * wordsPerRow;
            // Only the words the box reaches are visited: with x from 60 to 70, word 0 takes bits
            // 60 to 63 and word 1 bits 0 to 5.
            for (int word = box.min.x() / 64; word * 64 < box.max.x(); word++) {
                int low = std::max(box.min.x() - word * 64, 0);
                int high = std::min(box.max.x() - word * 64, 64);
                uint64_t mask = rowMask(low, high);
                if (row[word] & mask)
                    return false;
                row[word] |= mask;
            }
        }
    return true;
}

// Refuses pieces that share a cube, naming the first piece that overlaps an earlier one.
// The cubes are marked in a bit grid, so a hostile file of many pieces costs at most the
// prefab's volume in marks before the first overlap shows.
void checkDisjoint(const std::vector<Clipboard::Piece>& pieces, const Int3& size)
{
    if (pieces.size() < 2)
        return;
    std::vector<uint64_t> marks((size_t)size.y() * size.z() * ((size.x() + 63) / 64), 0);
    for (size_t i = 0; i < pieces.size(); i++) {
        if (markCubes(pieces[i].box, size, marks))
            continue;
        // The bit grid only says that piece i meets some earlier piece; this scan finds which one,
        // to name the pair with 1-based numbers.
        for (size_t j = 0; j < i; j++)
            if (pieces[j].box.intersects(pieces[i].box))
                throw Refused{"pieces " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " overlap"};
    }
}

void readPieces(WorldFileReader& in, Clipboard& clipboard)
{
    int32_t nbPieces = in.readCount("piece count", pieceRecordSize);
    clipboard.pieces.resize((size_t)nbPieces);
    CubeBox whole(Int3(0, 0, 0), clipboard.size);
    for (int32_t i = 0; i < nbPieces; i++) {
        Clipboard::Piece& piece = clipboard.pieces[(size_t)i];
        piece.box.min = in.readInt3("piece");
        piece.box.max = in.readInt3("piece");
        piece.type = in.readInt("piece");
        std::string name = "piece " + std::to_string(i + 1);
        if (piece.box.isEmpty())
            throw Refused{name + " holds no cube"};
        if (!whole.contains(piece.box))
            throw Refused{name + " lies outside the prefab's size"};
        // Types are read before pieces, so the type index is checked against the count already
        // loaded; a piece's type is an index into the prefab's own list.
        if (piece.type < 0 || (size_t)piece.type >= clipboard.types.size())
            throw Refused{name + " uses cube type " + std::to_string(piece.type) + " of " +
                          std::to_string(clipboard.types.size())};
    }
    checkDisjoint(clipboard.pieces, clipboard.size);
}

void readObjects(WorldFileReader& in, Clipboard& clipboard)
{
    int32_t nbObjects = in.readCount("object count", objectRecordSize);
    clipboard.objects.resize((size_t)nbObjects);
    for (int32_t i = 0; i < nbObjects; i++) {
        Clipboard::Object& object = clipboard.objects[(size_t)i];
        object.offset = in.readFiniteFloat3("object offset");
        object.type = in.readInt("object type");
        std::string name = "object " + std::to_string(i + 1);
        // Object types are only required to be non-negative; they are not indices into the cube
        // types.
        if (object.type < 0)
            throw Refused{name + " has a negative type (" + std::to_string(object.type) + ")"};
        // The negated range test also refuses a NaN, which fails both comparisons; an offset may
        // equal the size, on the box's far face.
        for (int axis = 0; axis < 3; axis++)
            if (!(object.offset[axis] >= 0.f && object.offset[axis] <= (float)clipboard.size[axis]))
                throw Refused{name + " lies outside the prefab's size"};
    }
}

// Decodes into `out`; a fault throws Refused (its text names the file) or a reader's Damage.
void decodeFields(WorldFileReader& in, Clipboard& out)
{
    const std::string& file = in.fileName();
    if (in.remaining() == 0)
        throw Refused{file + " is empty"};
    if (in.readAtMost(magic.size()) != magic)
        throw Refused{file + " is not a prefab file"};
    int32_t version = in.readInt("version");
    if (version != PrefabFile::version)
        throw Refused{file + " is a prefab of version " + std::to_string(version) + ", this engine reads version " +
                      std::to_string(PrefabFile::version)};
    out.size = in.readInt3("size");
    if (out.size.x() <= 0 || out.size.y() <= 0 || out.size.z() <= 0)
        throw Refused{file + " has a size that is not positive (" + times(out.size) + " cubes)"};
    int edge = Clipboard::maxEdge;
    if (out.size.x() > edge || out.size.y() > edge || out.size.z() > edge)
        throw Refused{file + " is larger than " + times(Int3(edge, edge, edge)) + " cubes (" + times(out.size) + ")"};
    int32_t nbTypes = in.readCount("cube type count", typeRecordMinSize);
    out.types.resize((size_t)nbTypes);
    for (CubeTypeDescription& type : out.types)
        type.read(in);
    // Piece and object messages are built without the file name; it is prefixed here, once.
    try {
        readPieces(in, out);
        readObjects(in, out);
    } catch (const Refused& refused) {
        throw Refused{file + ": " + refused.what};
    }
    // Bytes past the last object make the file refused, even when every field read well.
    if (in.remaining() != 0)
        throw Refused{file + " has " + std::to_string(in.remaining()) + " bytes after its last object"};
}

}  // namespace

std::string PrefabFile::encode(const Clipboard& clipboard)
{
    WorldFileWriter out;
    out.writeBytes(magic);
    out.writeInt(version);
    out.writeInt3(clipboard.size);
    out.writeInt((int32_t)clipboard.types.size());
    for (const CubeTypeDescription& type : clipboard.types)
        type.write(out);
    out.writeInt((int32_t)clipboard.pieces.size());
    for (const Clipboard::Piece& piece : clipboard.pieces) {
        out.writeInt3(piece.box.min);
        out.writeInt3(piece.box.max);
        out.writeInt(piece.type);
    }
    out.writeInt((int32_t)clipboard.objects.size());
    for (const Clipboard::Object& object : clipboard.objects) {
        out.writeFloat3(object.offset);
        out.writeInt(object.type);
    }
    return out.bytes();
}

bool PrefabFile::decode(const std::string& bytes, const std::string& fileName, Clipboard& out, std::string& failure)
{
    WorldFileReader in(bytes, fileName);
    // Reader faults then arrive as Damage, caught below.
    in.throwOnDamage();
    // Decoding into a local clipboard and moving it only at the end leaves `out` untouched on any
    // failure.
    Clipboard loaded;
    try {
        decodeFields(in, loaded);
    } catch (const Refused& refused) {
        failure = refused.what;
        return false;
    } catch (const WorldFileReader::Damage& damage) {
        // At end of file the byte given is the file's length, where the read ran out.
        if (damage.endOfFile)
            failure = fileName + " is truncated at byte " + std::to_string(bytes.size()) + ", inside the " +
                      damage.what;
        else
            failure = fileName + " is damaged at byte " + std::to_string(damage.offset) + ": " + damage.what;
        return false;
    }
    out = std::move(loaded);
    return true;
}

bool PrefabFile::write(const std::string& path, const Clipboard& clipboard, std::string& failure)
{
    if (clipboard.isEmpty()) {
        failure = "Cannot save " + path + ": the clipboard is empty";
        return false;
    }
    // What is saved must load again.
    std::string bytes = encode(clipboard);
    Clipboard check;
    std::string fault;
    // Decoding the encoded bytes runs every load check, so a clipboard that would be refused on
    // reading, such as one with overlapping pieces, is never written.
    if (!decode(bytes, path, check, fault)) {
        failure = "Cannot save " + path + ": " + fault;
        return false;
    }
    // Into the player's write folder (its folders made there).
    std::string reason;
    // The last argument asks for missing folders to be made; an empty path means there is no place
    // to write, with the reason filled in.
    std::string real = GameFiles::state().writePath(path, &reason, true);
    if (real.empty() || !writeFileAtomically(real, bytes, &reason)) {
        failure = "Cannot save " + path + ": " + reason;
        return false;
    }
    return true;
}

bool PrefabFile::read(const std::string& path, Clipboard& out, std::string& failure)
{
    // Through the file layer: the player's write folder, then the game.
    std::string bytes, reason;
    // A missing file is reported with the system's text for ENOENT.
    if (!GameFiles::state().exists(path)) {
        failure = "Cannot open " + path + ": " + std::strerror(ENOENT);
        return false;
    }
    if (!GameFiles::state().readFile(path, bytes, &reason)) {
        failure = "Cannot read " + path + ": " + reason;
        return false;
    }
    // The size is checked only after readFile has loaded the bytes; maxFileSize >> 20 gives 512
    // for the message.
    if (bytes.size() > maxFileSize) {
        failure = path + " is larger than " + std::to_string(maxFileSize >> 20) + " MiB";
        return false;
    }
    return decode(bytes, path, out, failure);
}

std::vector<std::string> PrefabFile::list(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& fileName : GameFiles::state().listFiles(folder)) {
        // A file named just the extension has an empty stem and is skipped here.
        if (fileName.size() <= extension.size() ||
            fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::string name = fileName.substr(0, fileName.size() - extension.size());
        std::string why;
        // Stems that validName refuses are left out, so the list offers only names a save could
        // use.
        if (validName(name, why))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool PrefabFile::validName(const std::string& name, std::string& why)
{
    // Checks run in order and `why` gets the first fault only; with the 7-byte extension and a
    // limit of 255, names of up to 248 bytes pass.
    if (name.empty())
        why = "the name is empty";
    else if (name[0] == '.')
        why = "a name cannot start with '.'";
    else if (name.find('/') != std::string::npos)
        why = "a name cannot contain '/'";
    else if (std::any_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }))
        why = "a name cannot contain control characters";
    else if (name.size() + extension.size() > maxFileNameLength)
        why = "the name is longer than " + std::to_string(maxFileNameLength - extension.size()) + " bytes";
    else
        return true;
    return false;
}
