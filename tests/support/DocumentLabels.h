#pragma once
// The cut-off check (engine/ui/LabelFit.h) over content documents as they are written: a scene
// or template is built with only its UI components (everything else is taken out before any hook
// runs, so no game code moves or fills anything), a template under a canvas of the reference
// screen, then every label is checked as it shows when shown. Component types come from
// ComponentRegistry::Global(), which the caller fills.
#include <filesystem>
#include <string>
#include <vector>

namespace Ember::Testing {

// One line per cut-off label, each starting with the file; a document that does not load is one
// line saying why.
std::vector<std::string> CutOffLabelsInScene(const std::filesystem::path& contentDir, const std::string& name);
std::vector<std::string> CutOffLabelsInTemplate(const std::filesystem::path& contentDir, const std::string& name);

// The names of the documents in a content folder ("scenes" or "templates").
std::vector<std::string> DocumentNames(const std::filesystem::path& contentDir, const std::string& folder);

}  // namespace Ember::Testing
