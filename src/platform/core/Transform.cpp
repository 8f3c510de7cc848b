/*
 * Keeps a tree of transforms that store local position, rotation and scale, and works out world
 * values on demand. Setters write local values and mark the subtree dirty, and the next read of
 * localToWorldMatrix rebuilds the cache through the parents. World setters convert into the
 * parent's space and end in the local setters.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace ss {

void Transform::MarkDirty() {
  if (dirty_) return;  // descendants are already dirty too
  dirty_ = true;
  for (auto* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  // Clearing the flag gets past the early return in MarkDirty, so the walk goes through the
  // children even if this node was already dirty.
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent refreshes dirty ancestors first, so a clean node has clean ancestors,
    // which the early return in MarkDirty relies on.
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    normalStale_ = true;
  }
  return localToWorld_;
}

const Matrix4x4& Transform::normalMatrix() const {
  const Matrix4x4& m = localToWorldMatrix();
  if (normalStale_) {
    normal_ = m.inverse().transpose();
    normalStale_ = false;
  }
  return normal_;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  Vector3 pos = position();
  // With point (1,0,0), position (3,0,0) and half a turn about z, the offset (2,0,0) becomes
  // (-2,0,0) and the object lands on (-1,0,0).
  SetPosition(point + q * (pos - point));
  SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 e) { SetLocalRotation(localRotation_ * Quaternion::Euler(e)); }

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  if (d.sqrMagnitude() < kEqualitySqrEpsilon) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // A parent inside our own subtree would make a cycle.
  for (Transform* t = newParent; t; t = t->parent_)
    if (t == this) return;
  // World values are read before detaching, while the old parent chain still defines them.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (keepWorld) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(wp);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * wr).normalized();
      Vector3 ps = newParent->lossyScale();
      // An axis the new parent flattens to zero gets 0 instead of a division by zero; otherwise a
      // world scale of 2 under a parent scale of 4 gives 0.5.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  dirty_ = false;
  MarkDirty();
  owner_->OnParentChanged(wasRoot);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index counts places after the removal: moving A to 2 in A, B, C, D gives B, C, A, D. The
  // clamp lets SetAsLastSibling pass the full child count.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

// An empty path gives this transform itself. Each level takes the first child with a matching name
// and never goes back to try a later sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* found = nullptr;
    for (auto* c : t->children_)
      if (c->owner_->name() == part) {
        found = c;
        break;
      }
    if (!found) return nullptr;
    t = found;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, and null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace ss
