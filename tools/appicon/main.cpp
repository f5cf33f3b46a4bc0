// make_app_icon: draws the engine's icon at every size of the icon theme.
//
// Usage: make_app_icon OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/hicolor/NxN/apps/cubewright.png, ready to install under
// share/icons.
#include <iostream>

#include "AppIcon.h"
#include "AssetOutput.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_app_icon OUTPUT_FOLDER" << std::endl;
        return 2;
    }
    assetgen::AssetOutput output(argv[1]);
    assetgen::AppIcon::generate(output);
    std::cout << "make_app_icon: " << output.written().size() << " icons written into " << argv[1] << std::endl;
    return 0;
}
