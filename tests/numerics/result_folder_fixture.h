#pragma once
// The result-file tests' fixture: a folder of the running test's own (named
// after the test and the process), made empty before the test and removed
// after it, and the result file the test writes there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "numerics/library_state.h"
#include "numerics/vb_types.h"

namespace qel::test {

class ResultFolderTest : public ::testing::Test {
 protected:
  // The folder's name begins with the prefix; fileName is the result file's.
  ResultFolderTest(std::string prefix, std::string fileName)
      : prefix_(std::move(prefix)), fileName_(std::move(fileName)) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    name = (dir / fileName_).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string contents() const { return contents(name); }

  // Every name in the folder.
  std::set<std::string> listing() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  // The box of a result file that could not be written.
  Text failure(const std::string& why, bool kept) const {
    return "The result file " + name + " could not be written: " + why + "." +
           (kept ? " Its earlier content is kept." : "");
  }

  std::filesystem::path dir;
  std::string name;
  LibraryState state;

 private:
  std::string prefix_, fileName_;
};

}  // namespace qel::test
