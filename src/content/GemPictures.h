#pragma once
// The wheel's gem prizes as pictures: one gem up to a heap of five, made once from the
// gem icon and kept for the process (plain data, like the icons), each painted when
// first read.
#include <vector>

#include "content/Icons.h"

namespace ss {

// Pictures 1 to `count` gems, 256 pixels a side; element i shows i + 1 gems.
const std::vector<SpritePtr>& GemPictures(const IconSet& icons, int count = 5);

}  // namespace ss
