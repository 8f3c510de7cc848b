#pragma once
// The designer data shipped in config/, loaded once per test program. A refusal fails the
// test that asked with the loader's message (file and field); the data are then empty.
#include <gtest/gtest.h>

#include "content/ConfigLoader.h"

namespace ss::test {

inline const DesignerData& Shipped() {
  static const DesignerDataResult r = ConfigLoader::LoadDesignerData();
  EXPECT_TRUE(r.ok()) << r.Message();
  return r.data();
}

}  // namespace ss::test
