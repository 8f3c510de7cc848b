#pragma once
// The controller's decorations (its DecorationPort), both flows:
//   level end  the match panel's decorate button: a random decoration of the level's
//              shape drops onto the poured cream, the gallery takes its picture, and the
//              level ends paying the triple reward;
//   album      after the creation's video: the creation is rebuilt from the archive, a
//              random decoration of its shape drops onto it, its picture is taken again,
//              it is marked decorated and the scene loads anew.
// A creation of a procedural level keeps no shape in the archive: its designed level is
// drawn again from its number, exactly as the level's start drew it.
#include <memory>

#include "core/GamePorts.h"
#include "platform/core/Routine.h"

namespace ss {

class GameObject;
class LevelFlowPort;

class DecorationFlow final : public DecorationPort {
 public:
  void decorateIceCream(gameManager& gm) override;
  void DecorateCreation(gameManager& gm, int level) override;

  // The designed level (0-based) whose shape level `level` (1-based) pours: itself when
  // designed, else the one the level's start draws from its number (the generator is
  // left as it was). -1 without designed levels.
  static int DesignedLevelOf(int level, int designedCount);
  // The decoration templates of the shape of designed level `levelId` (null when the data
  // do not reach it, logged).
  static const std::vector<Ref<GameObject>>* DecorationsOf(const gameManager& gm, int levelId);
  // A uniform draw among `templates`, placed at the origin unrotated, shown, and kept as
  // the controller's spawnedDecoration; null when there is none to draw.
  static GameObject* PlaceDecoration(gameManager& gm, const std::vector<Ref<GameObject>>& templates,
                                     GameObject** chosen = nullptr);

 private:
  static Routine LevelEndDecoration(gameManager& gm, std::shared_ptr<LevelFlowPort> flow);
  static Routine AlbumDecoration(gameManager& gm, int level);
  // The screens both flows leave: the frame, the target picture and the pour buttons go,
  // the game panel and the celebration show.
  static void ShowDecorationScreen(gameManager& gm);

  bool decorating_ = false;  // one decoration per scene load: each ends in a new scene
};

}  // namespace ss
