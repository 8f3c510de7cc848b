// The publisher SDK the program ships, installed once per run before the first scene, so
// it and its ad layer live for the whole run.
#include "app/Shell.h"
#include "platform/services/Publisher.h"
#include "services/EventsFile.h"
#include "services/LocalPublisher.h"

namespace ss {

void InstallLocalPublisher(const LaunchOptions& options) {
  auto publisher = std::make_shared<LocalPublisher>(LocalPublisher::LoadForLaunch(options), EventsFile::Shared());
  // Its layer goes into the shell's engine now: the clock of positions that load after a
  // while starts with the run.
  publisher->layer();
  Publisher::Install(std::move(publisher));
}

}  // namespace ss
