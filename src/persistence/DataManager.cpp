/*
 * Start looks btnMoreGame up by name and tolerates a scene without it.
 */
#include "persistence/DataManager.h"

#include "platform/core/GameObject.h"

namespace ss {

void DataManager::Start() {
  if (isOppoVer) return;
  if (GameObject* button = GameObject::Find("btnMoreGame")) button->SetActive(false);
}

}  // namespace ss
