#pragma once
// The engine's audio: mixer groups with exposed volume parameters, the software mixer that sums
// every playing AudioSource, and the output it feeds. An engine module, so it outlives scene
// loads: parameters set from the options screen keep their values for the whole run.
//
// Threading: everything here runs on the main loop. Each frame (Render stage) the mixer renders
// exactly the real time that passed since the previous frame and hands it to the backend; the
// device backend queues it to SDL, whose thread only drains the queue. No lock is needed and
// playback advances the same with or without a device.
//
// Output: silent until UseDevice(true) or OpenDeviceInBackground opens the sound card; the app
// decides that in one place (windowed runs open it, headless runs and tests never do). A device
// that cannot open logs one warning and leaves the silent backend in place: no sound card is
// never an error.
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroups.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class AudioBackend;
class AudioListener;
class AudioSource;

class AudioMixer : public EngineModule {
 public:
  // Relative to the content folder.
  static constexpr const char* kConfigPath = "audio/Mixer.json";
  // Audio is rendered in blocks this long: the granularity of fades and of gain changes.
  static constexpr int kBlockFrames = 256;
  // A gain change (a slider, a new attenuation) glides over this many frames instead of clicking.
  static constexpr int kDeclickFrames = 64;

  // Reads the groups from kConfigPath; a missing or malformed file logs one line and the default
  // groups (AudioMixerGroups::Default) are used.
  explicit AudioMixer(Engine& engine);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // ---- groups and exposed parameters --------------------------------------------------------
  const AudioMixerGroups& Groups() const { return groups_; }
  // Replaces the groups with those `doc` describes (parameters take the document's volumes).
  // A bad document logs one line naming `file`, and the groups stay as they were.
  bool Configure(const nlohmann::json& doc, std::string_view file);
  // Sets an exposed parameter in dB (0 unity, -80 or below silent, at most +20). False (and a
  // warning) for an unknown parameter or a value that is not a number.
  bool SetFloat(std::string_view parameter, float dB);
  // The parameter's value in dB; false when no group exposes it.
  bool GetFloat(std::string_view parameter, float* dB) const;
  std::vector<std::string> ExposedParameters() const { return groups_.Parameters(); }
  // Linear gain of a group including its ancestors; 0 for an unknown group.
  float GroupGain(std::string_view group) const;

  // ---- output -------------------------------------------------------------------------------
  // Opens (true) or closes (false) the sound card. True when the device is in use afterwards.
  // Either waits for a background open still under way.
  bool UseDevice(bool use);
  // Opens the sound card on a helper thread, and plays through it from the first frame after it
  // opened; until then the mixer plays silently, as it does when the card never opens. With no
  // card the attempt alone can take a second, which no frame waits for.
  void OpenDeviceInBackground();
  // A background open is still under way.
  bool OpeningDevice() const { return opening_.valid(); }
  bool UsingDevice() const;
  const char* BackendName() const;

  // ---- mixing -------------------------------------------------------------------------------
  // Renders `frames` interleaved stereo frames at kMixRate into `out` (overwriting it), advancing
  // every playing source: volume x group gains x attenuation, pitch by linear interpolation,
  // loops, delays counted in frames. The sum is clamped to [-1, 1].
  void Mix(float* out, int frames);
  // Mixes the real time since the previous call and submits it to the backend; the frame calls
  // it at the Render stage.
  void Step();
  // Frames rendered since the mixer was made.
  long long MixedFrames() const { return mixedFrames_; }
  // Sources playing, waiting out a delay, or paused.
  int ActiveSourceCount() const;
  // The listener 3D sources are heard from, or none.
  AudioListener* Listener() const;

 private:
  friend class AudioSource;
  friend class AudioListener;

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  void LoadConfig();
  int ResolveGroup(AudioSource& source);
  void MixBlock(float* out, int frames);
  void RenderSource(AudioSource& source, float* out, int frames);
  float Attenuation(const AudioSource& source) const;
  struct OpenedDevice {
    std::unique_ptr<AudioBackend> device;
    std::string error;
  };
  // Takes the opened device into use, or logs why there is none; true when it is in use.
  bool Adopt(OpenedDevice opened);
  // Adopts the background open's device once it is ready; with `wait`, waits for it.
  void FinishOpening(bool wait);

  Engine& engine_;
  AudioMixerGroups groups_;
  int generation_ = 0;        // bumped when the groups are replaced: sources re-resolve their group
  std::vector<float> gains_;  // effective gain per group for the block being mixed
  std::set<std::string, std::less<>> warnedGroups_;

  std::vector<AudioSource*> sources_;  // active ones; nulls during a mix are compacted after it
  std::vector<AudioListener*> listeners_;
  bool warnedListeners_ = false;
  bool mixing_ = false;

  std::unique_ptr<AudioBackend> backend_;
  // Declared after the backend, so a mixer destroyed during an open waits for it first.
  std::future<OpenedDevice> opening_;
  bool warnedDevice_ = false;
  std::vector<float> scratch_;
  long long clockFrames_ = 0;  // frames of real time accounted for by Step
  long long mixedFrames_ = 0;
  int systemId_ = 0;
};

}  // namespace Ember
