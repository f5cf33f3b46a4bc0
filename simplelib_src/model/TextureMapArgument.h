// TextureMapArgument: what follows the keyword of a material's texture map line
// ("map_Kd -s 2 2 1 -clamp on my picture.png"): options, then the file name.
//
// Exporters put options before the file name. Each known option is read with its
// arguments: "-s" gives the texture scale and "-o" its offset (one to three numbers,
// missing ones keep their defaults); the others ("-blendu", "-clamp", "-bm", "-mm",
// "-texres", "-colorspace" ...) are skipped with their arguments. The file name is the
// rest of the line, blanks inside it kept and blanks around it dropped.
// Depends on: core/BasicVector.
#pragma once

#include <string>

#include "core/BasicVector.h"

class TextureMapArgument {
public:
    // Reads text (the line after its keyword). fileName is empty when only options remain.
    explicit TextureMapArgument(const std::string& text);

    Float3 scale = Float3(1.f, 1.f, 1.f);
    Float3 offset = Float3(0.f, 0.f, 0.f);
    std::string fileName;
};
