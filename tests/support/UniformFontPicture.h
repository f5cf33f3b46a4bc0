// UniformFontPicture: a generated font picture in which every printable character has a
// glyph 10 pixels wide (6 inked columns from one column after its start) and 16 high, so
// text positions in the editor's tests are simple sums.
#pragma once

#include <string>

class TempDir;

const int uniformGlyphWidth = 10;
const int uniformGlyphHeight = 16;

// Writes the picture into the folder; returns its path for the Font.
std::string writeUniformFontPicture(const TempDir& dir);
