// Scaffold: bodies still to be written.
#include "net/sntp/SNTPWinshoe.h"

uint32_t SwapBytes32(uint32_t) { return 0; }
double TimeZoneBias(TPlatform&) { return 0; }
TNtpTimestamp DateTimeToNtp(TDateTime, double) { return {}; }
TDateTime NtpToDateTime(const TNtpTimestamp&, double) { return 0; }
TWinshoeSNTP::TWinshoeSNTP(TPlatform& Platform) : TWinshoeUDPClient(Platform) {}
TDateTime TWinshoeSNTP::QueryDateTime() { return 0; }
