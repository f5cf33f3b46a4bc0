// Small string conversions shared by the whole engine.
#pragma once

#include <string>

// The "%d" text of the value.
std::string intToString(int value);

// A wide copy (multibyte conversion in the current locale); an invalid multibyte sequence
// keeps each byte as its own unit.
std::wstring toWide(const std::string& text);

// A narrow string whose bytes are the low eight bits of each wide unit.
std::string toNarrow(const std::wstring& text);

// The size in bytes of the value's "%d" text with its terminator: digits, sign, terminator.
int intToStringBufferSize(int value);
