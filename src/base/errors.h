#pragma once
// Failures that reach the user carry their exact text; the shell's single
// error handler shows it in a message box and the program carries on.
#include <stdexcept>
#include <string>

class EError : public std::runtime_error {
public:
    explicit EError(const std::string& Text) : std::runtime_error(Text) {}
};

// A text that cannot be converted (a time, an integer, a colour).
class EConvertError : public EError {
public:
    using EError::EError;
};

// The settings file could not be written.
class EIniFileError : public EError {
public:
    using EError::EError;
};
