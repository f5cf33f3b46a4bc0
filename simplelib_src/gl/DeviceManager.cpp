/*
 * Keeps the single DeviceManager in a global pointer. create builds it, and its constructor opens
 * the window through GLManager::initialize. destroy deletes it, which runs ~GLManager, and sets
 * the pointer back to null.
 */
#include "gl/DeviceManager.h"

#include "core/FatalError.h"

DeviceManager* deviceManager = nullptr;

DeviceManager::DeviceManager(const std::string& programPath, const std::string& title, int width,
                             int height, bool fullscreen)
{
    GLManager::initialize(programPath, title, width, height, fullscreen);
}

void DeviceManager::create(const std::string& programPath, const std::string& title, int width, int height,
                           bool fullscreen)
{
    // A second create without a destroy in between fails this assertion.
    ASSERT(deviceManager == NULL, "DeviceManager::create : already created");
    deviceManager = new DeviceManager(programPath, title, width, height, fullscreen);
}

void DeviceManager::destroy()
{
    ASSERT(deviceManager != NULL, "DeviceManager::destroy : nothing to destroy");
    delete deviceManager;
    deviceManager = nullptr;
}
