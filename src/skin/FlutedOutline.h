#pragma once
#include "platform/render/Mesh.h"

namespace ss {

// The cross-section of cream pressed through a star nozzle: `flutes` rounded ridges
// around a unit circle, valleys `fluteDepth` deep, drawn counter-clockwise in the XY
// plane about the origin, starting on a ridge at (1, 0, 0). Give it to a skin as its
// OutlineMesh in outline mode. Carries a triangle fan so it can also be shown flat; the
// skin uses only the positions. `pointsPerFlute` of at least 2 keeps ridges and valleys.
MeshPtr MakeFlutedOutline(int flutes = 8, float fluteDepth = 0.22f, int pointsPerFlute = 4);

}  // namespace ss
