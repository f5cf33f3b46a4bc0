/*
 * Keeps one loaded Image per file name, with a count of the sprites using it, and owns every
 * sprite it hands out. getSprite reuses or loads the image and counts the new user. removeSprite
 * takes the sprite out of the list and lowers the count of each of its images, erasing an image
 * when its count reaches zero.
 */
#include "image/SpriteManager.h"

#include <algorithm>

#include "core/FatalError.h"
#include "gl/GLManager.h"

std::map<std::string, LoadedImageInfo> SpriteManager::images;
std::vector<std::unique_ptr<Sprite>> SpriteManager::sprites;

Sprite* SpriteManager::getSprite(const char* name, const std::string& defaultName, int hotSpotAlignment)
{
    return getSprite(name != nullptr ? std::string(name) : defaultName, defaultName, hotSpotAlignment);
}

Sprite* SpriteManager::getSprite(const std::string& name, const std::string& defaultName, int hotSpotAlignment)
{
    (void)defaultName;  // the name is always given here
    // This runs on every call, so the shutdown check is registered once any sprite exists.
    GLManager::atClose(&SpriteManager::checkAllReleased);
    auto found = images.find(name);
    Image* image;
    if (found != images.end()) {
        found->second.nbSpritesUsingThisImage++;
        image = found->second.image.get();
    } else {
        auto loaded = std::make_unique<Image>(name, false);
        image = loaded.get();
        // A new entry starts at one user, the sprite made just below.
        images[name] = LoadedImageInfo{std::move(loaded), 1};
    }
    sprites.push_back(std::make_unique<Sprite>(std::vector<Image*>(1, image), hotSpotAlignment));
    return sprites.back().get();
}

void SpriteManager::removeSprite(Sprite* sprite)
{
    // Taken out of the list first; freed when this function returns, after its images.
    std::unique_ptr<Sprite> owned;
    auto listed = std::find_if(sprites.begin(), sprites.end(),
                               [sprite](const std::unique_ptr<Sprite>& s) { return s.get() == sprite; });
    // A pointer that is not in the list is not deleted here, but its images' counts still drop
    // below.
    if (listed != sprites.end()) {
        owned = std::move(*listed);
        sprites.erase(listed);
    }
    for (Image* image : sprite->images) {
        // The map is keyed by file name, so the image is found by its pointer with a linear
        // search.
        auto entry = std::find_if(
            images.begin(), images.end(),
            [image](const std::pair<const std::string, LoadedImageInfo>& e) { return e.second.image.get() == image; });
        if (entry == images.end())
            continue;
        LoadedImageInfo* lii = &entry->second;
        ASSERT(lii->nbSpritesUsingThisImage > 0, "SpriteManager::removeSprite : the sprite has no image ?");
        // Erasing the entry destroys the image through its unique_ptr.
        if (--lii->nbSpritesUsingThisImage == 0)
            images.erase(entry);
    }
}

void SpriteManager::checkAllReleased()
{
    ASSERT(sprites.size() == 0, "SpriteManager : sprites are still in use at shutdown");
    while (!sprites.empty()) {
        ASSERT(sprites.front() != NULL, "SpriteManager : an empty sprite entry");
        // Each call erases the front entry, so the loop ends.
        removeSprite(sprites.front().get());
    }
}

int SpriteManager::getNbUsers(const std::string& fileName)
{
    auto found = images.find(fileName);
    return found == images.end() ? 0 : found->second.nbSpritesUsingThisImage;
}
