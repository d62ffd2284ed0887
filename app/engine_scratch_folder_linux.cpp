#include <stdlib.h>

#include <string>

#include "engine_scratch_folder.h"
#include "mirunea/exceptions.h"

EngineScratchFolder::EngineScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirunea-engine-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw mirunea::Exception("ブラウザエンジンの作業フォルダを作成できません");
    path_ = pattern;
    // Read by the libraries when they start, in whichever of the engine's processes that is.
    setenv("MESA_SHADER_CACHE_DIR", (path_ / "mesa").c_str(), 1);
    setenv("GST_REGISTRY", (path_ / "gstreamer-registry.bin").c_str(), 1);
}

EngineScratchFolder::~EngineScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
