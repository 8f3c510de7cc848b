/*
 * Writes the text once at start, so later changes to it do not reach the label; without a Label
 * nothing happens.
 */
#include "meta/localisation.h"

#include "platform/ui/Label.h"

namespace ss {

void localisation::Start() {
  if (auto* label = gameObject()->GetComponent<Label>()) label->SetText(localisedText);
}

}  // namespace ss
