// The test presets as ctest runs them: the repository's CMakePresets.json
// beside a small project with one test of each label, configured and listed
// with the real cmake and ctest. The tsan preset runs only the labels that are
// clean under ThreadSanitizer (unit and net), also when a label is asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

class TestPresets : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(std::getenv("BD_SOURCE_DIR")) + "/CMakePresets.json",
                                   project_.path() / "CMakePresets.json");
        project_.Write("CMakeLists.txt",
                       "cmake_minimum_required(VERSION 3.25)\n"
                       "project(presets NONE)\n"
                       "enable_testing()\n"
                       "foreach(label unit net gui web)\n"
                       "  add_test(NAME ${label}_case COMMAND true)\n"
                       "  set_tests_properties(${label}_case PROPERTIES LABELS ${label})\n"
                       "endforeach()\n");
    }

    // The names ctest lists for a preset (and extra arguments), one a line.
    std::string Listed(const std::string& preset, const std::string& arguments = {}) const {
        const std::string dir = "'" + project_.str() + "'";
        const std::string command = "cd " + dir + " && cmake --preset " + preset +
                                    " >/dev/null 2>&1 && ctest --preset " + preset + " -N " +
                                    arguments + " > listed.txt 2>&1";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << command << ":\n" << project_.Read("listed.txt");
            return {};
        }
        std::string names;
        const std::string text = project_.Read("listed.txt");
        for (const char* label : {"unit", "net", "gui", "web"}) {
            if (text.find(std::string(": ") + label + "_case\n") != std::string::npos) {
                names += std::string(label) + " ";
            }
        }
        return names;
    }

    bdtest::TempDir project_;
};

TEST_F(TestPresets, TsanRunsTheUnitAndNetLabelsTheOthersRunEverything) {
    EXPECT_EQ(Listed("tsan"), "unit net ");
    EXPECT_EQ(Listed("tsan", "-L 'unit|net'"), "unit net ");
    EXPECT_EQ(Listed("tsan", "-L unit"), "unit ");
    EXPECT_EQ(Listed("tsan", "-L web"), "");
    EXPECT_EQ(Listed("tsan", "-L gui"), "");
    EXPECT_EQ(Listed("dev"), "unit net gui web ");
    EXPECT_EQ(Listed("asan"), "unit net gui web ");
}

}  // namespace
