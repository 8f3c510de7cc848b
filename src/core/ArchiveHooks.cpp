// The dispenser's side of the creation archive: the archive itself lives a layer above
// (it needs the save store's files and the pictures), reached through the controller's
// port, which works on this dispenser's strands.
#include "core/CreamDispenser.h"
#include "core/gameManager.h"

namespace ss {

void CreamDispenser::SaveAllSkinData() {
  if (gameManager* gm = Controller()) gm->ports.archive->SaveAllSkinData();
}

void CreamDispenser::LoadAllSkinData(int level) {
  if (gameManager* gm = Controller()) gm->ports.archive->LoadAllSkinData(level);
}

}  // namespace ss
