#pragma once
// TSessionCallback: hears of new audio sessions on one endpoint. The system
// calls it on its session manager's thread, where nothing may block and the
// session manager may not be called: it only keeps a reference to the new
// session and wakes the endpoint's thread, which takes the sessions from it
// (TSessionRouter). One is made for each session manager listened to, so
// that a late call for a manager let go reaches nobody.
#include "platform/win32/audio/com_object.h"
#include "platform/win32/audio/com_ptr.h"
#include "platform/win32/audio/endpoint_events.h"

#include <windows.h>

#include <audiopolicy.h>

#include <memory>
#include <mutex>
#include <vector>

class TSessionCallback final : public TComObject<IAudioSessionNotification> {
public:
    explicit TSessionCallback(std::shared_ptr<TEndpointEvents> Events);

    // For the endpoint's thread: the sessions told since the last call,
    // oldest first.
    std::vector<TComPtr<IAudioSessionControl>> Take();

    HRESULT STDMETHODCALLTYPE OnSessionCreated(IAudioSessionControl* NewSession) override;

private:
    ~TSessionCallback() override;
    std::shared_ptr<TEndpointEvents> FEvents;
    std::mutex FLock;
    std::vector<IAudioSessionControl*> FNew; // each with a reference of ours, under FLock
};
