#pragma once

#include "WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tarv::test {

// The names in a folder, sorted: a temporary file left behind shows here.
inline std::vector<std::string> SortedNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh, empty folder for each test, named after the process and the test, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : Prefix_(std::move(prefix)) {}

    void SetUp() override {
        Dir = std::filesystem::temp_directory_path() /
              (Prefix_ + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }
    static std::string Read(const std::string& path) { return ReadWholeFile(path); }
    static void Write(const std::string& path, std::string_view bytes) {
        WriteWholeFile(path, bytes);
    }
    std::vector<std::string> Names() const { return SortedNames(Dir); }

    std::filesystem::path Dir;

private:
    std::string Prefix_;
};

} // namespace tarv::test
