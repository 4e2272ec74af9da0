// The --platform file: any text is either taken as the stand-ins' script or refused with one line.
#include "FuzzSetup.h"

#include "engine/runtime/PlatformConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::PutPlainFile("platform.json", std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (engine::PlatformConfig::Load(path, error)) {
        for (const char* section : {"ads", "consent", "appOpen", "init", "seed"}) (void)engine::PlatformConfig::Section(section).dump();
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        __builtin_trap();  // a refusal is always one line
    }
    engine::PlatformConfig::Clear();
    return 0;
}
