#pragma once
// The album and gallery popups, the "PhotoItem" resource, the gallery item template and
// the gallery view's screen (AlbumPanels.cpp), built among the meta-game panels.
namespace ss {

struct GameScene;

void BuildAlbumPanels(GameScene& scene);

}  // namespace ss
