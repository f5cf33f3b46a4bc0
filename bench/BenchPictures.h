// BenchPictures: the pictures the benchmarks take to show that a change kept what the
// player sees: the window's back buffer read as raw RGB (bottom row first), written to a
// folder and compared with the picture of the same name taken before the change.
//
// Two pictures match when at most maxDifferentPixels pixels differ by more than
// channelTolerance in some channel (of 480 000 in the 800 x 600 window).
//
// Depends on: gl/GLManager (the window's size).
#pragma once

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gl/GLManager.h"

const int channelTolerance = 24;
const int maxDifferentPixels = 400;

inline std::vector<unsigned char> readWindow()
{
    int w = GLManager::state().windowSize.x(), h = GLManager::state().windowSize.y();
    std::vector<unsigned char> pixels((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pictures of different sizes differ in every pixel.
inline int countDifferentPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size())
        return (int)(std::max(a.size(), b.size()) / 3);
    int n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        int worst = 0;
        for (size_t c = i; c < i + 3; c++)
            worst = std::max(worst, std::abs((int)a[c] - (int)b[c]));
        n += worst > channelTolerance;
    }
    return n;
}

// "demo start" in DIR is DIR/demo_start.rgb.
inline std::string pictureFile(const std::string& folder, const std::string& name)
{
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '_');
    return folder + "/" + file + ".rgb";
}

inline void writePicture(const std::string& file, const std::vector<unsigned char>& picture)
{
    std::ofstream out(file, std::ios::binary);
    out.write((const char*)picture.data(), (std::streamsize)picture.size());
}

// Empty when the file cannot be read.
inline std::vector<unsigned char> readPicture(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A relative folder named on the command line, made absolute before the bench leaves the
// directory it was started in.
inline std::string absoluteFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] == '/')
        return folder;
    const char* pwd = std::getenv("PWD");
    return std::string(pwd != nullptr ? pwd : ".") + "/" + folder;
}
