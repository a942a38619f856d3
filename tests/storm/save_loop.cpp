// Saves the settings as the program's exit does, over and over, into the
// file given, each time with another window position; the kill test ends it
// with SIGKILL at random moments. A long program path makes each file
// several kilobytes, so that some kills land inside a write.
#include "platform/headless/headless_platform.h"
#include "ui/main_window/uwavvolume.h"

#include <cstdio>
#include <string>

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: save_loop FILE\n");
        return 2;
    }
    THeadlessPlatform Platform;
    TForm1 Form(Platform);
    Form.FSettingsFile = Argv[1];
    Form.LoadSettings();
    Form.FlatEdit1.SetText("/opt/" + std::string(1995, 'p'));
    for (int Round = 0;; ++Round) {
        Form.FPosition = Round;
        Form.SaveSettings();
    }
}
