// CustomObject: the record of one script object placed in the world.
//
// A point with an object type number and two numbers that belong to the script. Regions
// hold these records by value (world/WorldRegion); the world file keeps only the position
// and the type, so both local variables are 0 after loading. The script host runs and
// draws them through the region index's ObjectRunner (script/ScriptObjectRunner).
//
// Each object has a number of its own (`id`), which scripts use to name it: the region
// index gives a new one, never given before in this run, to every object it adds or reads
// from a world file. It stays with the object while it moves between regions and while
// others come and go; the world file does not keep it.
//
// Depends on: core/BasicVector.
#pragma once

#include <cstdint>

#include "core/BasicVector.h"

// States of an object type in the usage table.
enum CustomObjectTypeState {
    CUSTOM_OBJECT_NOT_LOADED = 0,
    CUSTOM_OBJECT_LOADED = 1,       // loaded, not run during the current frame
    CUSTOM_OBJECT_RUN = 2,          // loaded and run during the current frame
};

struct CustomObject {
    Float3 position = Float3(0.f, 0.f, 0.f);
    int32_t type = 0;
    float localVariable1 = 0.f;
    float localVariable2 = 0.f;
    // The object's number (1 and up); 0 until the region index takes the object in.
    int64_t id = 0;

    // Type numbers the usage table accepts (0 to maxType): one entry each.
    static const int32_t maxType = 1 << 20;
    // Edge of the wireframe box that marks each object in editor mode.
    static constexpr float editorMarkerSize = 5.f;
};
