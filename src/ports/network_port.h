#pragma once
// The network: datagram transports to one peer.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.

class TNetworkPort {
public:
    virtual ~TNetworkPort() = default;
};
