#pragma once
// TComPtr: owns one reference to a COM object and releases it.
#include <utility>

template <class T> class TComPtr {
public:
    TComPtr() = default;
    // Takes over a reference the caller already owns.
    explicit TComPtr(T* Owned) : FPtr(Owned) {}
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    TComPtr(TComPtr&& Other) noexcept : FPtr(std::exchange(Other.FPtr, nullptr)) {}
    TComPtr& operator=(TComPtr&& Other) noexcept {
        if (this != &Other) {
            Reset();
            FPtr = std::exchange(Other.FPtr, nullptr);
        }
        return *this;
    }
    ~TComPtr() { Reset(); }

    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    T& operator*() const { return *FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }

    // Releases what is held and gives the address an interface is returned to.
    T** Put() {
        Reset();
        return &FPtr;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    void Reset() {
        if (FPtr) std::exchange(FPtr, nullptr)->Release();
    }

private:
    T* FPtr = nullptr;
};
