#include "platform/win32/audio/session_callback.h"

#include <utility>

TSessionCallback::TSessionCallback(std::shared_ptr<TEndpointEvents> Events) : FEvents(std::move(Events)) {}

TSessionCallback::~TSessionCallback() {
    for (IAudioSessionControl* Session : FNew)
        Session->Release();
}

std::vector<TComPtr<IAudioSessionControl>> TSessionCallback::Take() {
    std::vector<IAudioSessionControl*> New;
    {
        std::lock_guard<std::mutex> Guard(FLock);
        New.swap(FNew);
    }
    std::vector<TComPtr<IAudioSessionControl>> Result;
    Result.reserve(New.size());
    for (IAudioSessionControl* Session : New)
        Result.emplace_back(Session);
    return Result;
}

HRESULT STDMETHODCALLTYPE TSessionCallback::OnSessionCreated(IAudioSessionControl* NewSession) {
    if (!NewSession) return E_POINTER;
    // The reference is all that is taken here: asking the session anything
    // may wait for the thread this runs on.
    NewSession->AddRef();
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FNew.push_back(NewSession);
    }
    FEvents->Raise(FEvents->SessionCreated);
    return S_OK;
}
