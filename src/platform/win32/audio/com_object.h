#pragma once
// TComObject: an object of ours that the system holds through one COM
// interface (a callback): its reference count, which may be taken on any
// thread, and its QueryInterface. It deletes itself at the last release.
#include <windows.h>

#include <unknwn.h>

#include <atomic>

template <class TInterface> class TComObject : public TInterface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Object) override {
        if (!Object) return E_POINTER;
        if (IsEqualIID(Iid, __uuidof(IUnknown)) || IsEqualIID(Iid, __uuidof(TInterface))) {
            *Object = static_cast<TInterface*>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG Left = --FRefs;
        if (Left == 0) delete this;
        return Left;
    }

protected:
    TComObject() = default;
    virtual ~TComObject() = default;
    ULONG References() const { return FRefs; }

private:
    std::atomic<ULONG> FRefs{1};
};
