/*
 * Copying deep-copies the owned lists, so copies never share them; a null source gives a null
 * copy, and self-assignment changes nothing.
 */
#include "world/ShadowTriangleLists.h"

const ShadowTriangleLists::Lists ShadowTriangleLists::none;

ShadowTriangleLists::ShadowTriangleLists(const ShadowTriangleLists& other)
    : lists(other.lists ? std::make_unique<Lists>(*other.lists) : nullptr)
{
}

ShadowTriangleLists& ShadowTriangleLists::operator=(const ShadowTriangleLists& other)
{
    if (this != &other)
        lists = other.lists ? std::make_unique<Lists>(*other.lists) : nullptr;
    return *this;
}
