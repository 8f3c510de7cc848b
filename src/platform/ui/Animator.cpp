/*
 * Stores named booleans and raises onBoolChanged only when what GetBool returns changes.
 */
#include "platform/ui/Animator.h"

namespace ss {

void Animator::SetBool(const std::string& name, bool value) {
  auto [it, added] = bools_.try_emplace(name, value);
  if (!added) {
    if (it->second == value) return;
    it->second = value;
  } else if (!value) {
    return;  // unset parameters read false already
  }
  // The value is stored first, so listeners calling GetBool see it.
  onBoolChanged.Invoke(name, value);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

}  // namespace ss
