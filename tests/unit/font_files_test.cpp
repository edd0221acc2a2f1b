/*
 * Looks up regular and bold font files in an ordered list of folders, using temporary directories
 * in which each test creates just the files it needs. The fixture makes two folders under a root
 * of its own and removes the root with everything in it afterwards.
 */
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/drawing/font_files.h"

namespace deflect {
namespace {

class FontFilesTest : public ::testing::Test {
protected:
    FontFilesTest() {
        for (const auto& folder : {first, second}) std::filesystem::create_directories(folder);
    }
    ~FontFilesTest() override { std::filesystem::remove_all(root); }
    // The content is no real font; these lookups need only a file of the right name.
    void Touch(const std::filesystem::path& file) { std::ofstream(file) << "font"; }

    // Apart for every test, as ctest runs them side by side.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("deflect-fonts-" + std::to_string(std::random_device{}()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Both are built from root, so they must stay declared after it.
    std::filesystem::path first = root / "first", second = root / "second";
};

TEST_F(FontFilesTest, TakesEachWeightFromTheFirstFolderThatHasIt) {
    Touch(second / "DejaVuSans.ttf");
    Touch(second / "DejaVuSans-Bold.ttf");
    Touch(first / "DejaVuSans.ttf");
    // The weights are searched apart: finding regular in the first folder does not tie bold to
    // that folder.
    const FontFiles files = FindFontFiles({first, second});
    EXPECT_EQ(files.regular, first / "DejaVuSans.ttf");
    EXPECT_EQ(files.bold, second / "DejaVuSans-Bold.ttf");
}

TEST_F(FontFilesTest, BoldFallsBackToRegularAndNothingFoundIsSaid) {
    EXPECT_FALSE(FindFontFiles({first, second}).Found());
    Touch(second / "DejaVuSans.ttf");
    const FontFiles files = FindFontFiles({first, second});
    EXPECT_TRUE(files.Found());
    EXPECT_EQ(files.bold, files.regular);
}

TEST(FontFiles, TheDataRootComesBeforeTheSystem) {
    const auto folders = FontFolders("/opt/deflect");
    ASSERT_FALSE(folders.empty());
    // Only the front is checked, as the folders after it belong to the system.
    EXPECT_EQ(folders.front(), std::filesystem::path("/opt/deflect/assets/fonts"));
}

}  // namespace
}  // namespace deflect
