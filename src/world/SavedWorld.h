// SavedWorld: the world part of a save game, and the checked reading of a world's bytes
// that a running game may put in place of its world.
//
// A save game keeps the world as the game has changed it: the whole content (cube types,
// every aggregate with its shadows, every script object with its two script numbers), in
// one section appended after the player record and the global variables:
//
//   magic        8 bytes  "CWSAVEWD"
//   version      uint32   1
//   world name   uint32 length, then the bytes: the world file's last path component
//   raw size     uint32   bytes of the content once unpacked
//   packed size  uint32   bytes that follow
//   packed       zlib stream of the content: the world file's bytes (world/IndexedWorld),
//                then the object count (int32) and each object's two script numbers
//                (2 x float32), in the order the world file lists the objects
//   checksum     uint32   CRC-32 of every byte of the section before it
//
// All integers are little-endian. A section belongs to a game when its world name is the
// game's world file name and its cube type records are the game's: a save of another
// world or another game (or of a world whose cube types were changed in the editor since)
// is foreign. Reading trusts nothing and never ends the program: everything is read and
// checked (the world bytes into a scratch region index) before the caller applies any of
// it, so a refused section leaves the game as it was.
//
// Depends on: world/IndexedWorld, world/WorldIndexator, world/WorldFileReader,
// world/WorldFileWriter, world/WorldContent (cube type records), zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IndexedWorld;

class SavedWorld {
public:
    static const char magic[9];
    static const uint32_t version = 1;

    // What reading a section gave.
    enum Verdict {
        SAVED_WORLD_OK = 0,
        SAVED_WORLD_DAMAGED = 1,  // not a section this engine wrote, or changed since
        SAVED_WORLD_FOREIGN = 2,  // sound, but the save of another world
    };

    // What a section must match to belong to a game, and the edges its world is read with.
    struct Owner {
        std::string worldName;
        std::vector<std::string> typeRecords;  // as world/WorldContent keeps them
        float regionEdge;
        float cubeEdge;
    };
    static Owner ownerOf(IndexedWorld& world, const std::string& worldName);

    // The section for the world as it stands, named after the world file.
    static std::string write(IndexedWorld& world, const std::string& worldName);
    // Reads the whole section (nothing may follow it) and checks that it belongs to the
    // owner. Anything but SAVED_WORLD_OK comes with the reason in *why. Nothing in the
    // world changes.
    Verdict read(const std::string& section, const Owner& owner, std::string* why);
    Verdict read(const std::string& section, IndexedWorld& world, const std::string& worldName, std::string* why)
    {
        return read(section, ownerOf(world, worldName), why);
    }
    // Puts the section's content in place of the world's (read must have said OK): cube
    // types, regions (whose batches are then built at the next draw) and the objects'
    // script numbers. Must not run while the objects of a region run.
    void apply(IndexedWorld& world) const;

    // Puts the world file's bytes, checked by checkWorldBytes, in place of the world's
    // content. Cube types equal to the world's stay (with their textures); the regions are
    // read anew and built at the next draw. Must not run while the objects of a region run.
    static void replaceWorld(IndexedWorld& world, const std::string& worldFileBytes, const std::string& name);

    // Whether the bytes are a whole world file this engine reads, given the world's region
    // and cube edges; false and the reason otherwise. nbObjects (when given) gets the
    // number of objects and *end the offset where the world file ends (when given).
    static bool checkWorldBytes(const std::string& bytes, const std::string& name, float regionEdge, float cubeEdge,
                                std::string* why, size_t* end = nullptr, size_t* nbObjects = nullptr);
    static bool checkWorldBytes(const std::string& bytes, const std::string& name, IndexedWorld& world,
                                std::string* why)
    {
        Owner owner = ownerOf(world, name);
        return checkWorldBytes(bytes, name, owner.regionEdge, owner.cubeEdge, why);
    }

private:
    std::string worldBytes;
    std::vector<std::pair<float, float>> objectNumbers;
};
