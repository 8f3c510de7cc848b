#include "platform/log/Log.h"
int main() {
  ss::Log::Info("softserve");
  return 0;
}
