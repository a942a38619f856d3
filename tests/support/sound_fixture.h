#pragma once
// The program started and ended as the shell does it, on the fake platform
// with a sound journal: for the tests of what it changes in the sound system.
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TSoundFixture : public ::testing::Test {
protected:
    const std::string Journal = "/state/tembrel/sound-journal";
    TFakePlatform P;
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<TFormMes> Bar;

    TSoundFixture() {
        P.JournalPath = Journal;
        P.OutputNameNow = "sink-a";
    }

    // Starts the program as the shell does; the log keeps the start.
    void Start() {
        Form = std::make_unique<TForm1>(P);
        Form->FormCreate();
        Bar = std::make_unique<TFormMes>(P, *Form);
        Form->AttachNoticeBar(Bar.get());
    }
    void End() {
        Bar.reset();
        Form.reset();
    }
    std::string Written() const { return P.Files.count(Journal) ? P.Files.at(Journal) : "(none)"; }
    // Where in the log the first line starting with Prefix is (-1: none).
    int At(const std::string& Prefix) const {
        for (std::size_t I = 0; I < P.Log.size(); ++I)
            if (P.Log[I].rfind(Prefix, 0) == 0) return int(I);
        return -1;
    }
    static std::string Write(uint16_t Left, uint16_t Right) {
        return "WriteLevels(" + std::to_string(Left) + "," + std::to_string(Right) + ")";
    }
};
