/*
 * Checks that an engine scratch folder goes when its owner leaves scope, and that the sweep
 * removes an ended program's folder but spares a running one's. The two planted folders differ
 * only in the process id in their names.
 */
#include "web_engine/engine_scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Waiting reaps the child; unreaped, it would stay a zombie whose id still exists.
pid_t idOfAnEndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(EngineScratchFolder, GoesWithItsOwnerAndTakesThoseOfKilledProgramsAlong) {
    const fs::path temporary = fs::temp_directory_path();
    const fs::path ofAKilledProgram =
        temporary / ("mirunea-engine-" + std::to_string(idOfAnEndedProcess()) + "-test");
    const fs::path ofARunningProgram = temporary / ("mirunea-engine-" + std::to_string(getppid()) + "-test");
    for (const fs::path& folder : {ofAKilledProgram, ofARunningProgram}) {
        fs::create_directories(folder / "mesa");
        std::ofstream(folder / "mesa" / "index") << "cache";
    }

    fs::path own;
    {
        const EngineScratchFolder scratch;
        EngineScratchFolder::RemoveThoseOfEndedPrograms();
        own = scratch.path();
        EXPECT_TRUE(fs::is_directory(own));
        // Searching backwards from position 0 can match only at the start, so 0 means the path
        // begins with the scratch folder's.
        EXPECT_EQ(std::string(std::getenv("MESA_SHADER_CACHE_DIR")).rfind(own.string(), 0), 0u);
        EXPECT_EQ(std::string(std::getenv("GST_REGISTRY")).rfind(own.string(), 0), 0u);
        EXPECT_FALSE(fs::exists(ofAKilledProgram));
        EXPECT_TRUE(fs::exists(ofARunningProgram / "mesa" / "index"));
        // Leaves the folder non-empty, so its removal at the end of the scope must take contents
        // along.
        std::ofstream(own / "written-by-a-page") << "x";
    }
    EXPECT_FALSE(fs::exists(own));
    fs::remove_all(ofARunningProgram);
}

}  // namespace
