// The Windows program's datagrams go through the Asio transport.
#include "platform/asio/asio_datagram_transport.h"
#include "platform/win32/win32_platform.h"

std::unique_ptr<TDatagramTransport> CreateSystemDatagramTransport() {
    return CreateAsioDatagramTransport();
}
