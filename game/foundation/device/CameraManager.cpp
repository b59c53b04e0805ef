/*
 * Loads camera entries from content and keeps one named virtual camera in use. Start walks the
 * list, activating the entry that matches the stored name and disabling the others. Later switches
 * through SetCurVCamName touch just the camera remembered in curVCam and the new one, so curVCam
 * has to follow each activation, or the previous camera would stay enabled.
 */
#include "game/foundation/device/CameraManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"

namespace Ember {

bool FieldCodec<Vesmark::CameraManager::CameraInfo>::Read(const nlohmann::json& j,
                                                          Vesmark::CameraManager::CameraInfo& out, FieldReader& r) {
  if (!j.is_object()) return r.Expected("an object with \"name\" and \"cam\"", j);
  // Keys may come in any order and neither is required; a missing one leaves that member of out as
  // it was.
  for (const auto& [key, value] : j.items()) {
    if (key == "name") {
      if (!FieldCodec<std::string>::Read(value, out.name, r)) return r.Fail(fmt::format("\"name\": {}", r.Error()));
    } else if (key == "cam") {
      if (!FieldCodec<Ref<VirtualCamera>>::Read(value, out.cam, r))
        return r.Fail(fmt::format("\"cam\": {}", r.Error()));
    } else {
      return r.Fail(fmt::format("unknown key \"{}\" (expected name, cam)", key));
    }
  }
  return true;
}

}  // namespace Ember

namespace Vesmark {

void CameraManager::Fields(Ember::FieldList<CameraManager>& f) {
  f.Add("main", &CameraManager::main)
      .Add("aimCamera", &CameraManager::aimCamera)
      .Add("postProcessVolume", &CameraManager::postProcessVolume)
      .Add("vcams", &CameraManager::vcams)
      .Add("curVCamName", &CameraManager::curVCamName);
}

void CameraManager::Awake() { instance = this; }

void CameraManager::Start() {
  for (CameraInfo& info : vcams) {
    Ember::VirtualCamera* cam = info.cam.Get();
    if (!cam) continue;
    if (info.name == curVCamName) {
      cam->Activate();
      curVCam = cam;
    } else {
      cam->SetEnabled(false);
    }
  }
  if (Ember::Camera* mainCamera = main.Get()) {
    mainCamera->ClearStack();
    if (Ember::Camera* ui = uiCameraSource ? uiCameraSource() : nullptr) mainCamera->AddToStack(*ui);
  }
}

void CameraManager::SetCurVCamName(std::string_view name) {
  curVCamName = std::string(name);
  for (CameraInfo& info : vcams) {
    // An entry whose camera is gone is skipped, so a later entry of the same name can still match.
    // Without a match the old camera stays active.
    if (info.name != curVCamName || !info.cam) continue;
    // The comparison keeps a camera from being switched off when its own name is selected again.
    if (Ember::VirtualCamera* current = curVCam.Get(); current && current != info.cam.Get()) current->SetEnabled(false);
    info.cam->Activate();
    curVCam = info.cam;
    return;
  }
}

}  // namespace Vesmark
