#pragma once
// The analytics side of the game scene: the reporting components (fbScript,
// UmengAnalytics, customTenjin, which outlive the scene, and regionSetter and gdpr, which
// do not) and the controller's analytics port served by them. The scene builder calls
// this on every load, before the controller wakes; the copies of a later load find the
// first ones alive and step aside.
namespace ss {

class gameManager;

void WireAnalytics(gameManager& manager);

}  // namespace ss
