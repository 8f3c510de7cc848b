#pragma once
// Connects the controller's mesh recording to the data file: the scene builder calls this
// for every controller it makes, so the controller's recorder is a DataController.
namespace ss {

class gameManager;

void WireMeshRecording(gameManager& manager);

}  // namespace ss
