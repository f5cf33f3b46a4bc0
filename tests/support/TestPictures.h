// TestPictures: small pictures of one colour, made by code for the tests' folders
// (textures, menus, heightmaps, skies).
//
// Depends on: AssetWriter (PNG encoding), WindowPixels.h (Rgb).
#pragma once

#include <string>

#include "WindowPixels.h"

// A square PNG of edge x edge pixels, all of the colour, without alpha.
std::string solidPng(Rgb colour, int edge = 8);
// A square PNG of edge x edge pixels, all of the colour and alpha (RGBA).
std::string solidPngWithAlpha(Rgb colour, int alpha, int edge = 2);
