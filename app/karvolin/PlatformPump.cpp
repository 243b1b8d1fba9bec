/*
 * Polls WebRequests as each frame begins and shuts it down on destruction.
 */
#include "app/karvolin/PlatformPump.h"

#include "platform/web/WebRequests.h"

namespace kv {

PlatformPump::~PlatformPump() { WebRequests::Shutdown(); }

void PlatformPump::BeginFrame() { WebRequests::Poll(); }

}  // namespace kv
