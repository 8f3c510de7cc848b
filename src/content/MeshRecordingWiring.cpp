/*
 * Installs a factory on the manager that returns a fresh shared DataController per call.
 */
#include "content/MeshRecordingWiring.h"

#include <memory>

#include "core/gameManager.h"
#include "persistence/DataController.h"

namespace ss {

void WireMeshRecording(gameManager& manager) {
  manager.makeDataController = [] { return std::make_shared<DataController>(); };
}

}  // namespace ss
