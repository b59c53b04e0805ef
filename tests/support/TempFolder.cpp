/*
 * Ties a scratch directory on disk to an object's lifetime: construction creates it, destruction
 * deletes it. The free functions keep no state and take plain paths, so they work inside that
 * directory or elsewhere.
 */
#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Ember::Testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  // Only a taken name is retried; another error, such as a missing parent folder, throws from
  // create_directory at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("vesmark-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter++) + "-" + std::to_string(random()));
    // create_directory reports false when the name is taken, so two runs never share a folder.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no free temporary folder name");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed delete from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream out;
  // An empty file inserts nothing and sets failbit on out, yet str() still returns "", distinct
  // from "<missing>".
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator promises no order, so sorting makes results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Ember::Testing
