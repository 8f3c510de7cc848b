/*
 * Both callbacks ask the controller's publisher for its channel when they run; nothing about the
 * banner is remembered between opening and closing the panel.
 */
#include "ui/galleryPanel_scr.h"

#include "core/GamePorts.h"
#include "core/gameManager.h"
#include "platform/core/GameObject.h"

namespace ss {

namespace {
constexpr const char* kVivo = "vivo";
constexpr const char* kBanner = "banner";
}  // namespace

PublisherPort* galleryPanel_scr::Publisher() const {
  gameManager* gm = gameManager::Instance.get();
  return gm ? gm->ports.publisher.get() : nullptr;
}

bool galleryPanel_scr::IsVivo() const {
  const PublisherPort* p = Publisher();
  return p && p->ChannelName() == kVivo;
}

void galleryPanel_scr::OnEnable() {
  const bool vivo = IsVivo();
  if (GameObject* text = emailTxt.get()) text->SetActive(vivo);
  // IsVivo is true only when there is a publisher, so the pointer needs no check here.
  if (vivo) Publisher()->CloseAd(kBanner);
}

void galleryPanel_scr::OnDisable() {
  if (IsVivo()) Publisher()->OpenAd(kBanner);
}

}  // namespace ss
