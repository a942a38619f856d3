// The tool's network transport is wired in here: this is the one place that
// chooses the datagram transport of the headless platform. Until it is, the
// tool has no transport and answers nullptr.
#include "platform/headless/headless_platform.h"

std::unique_ptr<TDatagramTransport> THeadlessPlatform::CreateDatagramTransport() {
    return nullptr;
}
