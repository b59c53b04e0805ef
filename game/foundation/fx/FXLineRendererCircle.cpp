/*
 * Recomputes the whole ring on each change: a setter stores its value and calls Rebuild, which
 * writes the width and a fresh point list to the line renderer. The closed and local-space
 * settings are made in OnEnable alone, so Rebuild relies on them staying as they are.
 */
#include "game/foundation/fx/FXLineRendererCircle.h"

#include <cmath>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace Vesmark {

void FXLineRendererCircle::Fields(Ember::FieldList<FXLineRendererCircle>& f) {
  f.Add("vertexCount", &FXLineRendererCircle::vertexCount);
  f.Add("lineWidth", &FXLineRendererCircle::lineWidth);
  f.Add("radius", &FXLineRendererCircle::radius);
}

void FXLineRendererCircle::SetVertexCount(int count) {
  vertexCount = count;
  Rebuild();
}

void FXLineRendererCircle::SetLineWitdh(float width) {
  lineWidth = width;
  Rebuild();
}

void FXLineRendererCircle::SetRadius(float r) {
  radius = r;
  Rebuild();
}

void FXLineRendererCircle::OnEnable() {
  Ember::LineRenderer* line = Line();
  if (!line) return;
  line->loop = true;
  line->useWorldSpace = false;
  Rebuild();
}

Ember::LineRenderer* FXLineRendererCircle::Line() {
  // The lookup repeats while nothing is found, so a line renderer added later is picked up by the
  // next call.
  if (!lineRenderer) lineRenderer = GetGameObject().GetComponent<Ember::LineRenderer>();
  return lineRenderer.Get();
}

void FXLineRendererCircle::Rebuild() {
  Ember::LineRenderer* line = Line();
  if (!line) return;
  line->widthMultiplier = lineWidth;
  // The correction is made on a copy, so vertexCount keeps the value that was written. A negative
  // count cast to size_t below would ask for an enormous reservation.
  int count = vertexCount;
  if (count < 0) {
    Ember::Log::Warningf("\"{}\": FXLineRendererCircle.vertexCount {} is below 0; the ring has no points",
                         GetGameObject().Path(), count);
    count = 0;
  }
  std::vector<Ember::Vec3> points;
  points.reserve(static_cast<std::size_t>(count));
  // The default 40 points lie 9 degrees apart and the last is at 351; the renderer's loop setting
  // draws the closing segment, so the first point is not repeated.
  const float step = count > 0 ? 2 * Ember::kPi / static_cast<float>(count) : 0;
  float angle = 0;
  for (int i = 0; i < count; ++i) {
    points.push_back({std::cos(angle) * radius, 0, std::sin(angle) * radius});
    angle += step;  // accumulated step by step, so the last point carries the rounding of all steps
  }
  line->SetPositions(std::move(points));
}

}  // namespace Vesmark
