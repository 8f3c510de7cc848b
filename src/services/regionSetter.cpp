/*
 * Writes the data directory to the log when the component starts.
 */
#include "services/regionSetter.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {

void regionSetter::Start() { Log::Info(Files::DataDir()); }

}  // namespace ss
