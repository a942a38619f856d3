// The tool's datagrams go through the Asio transport.
#include "platform/asio/asio_datagram_transport.h"
#include "platform/headless/headless_platform.h"

std::unique_ptr<TDatagramTransport> THeadlessPlatform::CreateDatagramTransport() {
    return CreateAsioDatagramTransport();
}
