// Scaffold: bodies still to be written.
#include "net/udp_client.h"

TWinshoeUDPClient::TWinshoeUDPClient(TPlatform& Platform) : FPlatform(Platform) {}
TWinshoeUDPClient::~TWinshoeUDPClient() {}
void TWinshoeUDPClient::Connect() {}
void TWinshoeUDPClient::Send(const std::string&) {}
std::string TWinshoeUDPClient::ReceiveString() { return {}; }
void TWinshoeUDPClient::Disconnect() {}
