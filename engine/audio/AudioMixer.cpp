/*
 * Renders all sound on the main loop, driven by the engine's unscaled clock. Step works out how
 * many frames are due, Mix fills a buffer block by block, MixBlock has RenderSource add each
 * registered source to it, and the backend receives the result. Sources and listeners are held as
 * plain pointers, so they must unregister before they die, and the destructor detaches those still
 * registered. Sources cache their group index, and generation_ tells them when it has gone stale.
 * The sound card may open on a helper thread, but the mixer takes it into use only on the main
 * loop.
 */
#include "engine/audio/AudioMixer.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace Ember {

namespace {
// Step renders at most this many frames per call into the backend.
constexpr int kChunkFrames = 1024;

float UnitOrZero(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads as 0
}  // namespace

AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine),
      groups_(AudioMixerGroups::Default()),
      backend_(std::make_unique<SilentAudioBackend>()),
      scratch_(static_cast<std::size_t>(kChunkFrames) * kMixChannels) {
  LoadConfig();
  // Made during a frame (by the first source that plays), the mixer counts that frame too, so a
  // sound hears the whole frame it was started in, as every later sound does.
  const auto& time = engine.GetTime();
  // If the first sound plays in a frame at 2.0 s with a 0.02 s delta, the clock starts at 95040,
  // and that frame's Step renders 96000 - 95040 = 960 frames.
  clockFrames_ = std::max(0LL, std::llround((time.UnscaledTime() - time.UnscaledDeltaTime()) * kMixRate));
  systemId_ = engine.AddSystem(FrameStage::Render, "Audio mixer", [this] { Step(); });
}

AudioMixer::~AudioMixer() {
  // The registered callback captures this, so it has to go before the mixer does.
  engine_.RemoveSystem(systemId_);
  for (AudioSource* s : sources_)
    if (s) {
      s->mixer_ = nullptr;
      s->state_ = AudioSource::State::Stopped;
    }
  // With the pointer cleared, a listener that outlives the mixer skips RemoveListener in its own
  // destructor.
  for (AudioListener* l : listeners_) l->mixer_ = nullptr;
}

// ---- groups ---------------------------------------------------------------------------------

void AudioMixer::LoadConfig() {
  const std::filesystem::path& dir = engine_.GetResources().ContentDir();
  if (dir.empty()) return;  // code-built engines (tests) use the default groups
  const std::filesystem::path path = dir / kConfigPath;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Infof("{}: no mixer file; using the default mixer groups", path.string());
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text yields a discarded value, tested next, instead of a
  // throw.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) {
    Log::Warningf("{}: invalid JSON; using the default mixer groups", path.string());
    return;
  }
  std::string error;
  auto parsed = AudioMixerGroups::Parse(doc, error);
  if (!parsed) {
    Log::Warningf("{}: {}; using the default mixer groups", path.string(), error);
    return;
  }
  groups_ = std::move(*parsed);
  ++generation_;
}

bool AudioMixer::Configure(const nlohmann::json& doc, std::string_view file) {
  std::string error;
  auto parsed = AudioMixerGroups::Parse(doc, error);
  if (!parsed) {
    Log::Warningf("{}: {}; keeping the current mixer groups", file, error);
    return false;
  }
  groups_ = std::move(*parsed);
  // Indices cached by sources belong to the old group list; the new generation makes ResolveGroup
  // look them up again.
  ++generation_;
  // Names still missing from the new groups may warn once more.
  warnedGroups_.clear();
  return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
  const int g = groups_.FindParameter(parameter);
  if (g < 0) {
    Log::Warningf("audio mixer: no exposed parameter \"{}\" (exposed: {})", parameter,
                  fmt::join(groups_.Parameters(), ", "));
    return false;
  }
  // NaN has to be caught before the clamp, whose comparisons would let it through.
  if (std::isnan(dB)) {
    Log::Warningf("audio mixer: parameter \"{}\" set to NaN; it stays at {} dB", parameter, groups_.At(g).volumeDb);
    return false;
  }
  // -inf (20 log10 of a slider at 0) is silence; anything past the ends is held there.
  groups_.At(g).volumeDb = std::clamp(dB, kSilentDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* dB) const {
  assert(dB && "GetFloat needs somewhere to write");
  const int g = groups_.FindParameter(parameter);
  if (g < 0) return false;
  *dB = groups_.At(g).volumeDb;
  return true;
}

// Computes the gains afresh, since gains_ holds only those of the last mixed block and would miss
// a volume set after it.
float AudioMixer::GroupGain(std::string_view group) const {
  const int g = groups_.Find(group);
  if (g < 0) return 0;
  std::vector<float> gains;
  groups_.EffectiveGains(gains);
  return gains[static_cast<std::size_t>(g)];
}

int AudioMixer::ResolveGroup(AudioSource& s) {
  // Runs for each playing, unmuted source in every block, so the name search is skipped while
  // neither the groups nor the source's outputGroup changed. An empty name means group 0.
  if (s.groupGeneration_ == generation_ && s.groupName_ == s.outputGroup) return s.groupIndex_;
  int index = s.outputGroup.empty() ? 0 : groups_.Find(s.outputGroup);
  if (index < 0) {
    // The insert succeeds only the first time, so a missing name warns once however many sources
    // use it.
    if (warnedGroups_.insert(s.outputGroup).second)
      Log::Warningf("audio source on \"{}\": no mixer group \"{}\"; it plays through \"{}\"", s.GetGameObject().Path(),
                    s.outputGroup, groups_.At(0).name);
    index = 0;
  }
  s.groupName_ = s.outputGroup;
  s.groupIndex_ = index;
  s.groupGeneration_ = generation_;
  return index;
}

// ---- output ---------------------------------------------------------------------------------

bool AudioMixer::UseDevice(bool use) {
  // Settles a pending open first; otherwise a later Step could adopt its device after the caller
  // had asked for silence.
  FinishOpening(true);
  if (!use) {
    if (backend_->IsDevice()) backend_ = std::make_unique<SilentAudioBackend>();
    return false;
  }
  if (backend_->IsDevice()) return true;
  OpenedDevice opened;
  opened.device = OpenSdlAudioBackend(opened.error);
  return Adopt(std::move(opened));
}

void AudioMixer::OpenDeviceInBackground() {
  // Also guards the assignment below: replacing a future from std::async that is still running
  // would block this thread until it finished.
  if (backend_->IsDevice() || opening_.valid()) return;
  // The lambda captures nothing, so the helper thread touches no mixer state; the result crosses
  // over only through the future.
  opening_ = std::async(std::launch::async, [] {
    OpenedDevice opened;
    opened.device = OpenSdlAudioBackend(opened.error);
    ReleaseSdlThreadState();
    return opened;
  });
}

void AudioMixer::FinishOpening(bool wait) {
  if (!opening_.valid()) return;
  // A zero wait only polls, so Step never stalls a frame here.
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() leaves the future invalid, so a device is adopted once and OpeningDevice turns false.
  Adopt(opening_.get());
}

bool AudioMixer::Adopt(OpenedDevice opened) {
  if (!opened.device) {
    if (!warnedDevice_)
      Log::Warningf("audio: no sound device ({}); playing silently",
                    opened.error.empty() ? "no reason given" : opened.error);
    warnedDevice_ = true;
    return false;
  }
  backend_ = std::move(opened.device);
  Log::Infof("audio: playing through the sound device ({})", backend_->Name());
  return true;
}

bool AudioMixer::UsingDevice() const { return backend_->IsDevice(); }

const char* AudioMixer::BackendName() const { return backend_->Name(); }

// ---- sources and listeners ------------------------------------------------------------------

void AudioMixer::Add(AudioSource& source) {
  assert(std::find(sources_.begin(), sources_.end(), &source) == sources_.end() && "source added twice");
  sources_.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  if (mixing_)
    *it = nullptr;  // the walk skips it; compacted when the mix ends
  else
    sources_.erase(it);
}

int AudioMixer::ActiveSourceCount() const {
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s; }));
}

void AudioMixer::AddListener(AudioListener& listener) {
  listeners_.push_back(&listener);
  if (listeners_.size() > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    Log::Warningf("audio: {} audio listeners are enabled; \"{}\" hears, \"{}\" is ignored", listeners_.size(),
                  listeners_.front()->GetGameObject().Path(), listener.GetGameObject().Path());
  }
}

// Keeps the remaining order, so when the front listener goes, the next oldest one starts to hear.
void AudioMixer::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

AudioListener* AudioMixer::Listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

// ---- mixing ---------------------------------------------------------------------------------

void AudioMixer::Step() {
  FinishOpening(false);
  // Rounds the absolute time rather than each delta, so rounding errors do not add up: at 144
  // frames per second the steps come out as 333, 334, 333, exactly 1000 over three frames.
  const long long now = std::llround(engine_.GetTime().UnscaledTime() * kMixRate);
  long long due = now - clockFrames_;
  if (due <= 0) return;
  clockFrames_ = now;
  // A long frame is split to fit scratch_: 3000 due frames go out as 1024, 1024 and 952.
  while (due > 0) {
    const int n = static_cast<int>(std::min<long long>(due, kChunkFrames));
    Mix(scratch_.data(), n);
    backend_->Submit(scratch_.data(), n);
    due -= n;
  }
}

void AudioMixer::Mix(float* out, int frames) {
  assert(!mixing_ && "Mix is not re-entrant");
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kMixChannels, 0.0f);
  mixing_ = true;
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlockFrames, frames - done);
    MixBlock(out + static_cast<std::ptrdiff_t>(done) * kMixChannels, n);
    done += n;
  }
  mixing_ = false;
  // Drops the slots Remove nulled during the walk; mixing_ is already false, so later removals
  // erase directly.
  std::erase(sources_, nullptr);
  // Clamps only the finished sum, so loud sources may pass 1 on the way and be brought back by
  // others: 0.8 + 0.8 - 0.7 gives 0.9.
  for (float *p = out, *end = out + static_cast<std::ptrdiff_t>(frames) * kMixChannels; p != end; ++p)
    *p = std::clamp(*p, -1.0f, 1.0f);
  mixedFrames_ += frames;
}

void AudioMixer::MixBlock(float* out, int frames) {
  // Must come before the walk, as RenderSource indexes gains_ by group.
  groups_.EffectiveGains(gains_);
  // By index over the count at the start: a source that stops is nulled, never erased, mid-walk.
  for (std::size_t i = 0, count = sources_.size(); i < count; ++i)
    if (AudioSource* s = sources_[i]) RenderSource(*s, out, frames);
}

// With distances 2 and 10 and the listener 4 away, Linear gives 1 - 2/8 = 0.75 and the other
// rolloff 2/4 = 0.5. The latter stops falling at maxDistance, here at 0.2, and never reaches
// silence. A spatialBlend of 0.5 moves the result halfway back to 1, so 0.5 becomes 0.75.
float AudioMixer::Attenuation(const AudioSource& s) const {
  const float blend = UnitOrZero(s.spatialBlend);
  const AudioListener* listener = Listener();
  if (blend <= 0 || !listener) return 1;
  const float d = Vec3::Distance(s.GetTransform().Position(), listener->GetTransform().Position());
  // The floor keeps the near distance above zero, and maxD is never below it, as std::clamp
  // requires. If the two are equal, the Linear distance tests catch every ordinary distance before
  // the division by zero.
  const float minD = std::max(s.minDistance, 1e-3f);
  const float maxD = std::max(s.maxDistance, minD);
  float attenuation = 1;
  if (s.rolloff == AudioRolloff::Linear)
    attenuation = d <= minD ? 1.0f : d >= maxD ? 0.0f : 1.0f - (d - minD) / (maxD - minD);
  else
    attenuation = minD / std::clamp(d, minD, maxD);
  return 1 + (attenuation - 1) * blend;
}

void AudioMixer::RenderSource(AudioSource& s, float* out, int frames) {
  if (s.state_ != AudioSource::State::Playing) return;
  assert(s.playing_ && s.playing_->Frames() > 0);

  // A fade moves `volume` across the block; the gain follows it frame by frame and reaches the
  // fade's end value exactly when the fade ends.
  AudioSource::Fade& fade = s.fade_;
  const float volumeBefore = s.volume;
  int fadeFrames = 0;
  bool fadeStops = false;
  if (fade.active) {
    // An exact comparison works because written is a copy of the value the fade last stored in
    // volume.
    if (s.volume != fade.written) {
      fade.active = false;  // the game set the volume itself
    } else {
      const std::int64_t before = fade.done;
      fade.done = std::min(fade.total, fade.done + frames);
      // The last block of a fade may use only part of the block: a 300-frame fade takes 256
      // frames, then 44, and the gain holds its end value for the rest.
      fadeFrames = static_cast<int>(fade.done - before);
      const float t = static_cast<float>(fade.done) / static_cast<float>(fade.total);
      s.volume = fade.from + (fade.to - fade.from) * t;
      fade.written = s.volume;
      if (fade.done >= fade.total) {
        fade.active = false;
        fadeStops = fade.stopAtEnd;
      }
    }
  }

  const float shared = s.mute ? 0.0f : gains_[static_cast<std::size_t>(ResolveGroup(s))] * Attenuation(s);
  const float target = UnitOrZero(s.volume) * shared;
  // A source's first block starts at the gain it had before any fade, without gliding from 0.
  const float start = s.gain_ < 0 ? UnitOrZero(volumeBefore) * shared : s.gain_;

  int k = 0;
  if (s.delayFrames_ > 0) {
    // A 300-frame delay skips one whole 256-frame block, then 44 frames of the next, so the sound
    // starts on the exact frame.
    const auto skip = static_cast<int>(std::min<std::int64_t>(s.delayFrames_, frames));
    s.delayFrames_ -= skip;
    k = skip;
  }
  const int audible = frames - k;
  // Capped at the audible frames so the glide reaches the target within this block. It is 0 when
  // the delay covers the block, hence the check before dividing.
  const int ramp = std::min(audible, fadeFrames > 0 ? fadeFrames : kDeclickFrames);
  const float step = ramp > 0 ? (target - start) / static_cast<float>(ramp) : 0.0f;

  const AudioClip& clip = *s.playing_;
  const float* data = clip.Samples();
  const std::int64_t length = clip.Frames();
  // NaN is replaced first because the clamp would pass it on, and a NaN position cannot be
  // converted to a frame index.
  const double rate = std::isnan(s.pitch) ? 1.0 : std::clamp(s.pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
  const bool loop = s.loop;
  double pos = s.position_;
  bool ended = false;
  for (int j = 0; k < frames; ++k, ++j) {
    // j counts from the first audible frame, not the block's start. Using j + 1 puts the last ramp
    // frame on the target: with 64 steps, frame 63 gets all of them.
    const float g = j < ramp ? start + step * static_cast<float>(j + 1) : target;
    const auto i = static_cast<std::int64_t>(pos);
    const auto frac = static_cast<float>(pos - static_cast<double>(i));
    // Past the last frame a looping clip continues at its first; a one-shot one fades into silence.
    const std::int64_t next = i + 1 < length ? i + 1 : (loop ? 0 : -1);
    const float l0 = data[2 * i];
    const float r0 = data[2 * i + 1];
    const float l1 = next >= 0 ? data[2 * next] : 0.0f;
    const float r1 = next >= 0 ? data[2 * next + 1] : 0.0f;
    out[2 * k] += (l0 + (l1 - l0) * frac) * g;
    out[2 * k + 1] += (r0 + (r1 - r0) * frac) * g;
    pos += rate;
    if (pos >= static_cast<double>(length)) {
      if (!loop) {
        ended = true;
        break;
      }
      // Uses the remainder rather than one subtraction, since a single step can pass the end of a
      // very short loop more than once: at length 2, position 5.5 becomes 1.5.
      pos = std::fmod(pos, static_cast<double>(length));
    }
  }
  // Both are stored before the Stop calls below, so they cannot overwrite anything Stop sets.
  s.position_ = pos;
  s.gain_ = target;

  if (fadeStops) {
    // fade refers to the source's own fade_, so the value is copied out before Stop can change it.
    // Volume then returns to it instead of staying at the fade's end value.
    const float restore = fade.restoreVolume;
    s.Stop();
    s.volume = restore;
  } else if (ended) {
    s.Stop();
  }
}

}  // namespace Ember
