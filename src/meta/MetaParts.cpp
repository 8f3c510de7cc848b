/*
 * A dynamic cast tells an installed MetaParts from any other port, so calling again keeps the
 * parts already plugged in.
 */
#include "meta/MetaParts.h"

#include "core/gameManager.h"

namespace ss {

MetaParts& MetaParts::Of(gameManager& gm) {
  if (auto* parts = dynamic_cast<MetaParts*>(gm.ports.meta.get())) return *parts;
  auto parts = std::make_shared<MetaParts>();
  gm.ports.meta = parts;
  return *parts;
}

}  // namespace ss
