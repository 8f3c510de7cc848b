/*
 * Picks a new sprite on every enable, and changes nothing without an Image or any emojis.
 */
#include "meta/randomEmoji.h"

#include "platform/core/Random.h"
#include "platform/ui/Image.h"

namespace ss {

void randomEmoji::OnEnable() {
  img = gameObject()->GetComponent<Image>();
  Image* image = img.get();
  if (!image || emojis.empty()) return;
  image->sprite = emojis[static_cast<std::size_t>(Random::Range(0, static_cast<int>(emojis.size())))];
}

}  // namespace ss
