#pragma once
// The registry of a scene's cameras: its main camera and its named virtual cameras, one of which
// is active at a time. Before its first frame it activates the entry named curVCamName and
// deactivates every other; writing CurVCamName switches to another entry (a name no entry has
// only stores the text). Then it empties the main camera's stack and stacks the UI root's camera
// on it, so that the interface is drawn over the scene. The UI root lives in a module above this
// one, so it hands its camera over through SetUICameraSource.
//
// Content fields: main, aimCamera ({"ref": ...} to objects with a Camera), postProcessVolume
// ({"ref": ...} to the scene's volume), vcams (a list of
// {"name": ..., "cam": {"ref": ...}} naming objects with a VirtualCamera), curVCamName.
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/device/PostProcessVolume.h"

namespace Ember {
template <typename T>
class FieldList;
}

namespace Vesmark {

class CameraManager : public Ember::Component {
  EMBER_COMPONENT(CameraManager)

 public:
  struct CameraInfo {
    std::string name;
    Ember::Ref<Ember::VirtualCamera> cam;
  };

  static void Fields(Ember::FieldList<CameraManager>& f);

  // The latest created registry; none once it is destroyed.
  static CameraManager* Instance() { return instance.Get(); }

  Ember::Ref<Ember::Camera> main;
  Ember::Ref<Ember::Camera> aimCamera;
  Ember::Ref<PostProcessVolume> postProcessVolume;  // the scene's; the quality setting gives it its profile
  std::vector<CameraInfo> vcams;
  std::string curVCamName;
  Ember::Ref<Ember::VirtualCamera> curVCam;

  // Where the UI root's camera is found; none (or a source giving none) leaves the main camera's
  // stack empty.
  using UICameraSource = Ember::Camera* (*)();
  static void SetUICameraSource(UICameraSource source) { uiCameraSource = source; }

  const std::string& CurVCamName() const { return curVCamName; }
  void SetCurVCamName(std::string_view name);

  void Awake() override;
  void Start() override;

 private:
  static inline Ember::Ref<CameraManager> instance;
  static inline UICameraSource uiCameraSource = nullptr;
};

}  // namespace Vesmark

namespace Ember {
// {"name": "...", "cam": {"ref": "Path"}}
template <>
struct FieldCodec<Vesmark::CameraManager::CameraInfo> {
  static bool Read(const nlohmann::json& j, Vesmark::CameraManager::CameraInfo& out, FieldReader& r);
};
}  // namespace Ember
