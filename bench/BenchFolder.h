// BenchFolder: the temporary working folders of the benchmarks, under /tmp.
// makeTempBenchFolder makes an empty one (frame_bench copies the demo folder into it);
// makeBenchFolder fills one with the configuration given, one small grey picture for each
// cube texture named (plain and in shadow), the under-water tint and the water, and an empty
// world file "empty.dat" (no cube type, the initial table).
//
// Depends on: tools/assetlib/AssetWriter.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AssetWriter.h"

inline std::string benchGreyPng(unsigned char grey)
{
    std::vector<unsigned char> pixels(2 * 2 * 4, grey);
    return AssetWriter::encodePng(2, 2, 4, pixels);
}

// Makes an empty folder of a new name under /tmp (name prefix given) and returns its path.
// When it cannot, says why and ends the bench.
inline std::string makeTempBenchFolder(const std::string& prefix)
{
    std::string folderTemplate = "/tmp/" + prefix + "_XXXXXX";
    std::vector<char> name(folderTemplate.begin(), folderTemplate.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "%s: cannot make a folder '%s': %s\n", prefix.c_str(), folderTemplate.c_str(),
                     std::strerror(errno));
        std::exit(1);
    }
    return name.data();
}

// Makes the folder with its files under /tmp (name prefix given) and returns its path.
inline std::string makeBenchFolder(const std::string& prefix, const std::string& configuration,
                                   const std::vector<std::string>& textures)
{
    std::string folder = makeTempBenchFolder(prefix);
    mkdir((folder + "/cube_textures").c_str(), 0755);
    mkdir((folder + "/cube_shadowed_textures").c_str(), 0755);
    AssetWriter::writeFile(folder + "/world.xml", configuration);
    for (const std::string& texture : textures)
        for (const char* sub : {"/cube_textures/", "/cube_shadowed_textures/"})
            AssetWriter::writeFile(folder + sub + texture, benchGreyPng(128));
    for (const char* name : {"/black_semi_transparent.png", "/water.png", "/water_sub.png"})
        AssetWriter::writeFile(folder + name, benchGreyPng(128));
    AssetWriter::writeFile(folder + "/empty.dat", AssetWriter::emptyWorldFile());
    return folder;
}
