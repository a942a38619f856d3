// The program entry of the Linux program.
#include "platform/linux/linux_platform.h"

int main(int argc, char** argv) {
    TLinuxPlatform Program;
    return Program.Run(argc, argv);
}
