#pragma once
// A long-running engine operation (a scene load) that routines can wait for and pages can poll.
#include <string>

namespace Ember {

class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  void SetProgress(float p) { progress_ = p < progress_ ? progress_ : (p > 1 ? 1 : p); }
  void Complete() {
    progress_ = 1;
    done_ = true;
  }
  // Done without a result; progress stays where it stopped.
  void Fail(std::string error) {
    error_ = std::move(error);
    if (error_.empty()) error_ = "failed";
    done_ = true;
  }

 private:
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
};

}  // namespace Ember
