// The datagram transport of the Windows program.
#include "platform/win32/win32_platform.h"

std::unique_ptr<TDatagramTransport> CreateSystemDatagramTransport() { return nullptr; }
