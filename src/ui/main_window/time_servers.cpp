#include "ui/main_window/uwavvolume.h"

// Public time servers of laboratories, universities and pools, in the order
// the list offers them.
const std::array<const char*, 36> TimeServerHosts = {
    "time.nist.gov",           "time-a-g.nist.gov",        "time-b-g.nist.gov",    "time-c-g.nist.gov",
    "time-d-g.nist.gov",       "time-a-wwv.nist.gov",      "time-b-wwv.nist.gov",  "time-a-b.nist.gov",
    "time-b-b.nist.gov",       "utcnist.colorado.edu",     "utcnist2.colorado.edu", "tick.usno.navy.mil",
    "tock.usno.navy.mil",      "time.nrc.ca",              "time.chu.nrc.ca",      "ntp1.ptb.de",
    "ntp2.ptb.de",             "ntp3.ptb.de",              "ptbtime1.ptb.de",      "ptbtime2.ptb.de",
    "ntp.metas.ch",            "ntp1.npl.co.uk",           "ntp2.npl.co.uk",       "ntp0.fau.de",
    "ntp1.fau.de",             "ntp.nict.jp",              "ntp.ntsc.ac.cn",       "time.ustc.edu.cn",
    "ntp.sjtu.edu.cn",         "ntp.tuna.tsinghua.edu.cn", "pool.ntp.org",         "cn.pool.ntp.org",
    "asia.pool.ntp.org",       "europe.pool.ntp.org",      "north-america.pool.ntp.org", "oceania.pool.ntp.org",
};
