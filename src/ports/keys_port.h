#pragma once
// The global keys: holding and freeing a combination, whose presses then
// reach the program (TProgramEvents::KeyCombinationPressed) instead of the
// program that has the focus.
// Owned by the core and spoken in the program's own words; a shell implements
// it, the core tests use a recording fake.
#include "ports/key_names.h"

#include <string>

class TKeysPort {
public:
    virtual ~TKeysPort() = default;

    // Holds Combination system-wide for the program. Number (0 to 15) names
    // the combination for the program's whole life; a shell may name its own
    // registration after it. False when another program holds the
    // combination or the keyboard lacks the key: nothing is held then.
    virtual bool HoldKeyCombination(int Number, const TKeyCombination& Combination) = 0;
    // Lets go of the combination held under Number; harmless when none is.
    virtual void FreeKeyCombination(int Number) = 0;
    // What the combination under Number does, in the words of the hotkey
    // list, for a desktop that shows the user the global keys it grants.
    // Told for every number before any is held.
    virtual void DescribeKeyCombination(int Number, const std::string& Description) {
        (void)Number;
        (void)Description;
    }
};
