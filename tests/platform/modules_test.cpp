#include "platform/modules.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brikko {
namespace {

// The program's folder comes only from a full path; anything else gives no folder and a
// reason, so that no module is ever asked for by a bare name.
TEST(ProgramFolder, ComesOnlyFromAFullPath) {
    testing::TempDir dir;
    std::filesystem::create_symlink("/opt/games/brikko", "full");
    std::filesystem::create_symlink("brikko", "bare");
    std::filesystem::create_symlink("bin/brikko", "relative");
    const struct {
        const char* link;
        std::optional<std::string> folder;
        const char* reason;
    } cases[] = {{"full", "/opt/games/", ""},
                 {"bare", std::nullopt, "No full path to the program in bare: brikko"},
                 {"relative", std::nullopt, "No full path to the program in relative"},
                 {"missing", std::nullopt, "Cannot read missing: No such file or directory"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(programFolder(error, c.link), c.folder) << c.link;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.link << ": " << error;
    }
    std::string error;
    const std::optional<std::string> own = programFolder(error);
    ASSERT_TRUE(own) << error;
    EXPECT_EQ(own->front(), '/');
    EXPECT_EQ(own->back(), '/');
}

// Even a library the system's loader would find along its path is not loaded by a bare name.
TEST(ModuleEntry, IsNeverLoadedByABareName) {
    for (const char* name : {"libm.so.6", "", "./libm.so.6"}) {
        std::string error;
        EXPECT_EQ(loadModuleEntry(name, "cos", error), nullptr) << name;
        EXPECT_EQ(error, std::string("Not loaded without a full path: ") + name);
    }
}

} // namespace
} // namespace brikko
