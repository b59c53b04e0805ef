/*
 * Builds a scene from a named document and swaps it in for the active one, either in a single call
 * or spread over frames. On the spread path LoadSceneAsync queues a Job, and Step moves the front
 * one into `current` and takes it through Parse, Build and Finish. LoadScene and CheckScene run
 * the same calls on a local Job and touch neither the queue nor `current`. Until
 * ReplaceActiveScene is called the new scene belongs to its Job, so a ContentError is answered by
 * abandoning that Job.
 */
#include "engine/content/SceneManager.h"

#include <algorithm>
#include <deque>
#include <system_error>

#include "engine/content/Document.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Ember {
namespace {

// A load advances one stage per frame, never by the clock, so a headless run finishes its loads
// in the same frames every time.
constexpr int kObjectsPerStep = 200;
// Building fills the range between these two values. The rest is left to Finish, which ends in
// Complete.
constexpr float kProgressParsed = 0.3f;
constexpr float kProgressBuilt = 0.9f;

}  // namespace

struct SceneManager::Impl {
  struct Job {
    enum class Stage { Parse, Build, Finish };
    Job(std::string n, std::shared_ptr<AsyncOperation> o) : name(std::move(n)), op(std::move(o)) {}
    std::string name;
    // Null for the jobs of LoadScene and CheckScene. Only Step uses it, and its jobs come from the
    // queue, where LoadSceneAsync always supplies one.
    std::shared_ptr<AsyncOperation> op;
    Stage stage = Stage::Parse;
    std::shared_ptr<const SceneDocument> doc;
    std::unique_ptr<Scene> scene;  // built off stage, unborn, until it replaces the active one
    // Declared after `doc` and `scene`, so it is destroyed before the things it was given to work
    // on.
    std::unique_ptr<DocumentBuilder> builder;
  };

  Impl(Engine& e, Resources& r) : engine(e), resources(r) {}

  void Parse(Job& job) {
    std::filesystem::path path = resources.ScenePath(job.name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
      throw ContentError(fmt::format("{}: no scene \"{}\"", path.string(), job.name));
    job.doc = ParseSceneFile(path, job.name, resources.Registry());
    job.scene = std::make_unique<Scene>(job.name);
    // The callback captures this Impl, which therefore has to outlive the builder.
    job.builder = std::make_unique<DocumentBuilder>(
        engine, [this](std::string_view name) { return resources.FetchTemplate(name); });
    job.builder->BeginScene(job.doc, *job.scene);
  }

  // Nothing of a failed load stays: its objects were never born, so they go without hooks.
  static void Abandon(Job& job) {
    // Null when Parse threw before making it, for example on a missing file. The builder goes
    // before the scene it was building into.
    if (job.builder) job.builder->DestroyBuilt();
    job.builder.reset();
    job.scene.reset();
  }

  Engine& engine;
  Resources& resources;
  std::deque<Job> queue;
  std::unique_ptr<Job> current;
};

SceneManager::SceneManager(Engine& engine) : impl_(std::make_unique<Impl>(engine, engine.GetResources())) {
  systemId_ = engine.AddSystem(FrameStage::SceneChange, "SceneManager", [this] { Step(); });
}

// The registered callback captures `this`, so it must be gone before the manager is.
SceneManager::~SceneManager() { impl_->engine.RemoveSystem(systemId_); }

SceneManager& Engine::Scenes() { return GetModule<SceneManager>(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
  auto op = std::make_shared<AsyncOperation>();
  // Nothing is read yet: a missing scene is reported through the operation by a later Step, not
  // here.
  impl_->queue.emplace_back(std::move(name), op);
  return op;
}

// Neither waits for nor cancels queued loads. One that is under way carries on and later replaces
// the scene loaded here.
bool SceneManager::LoadScene(std::string name) {
  Impl::Job job(std::move(name), nullptr);
  try {
    impl_->Parse(job);
    job.builder->Build();
    job.builder->ResolveReferences();
  } catch (const ContentError& e) {
    Impl::Abandon(job);
    Log::Error(e.what());
    return false;
  }
  impl_->engine.ReplaceActiveScene(std::move(job.scene));
  return true;
}

std::string SceneManager::CheckScene(std::string name) {
  Impl::Job job(std::move(name), nullptr);
  std::string error;
  try {
    impl_->Parse(job);
    job.builder->Build();
    job.builder->ResolveReferences();
  } catch (const ContentError& e) {
    error = e.what();
  }
  Impl::Abandon(job);
  return error;
}

bool SceneManager::SceneExists(std::string_view name) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(impl_->resources.ScenePath(name), ec);
}

// Already false while the last queued load swaps its scene in, because Finish empties `current`
// first.
bool SceneManager::IsLoading() const { return impl_->current || !impl_->queue.empty(); }

void SceneManager::Step() {
  if (!impl_->current) {
    if (impl_->queue.empty()) return;
    // Taking a job from the queue does not use up the step; its Parse stage runs in this same
    // call.
    impl_->current = std::make_unique<Impl::Job>(std::move(impl_->queue.front()));
    impl_->queue.pop_front();
  }
  Impl::Job& job = *impl_->current;
  try {
    switch (job.stage) {
      case Impl::Job::Stage::Parse:
        impl_->Parse(job);
        job.op->SetProgress(kProgressParsed);
        job.stage = Impl::Job::Stage::Build;
        return;
      case Impl::Job::Stage::Build: {
        bool done = job.builder->Build(kObjectsPerStep);
        float built =
            done ? 1.0f
                 : static_cast<float>(job.builder->NodesBuilt()) / static_cast<float>(std::max(1, job.doc->nodeCount));
        // With 500 of 1000 nodes built this gives 0.3 + 0.6 * 0.5 = 0.6, and 0.9 once done. The
        // max above avoids dividing by zero for a document with no nodes, and the min holds the
        // value at 0.9 if NodesBuilt passes nodeCount.
        job.op->SetProgress(kProgressParsed + (kProgressBuilt - kProgressParsed) * std::min(built, 1.0f));
        if (done) job.stage = Impl::Job::Stage::Finish;
        return;
      }
      case Impl::Job::Stage::Finish: {
        // Runs while `current` still owns the job, because the catch below takes the job from
        // there if this throws.
        job.builder->ResolveReferences();
        // The job leaves the manager first: the new scene's Awake may already ask for the next load.
        std::unique_ptr<Impl::Job> finished = std::move(impl_->current);
        impl_->engine.ReplaceActiveScene(std::move(finished->scene));
        // Completed after the swap, so whoever sees the operation done finds the new scene active.
        finished->op->Complete();
        return;
      }
    }
  } catch (const ContentError& e) {
    // Emptying `current` lets the next Step go on to the next queued load.
    std::unique_ptr<Impl::Job> failed = std::move(impl_->current);
    Impl::Abandon(*failed);
    failed->op->Fail(e.what());
    Log::Error(e.what());
  }
}

}  // namespace Ember
