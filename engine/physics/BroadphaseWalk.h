#pragma once
// Walks of Bullet's tree broadphase (btDbvtBroadphase, both of its trees) for our queries.
// Internal to engine/physics (Bullet types), and shared with the physics benchmark, whose raw
// Bullet baseline must walk the same way to be a fair comparison.
//
// Why our own walk: btDbvtBroadphase::rayTest fixes the ray's length before it starts, so a
// closest-hit query that has found a wall 3 m away still visits every box for the remaining
// 77 m (measured: most of a closest ray's time). WalkRay reads the reach again before every node
// and walks nearer boxes first, so a hit prunes everything behind it.
//
// Guarantees:
// - WalkRay visits the proxy of every leaf whose box, grown by the cast shape's box for a sweep,
//   the segment enters before `reach` metres, as `reach` stands when the leaf's turn comes; a
//   visit may lower `reach`.
// - WalkBox visits the proxy of every leaf whose box overlaps the given box, until a visit
//   returns false.
// - Neither allocates once `stack` has grown to the trees' depth (it keeps its storage).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <vector>

namespace Ember {

struct WalkEntry {
  const btDbvtNode* node;
  btScalar entry;  // where the segment enters the node's box, metres from its start
};

// A segment from `from` along a unit direction, optionally swept with a shape whose box around
// its origin is (shapeMin, shapeMax).
struct WalkSegment {
  btVector3 from;
  btVector3 inverseDirection;
  unsigned int signs[3];
  btVector3 shapeMin{0, 0, 0};
  btVector3 shapeMax{0, 0, 0};

  WalkSegment(const btVector3& start, const btVector3& unitDirection) : from(start) {
    for (int i = 0; i < 3; ++i) {
      // As Bullet's own walk: an axis the segment does not move along gets a huge inverse.
      inverseDirection[i] = unitDirection[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unitDirection[i];
      signs[i] = inverseDirection[i] < 0 ? 1 : 0;
    }
  }

  bool Enters(const btDbvtNode& node, btScalar reach, btScalar& entry) const {
    const btVector3 bounds[2] = {node.volume.Mins() - shapeMax, node.volume.Maxs() - shapeMin};
    if (!btRayAabb2(from, inverseDirection, signs, bounds, entry, 0, reach)) return false;
    entry = std::max(entry, btScalar(0));
    return true;
  }
};

template <typename Visit>  // void(const btBroadphaseProxy*)
void WalkRay(const btDbvtBroadphase& broadphase, const WalkSegment& segment, const btScalar& reach,
             std::vector<WalkEntry>& stack, Visit&& visit) {
  for (const btDbvt& tree : broadphase.m_sets) {
    btScalar entry;
    if (!tree.m_root || !segment.Enters(*tree.m_root, reach, entry)) continue;
    stack.clear();
    stack.push_back({tree.m_root, entry});
    while (!stack.empty()) {
      const WalkEntry top = stack.back();
      stack.pop_back();
      if (top.entry > reach) continue;  // a nearer hit was found after it was pushed
      if (top.node->isleaf()) {
        visit(static_cast<const btBroadphaseProxy*>(top.node->data));
        continue;
      }
      WalkEntry a{top.node->childs[0], 0}, b{top.node->childs[1], 0};
      const bool inA = segment.Enters(*a.node, reach, a.entry);
      const bool inB = segment.Enters(*b.node, reach, b.entry);
      if (inA && inB) {
        // The nearer child goes on top, so it is walked first.
        if (a.entry < b.entry) std::swap(a, b);
        stack.push_back(a);
        stack.push_back(b);
      } else if (inA) {
        stack.push_back(a);
      } else if (inB) {
        stack.push_back(b);
      }
    }
  }
}

template <typename Visit>  // bool(const btBroadphaseProxy*): false ends the walk
void WalkBox(const btDbvtBroadphase& broadphase, const btVector3& boxMin, const btVector3& boxMax,
             std::vector<WalkEntry>& stack, Visit&& visit) {
  const btDbvtVolume box = btDbvtVolume::FromMM(boxMin, boxMax);
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back({tree.m_root, 0});
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back().node;
      stack.pop_back();
      if (!Intersect(node->volume, box)) continue;
      if (node->isleaf()) {
        if (!visit(static_cast<const btBroadphaseProxy*>(node->data))) return;
        continue;
      }
      stack.push_back({node->childs[0], 0});
      stack.push_back({node->childs[1], 0});
    }
  }
}

}  // namespace Ember
