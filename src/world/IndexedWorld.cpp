/*
 * Builds the world from the configuration and the world file, and writes it back. The constructor
 * validates the cube edge first, then gives the region edge to the region index, loads the file,
 * and only then creates the water. Loading reads the whole header before it clears the cube type
 * list. Saving builds the complete file in memory, keeps the old bytes as a backup, and then
 * writes. The editing operations check type indices and object types before they hand the work to
 * the region index.
 */
#include "world/IndexedWorld.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/AtomicFile.h"
#include "core/FatalError.h"
#include "core/GameFiles.h"
#include "core/XMLSimple.h"
#include "world/RegionProgressBar.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

namespace {

// Written by writeWorld; readHeader accepts only version 1.
const int worldFileVersion = 1;
// The smallest cube type record: six empty names and four bytes.
const size_t minCubeTypeRecordSize = 6 * 4 + 4;

// Both settings make the region edge; a missing one reads as 0. The report names the
// setting that is missing or not greater than 0, under the region index's condition.
void checkRegionEdgeSettings(float sizeOneCube, int sizeOneRegionInCubes)
{
    const char* message = nullptr;
    // Written as !(x > 0) rather than x <= 0 so that a NaN cube edge is also reported.
    if (!(sizeOneCube > 0.f))
        message = "IndexedWorld : the configuration's \"size_one_cube\" (a double) is missing or not greater than 0";
    else if (sizeOneRegionInCubes <= 0)
        message = "IndexedWorld : the configuration's \"size_one_region\" (an int) is missing or not greater than 0";
    // The product is forced to 0 whenever a message was chosen, so the assert below fails exactly
    // on a bad setting. For example, 0.5 and 16 give 8, which passes.
    float parSizeOneRegion = message == nullptr ? (float)sizeOneRegionInCubes * sizeOneCube : 0.f;
    ASSERT(parSizeOneRegion > 0.f, message);
}

// The cube edge, after checking both edge settings together.
float readSizeOneCube(XMLSimple& config)
{
    float sizeOneCube = (float)config.getDouble("size_one_cube");
    checkRegionEdgeSettings(sizeOneCube, config.getInt("size_one_region"));
    return sizeOneCube;
}

// Keeps the file's previous content as "<name>.bak" (replaced atomically), unless there is no
// previous file or it already holds the new bytes. False and a reason when it cannot.
bool keepPreviousFile(const std::string& fileName, const std::string& newBytes, std::string& reason)
{
    // A file that cannot be opened counts as having no previous content, so there is nothing to
    // keep.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return true;
    std::string previous((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only badbit marks a read error; reaching the end of the file is the normal way out of the
    // copy.
    if (in.bad()) {
        reason = "it could not be read";
        return false;
    }
    // Saving unchanged content leaves any existing .bak untouched.
    if (previous == newBytes)
        return true;
    // On failure, writeFileAtomically fills reason, which the caller then prefixes.
    if (!writeFileAtomically(fileName + ".bak", previous, &reason))
        return false;
    std::cout << "Previous world file kept as '" << fileName << ".bak'\n";
    return true;
}

// The region edge in world units. For example, 16 cubes of 0.5 give 8.
float readSizeOneRegion(XMLSimple& config, float sizeOneCube)
{
    return (float)config.getInt("size_one_region") * sizeOneCube;
}

}  // namespace

// Members initialize in declaration order: sizeOneCube (and its check) comes before
// worldIndexator, and cubeTypeManager is already built when the index receives it.
IndexedWorld::IndexedWorld(XMLSimple& parConfig, Font* parFont, SoundManager* parSoundManager,
                           const std::string& worldFileName)
    : font(parFont),
      soundManager(parSoundManager),
      config(parConfig),
      sizeOneCube(readSizeOneCube(config)),
      worldIndexator(readSizeOneRegion(config, sizeOneCube), cubeTypeManager, sizeOneCube)
{
    // Set before loading so that reading the regions already shows progress.
    worldIndexator.setProgressListener(RegionProgressBar::show);
    loadWorld(worldFileName);
    // Created after loading, from the validated cube edge.
    water = std::make_unique<Water>(config, sizeOneCube);
}

std::vector<CubeTypeDescription> IndexedWorld::readHeader(WorldFileReader& in)
{
    // The zeroed sixth byte terminates buf. A file shorter than 5 bytes leaves zeros, so it fails
    // the magic check instead of overrunning.
    char buf[6] = {};
    std::string magic = in.readAtMost(5);
    std::memcpy(buf, magic.data(), magic.size());
    ASSERT(std::string(buf) == std::string("WORLD"),
           ("The file '" + in.fileName() + "' is not a world file (it does not begin with WORLD)").c_str());
    int versionFile = -1;
    // With fewer than 4 bytes left, versionFile stays -1, and the truncation is reported as
    // version -1.
    if (in.remaining() >= 4)
        versionFile = in.readInt("version");
    ASSERT(versionFile == 1, ("The world file '" + in.fileName() + "' has version " + std::to_string(versionFile) +
                              "; this engine reads version 1").c_str());

    int32_t nbTypes = in.readCount("cube type count", minCubeTypeRecordSize);
    // All records are read before anything is replaced, so a damaged header stops the load with
    // the cube types unchanged.
    std::vector<CubeTypeDescription> descriptions((size_t)nbTypes);
    for (CubeTypeDescription& description : descriptions)
        description.read(in);
    return descriptions;
}

void IndexedWorld::loadWorld(const std::string& fileName)
{
    std::cout << "==== Loading world from file '" << fileName << "'\n";
    WorldFileReader in = WorldFileReader::openFile(fileName);
    std::vector<CubeTypeDescription> descriptions = readHeader(in);
    // The types are in place before the regions are read.
    cubeTypeManager.clearCubeTypes();
    for (const CubeTypeDescription& description : descriptions)
        cubeTypeManager.appendCubeType(description);
    worldIndexator.reset();
    worldIndexator.read(in);
    std::cout << "==== Loading world done\n";
}

void IndexedWorld::writeWorld(WorldFileWriter& out)
{
    // The same field order that readHeader and the region index's read expect.
    out.writeBytes("WORLD");
    out.writeInt(worldFileVersion);
    out.writeInt(cubeTypeManager.getNbCubeType());
    for (int i = 0; i < cubeTypeManager.getNbCubeType(); i++)
        cubeTypeManager.getCubeType(i)->write(out);
    worldIndexator.write(out);
}

bool IndexedWorld::saveWorld(const std::string& gameFileName, std::string* failure)
{
    // A game that cannot be written in place (installed, or an archive) saves into the
    // player's data folder, which the next start reads first.
    std::string reason;
    // Returns an empty name, with reason set, when no writable place exists.
    std::string fileName = GameFiles::state().writePath(gameFileName, &reason);
    bool saved = !fileName.empty();
    if (saved) {
        std::cout << "==== Saving world to file '" << fileName << "'\n";
        // The whole file is built in memory, so the backup comparison and the write use the same
        // bytes.
        WorldFileWriter out;
        writeWorld(out);
        saved = keepPreviousFile(fileName, out.bytes(), reason);
        if (!saved)
            reason = "its previous content could not be kept as '" + fileName + ".bak': " + reason;
        // Skipped when the backup failed, so the old file is never overwritten without its copy.
        saved = saved && out.saveTo(fileName, &reason);
    }
    if (!saved) {
        // With no writable path, the message names the game file as asked.
        std::string text = "The world could not be saved to '" + (fileName.empty() ? gameFileName : fileName) + "' (" +
                           reason + "); the file keeps its previous content.";
        // Only one of the two outlets is used: the caller's string or the problem box.
        if (failure != nullptr) {
            *failure = text;
        } else {
            reportProblem(text);
        }
        return false;
    }
    std::cout << "==== World saved to file\n";
    return true;
}

void IndexedWorld::clearWorld()
{
    // Only the regions are freed; the cube type list is left as it is.
    worldIndexator.reset();
}

bool IndexedWorld::addCubeZone(const Float3& size, const Float3& position, int cubeTypeIndex)
{
    // The type index is checked here; the region index itself refuses boxes that no single region
    // holds.
    if (cubeTypeIndex < 0 || cubeTypeIndex >= cubeTypeManager.getNbCubeType())
        return false;
    return worldIndexator.addCubeZone(CubeZone(size, position, cubeTypeIndex));
}

int64_t IndexedWorld::addObject(const Float3& position, int objectType)
{
    CustomObject object;
    object.position = position;
    object.type = objectType;
    int64_t id = 0;
    // A negative type short-circuits before the region index is asked, and the assert below makes
    // any refusal fatal.
    bool res = objectType >= 0 && worldIndexator.addObject(object, &id);
    ASSERT(res, "IndexedWorld::addObject : the object cannot be placed (negative type, or a position no region can hold)");
    return id;
}

bool IndexedWorld::removeLastCubeType()
{
    // An empty list gives -1.
    int last = cubeTypeManager.getNbCubeType() - 1;
    if (last < 0) {
        std::cout << "No cube type to remove\n";
        return false;
    }
    // Aggregates refer to types by index. Only the last type can go, so the others keep their
    // indices.
    int nbUsers = worldIndexator.countCubeZonesOfType(last);
    if (nbUsers > 0) {
        std::cout << "The last cube type is not removed: " << nbUsers << " cube aggregates still use it\n";
        return false;
    }
    cubeTypeManager.removeLastCubeType();
    return true;
}
