/*
 * Holds the cube types by index, each owned through a unique_ptr, and tracks which were looked up
 * so that their face textures can be released. The update cycle is clearCubeTypeUsage, then
 * lookups through getCubeType that set used, then freeUnusedCubeTypeTextures; peekCubeType and
 * collidableTable read without setting the flag.
 */
#include "world/CubeTypeList.h"

#include <iostream>

#include "core/FatalError.h"

CubeType* CubeTypeList::getCubeType(int index)
{
    ASSERT(index >= 0 && index < (int)types.size(), "CubeTypeList::getCubeType : no cube type of that index");
    CubeType* type = types[index].get();
    type->used = true;
    return type;
}

const CubeType& CubeTypeList::peekCubeType(int index) const
{
    ASSERT(index >= 0 && index < (int)types.size(), "CubeTypeList::peekCubeType : no cube type of that index");
    return *types[index];
}

std::vector<char> CubeTypeList::collidableTable() const
{
    std::vector<char> table;
    for (const auto& type : types)
        table.push_back(type->collidable ? 1 : 0);
    return table;
}

int CubeTypeList::addCubeType(const CubeTypeDescription& description)
{
    std::cout << "Add cube type with " << description.textureNames[CUBE_FACE_TOP]
              << ", etc. and collidable = " << (description.collidable ? 1 : 0) << "\n";
    appendCubeType(description);
    // The new type was pushed last, so its index is the size minus one: the first type added to an
    // empty list gets 0.
    return (int)types.size() - 1;
}

void CubeTypeList::appendCubeType(const CubeTypeDescription& description)
{
    types.push_back(std::make_unique<CubeType>(description));
}

void CubeTypeList::removeLastCubeType()
{
    ASSERT(!types.empty(), "CubeTypeList::removeLastCubeType : the list is empty");
    types.pop_back();
}

void CubeTypeList::clearCubeTypes()
{
    // First to last, as the types were made.
    for (auto& type : types)
        type.reset();
    types.clear();
}

void CubeTypeList::clearCubeTypeUsage()
{
    for (auto& type : types)
        type->used = false;
}

void CubeTypeList::freeUnusedCubeTypeTextures()
{
    // A type the editor displays keeps its textures even when no lookup marked it used.
    for (auto& type : types)
        if (!type->used && !type->displayedInEditor)
            type->freeTextures();
}
