// Fuzzes the configuration reader: the bytes are the configuration file, then every key
// the engine reads is looked up.
#include <cstring>

#include <libxml/parser.h>

#include "FuzzInput.h"
#include "core/XMLSimple.h"

namespace {

// libxml2 describes every flaw it finds on standard error; the fuzzer needs none of it.
void quiet(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    xmlSetGenericErrorFunc(nullptr, quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile("world.xml", data, size);
    FuzzInput::rejectingReports([&] {
        XMLSimple config;
        config.load(path);
        config.getDouble("size_one_cube");
        config.getInt("size_one_region");
        config.getString("skybox_directory");
        for (const char* key : {"enable_water", "enable_multi_layered_water", "enable_water_waves", "render_under_water"})
            config.getBool(key);
        config.getDouble("water_deep_amplitude");
        config.getDouble("water_waves_amplitude");
    });
    return 0;
}
