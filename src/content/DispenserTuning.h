#pragma once

namespace ss {

// The dispenser's designer values (assets/config/dispenser.json); the scene builder
// copies them onto the CreamDispenser.
struct DispenserTuning {
  float height = 3.0f;
  float thickness = 0.25f;
  float rotationSpeed = 120.0f;
  float pourGravity = 1.0f;
  float pourInitialSpeed = 100.0f;
  float armRadius = 0.86f;
  bool allowRotation = false;
};

}  // namespace ss
