/*
 * Gives each reporting component an object of its own, then puts a new reporter behind the
 * controller's analytics port, the components being added first.
 */
#include "content/AnalyticsWiring.h"

#include <memory>

#include "core/gameManager.h"
#include "platform/core/GameObject.h"
#include "services/AnalyticsReporting.h"
#include "services/UmengAnalytics.h"
#include "services/customTenjin.h"
#include "services/fbScript.h"
#include "services/gdpr.h"
#include "services/regionSetter.h"

namespace ss {

void WireAnalytics(gameManager& manager) {
  GameObject::Create("fbScript")->AddComponent<fbScript>();
  GameObject::Create("UmengAnalytics")->AddComponent<UmengAnalytics>();
  GameObject::Create("customTenjin")->AddComponent<customTenjin>();
  GameObject::Create("regionSetter")->AddComponent<regionSetter>();
  // The scene has no consent screen: only the controller link is set.
  GameObject::Create("gdpr")->AddComponent<gdpr>()->gameManagerScript = &manager;
  // Replaced on each call, so a controller built by a later load gets a port object too.
  manager.ports.analytics = std::make_shared<AnalyticsReporting>();
}

}  // namespace ss
