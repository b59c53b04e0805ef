// Frames with the mixer busy: looping sources of every kind (pitched, 3D, in different groups)
// mixed at 48 kHz stereo, and a volley of one-shots restarted every frame as pooled shot sources
// are. The calls counter is the number of audio frames mixed, 800 per game frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/Measure.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember::Bench {
namespace {

std::shared_ptr<const AudioClip> Tone(float hz, float seconds) {
  std::vector<float> mono(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] = 0.1f * std::sin(2 * kPi * hz * static_cast<float>(i) / 22050.0f);
  return AudioClip::FromSamples("tone", mono, 1, 22050);
}

std::vector<AudioSource*> MakeSources(Engine& engine, int count, bool loop) {
  static const char* const kGroups[] = {"SFX", "Music", "Env", "UI", ""};
  engine.CreateObject("Camera")->AddComponent<AudioListener>();
  auto clip = Tone(440, 1.5f);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < count; ++i) {
    GameObject* o = engine.CreateObject("Source");
    o->GetTransform().SetPosition(Vec3(static_cast<float>(i), 0, 10));
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->loop = loop;
    s->pitch = 0.75f + 0.05f * static_cast<float>(i % 10);
    s->spatialBlend = i % 2 ? 1.0f : 0.0f;
    s->outputGroup = kGroups[i % 5];
    sources.push_back(s);
  }
  return sources;
}

void BM_FrameMixingLoopingSources(benchmark::State& state) {
  Engine engine;
  AudioMixer& mixer = engine.GetModule<AudioMixer>();
  for (AudioSource* s : MakeSources(engine, static_cast<int>(state.range(0)), true)) s->Play();
  auto frame = [&] { engine.Tick(kFrame); };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  MeasureFrames(state, frame, [&] { return static_cast<std::uint64_t>(mixer.MixedFrames()); });
}
BENCHMARK(BM_FrameMixingLoopingSources)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_FrameRestartingOneShots(benchmark::State& state) {
  Engine engine;
  AudioMixer& mixer = engine.GetModule<AudioMixer>();
  std::vector<AudioSource*> sources = MakeSources(engine, static_cast<int>(state.range(0)), false);
  auto frame = [&] {
    for (AudioSource* s : sources) s->Play();  // playing again restarts from the start
    engine.Tick(kFrame);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  MeasureFrames(state, frame, [&] { return static_cast<std::uint64_t>(mixer.MixedFrames()); });
}
BENCHMARK(BM_FrameRestartingOneShots)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Ember::Bench
