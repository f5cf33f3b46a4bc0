#include "core/FileManager.h"

#include "core/GameFiles.h"

// Asks the file layer: the player's write folder, then the game (a folder or an archive).
bool FileManager::fileExists(const std::string& path)
{
    return GameFiles::state().exists(path);
}

std::string FileManager::getFileName(const std::string& path)
{
    size_t position = path.rfind('/');
    if (position == std::string::npos)
        position = path.rfind('\\');
    if (position == std::string::npos)
        return path;
    return path.substr(position + 1);
}

std::string FileManager::getDirectory(const std::string& path)
{
    size_t position = path.find_last_of("/\\");
    if (position == std::string::npos)
        return "";
    return path.substr(0, position + 1);
}
