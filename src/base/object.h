#pragma once
// The root of the program's objects: what an event names as its sender.

class TObject {
public:
    virtual ~TObject() = default;
};
