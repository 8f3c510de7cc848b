#pragma once
// The red envelope's two templates, "HongbaoStarterCanvas" (the window host with the
// new-user envelope and the withdrawal window) and "HongbaoStarterFloatTipCanvas" (one
// floating message), registered as resources. Registering is done once per process.
namespace ss::HongbaoStarter {

void RegisterHongbaoTemplates();

}  // namespace ss::HongbaoStarter
