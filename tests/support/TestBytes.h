// TestBytes: the little-endian bytes the engine's files keep numbers in, for tests that
// build a file by hand (world files, save games, prefabs, WAV headers).
//
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>

// The value's four bytes, lowest first.
std::string le32(uint32_t value);
// The float's four bytes (its IEEE 754 bits), lowest first.
std::string leFloat(float value);
