/*
 * Turns numbers into little-endian bytes, so 0x01020304 becomes 04 03 02 01; a float goes through
 * its bit pattern.
 */
#include "TestBytes.h"

#include <cstring>

std::string le32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; i++)
        bytes.push_back((char)(value >> (8 * i) & 0xff));
    return bytes;
}

std::string leFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return le32(bits);
}
