#pragma once
// A content folder of the test's own, written by the test and removed after it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TempFolder.h"

namespace Ember::Testing {

class TempContent : public TempFolder {
 public:
  TempContent() {
    std::filesystem::create_directories(Path() / "scenes");
    std::filesystem::create_directories(Path() / "templates");
  }

  // Everything of another content folder (the shipped one), for a test to break a copy of it.
  void CopyFrom(const std::filesystem::path& content) const {
    std::filesystem::copy(content, Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void Remove(const std::string& relative) const { std::filesystem::remove_all(Path() / relative); }

  // `relative` to the content root ("templates/Spark.json"); its folders are made as needed.
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((Path() / relative).parent_path());
    WriteBytes(Path() / relative, text);
  }
  void WriteScene(const std::string& name, const nlohmann::json& doc) const {
    Write("scenes/" + name + ".json", doc.dump(1));
  }
  void WriteTemplate(const std::string& name, const std::string& text) const {
    Write("templates/" + name + ".json", text);
  }
};

}  // namespace Ember::Testing
