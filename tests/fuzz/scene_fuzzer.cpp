// Scene files as anything a file can hold: reading checks the JSON and expands the game's own
// prefabs, instantiating sets every field and binds every reference, and a scene that cannot be
// used is a SceneError naming the file, never a crash. No game code runs: creation calls wait for
// a frame.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/components.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    deflect::RegisterComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path kSource = DEFLECT_SOURCE_DIR;
    static const fs::path file =
        fs::temp_directory_path() / ("deflect-fuzz-scene-" + std::to_string(getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        const deflect::SceneData scene =
            deflect::ReadSceneFile(file, kSource / "scenes" / "prefabs");
        deflect::Engine engine({kSource, 1, {}, {}}, deflect::testing::FuzzStore());
        deflect::InstantiateScene(engine, scene);
    } catch (const deflect::SceneError& error) {
        FUZZ_CHECK(std::string(error.what()).find(file.string()) != std::string::npos);
    }
    return 0;
}
