#pragma once
// The system's audio notifications arrive on threads of its own, where no
// endpoint call may be made and nothing may block. The callback objects below
// (and TSessionCallback) only raise a flag in TEndpointEvents and wake the
// thread that owns the endpoint, which then does the work
// (TEndpointOutput::ProcessNotifications).
// They may still arrive after the endpoint is gone: they hold only the shared
// flags, never the endpoint.
#include "platform/win32/audio/com_object.h"

#include <windows.h>

#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <functional>
#include <memory>

struct TEndpointEvents {
    // Marks the writes of this program, whose notifications are not news.
    GUID OwnContext{};
    // Asks the endpoint's thread to process the flags. Called on a system
    // thread; must not block. Set once, before any callback is registered.
    std::function<void()> Wake;

    std::atomic<bool> VolumeChanged{false};        // changed by someone else
    std::atomic<bool> DefaultDeviceChanged{false}; // the default render endpoint
    std::atomic<bool> FormatChanged{false};        // a device's format (speaker layout)
    std::atomic<bool> SessionCreated{false};       // a new audio session (TSessionCallback)

    // Raise a flag; the first raise after the flag was taken wakes the
    // endpoint's thread, later ones ride along with it.
    void Raise(std::atomic<bool>& Flag) {
        if (!Flag.exchange(true) && Wake) Wake();
    }
};

// Volume notifications of one endpoint.
class TVolumeCallback final : public TComObject<IAudioEndpointVolumeCallback> {
public:
    explicit TVolumeCallback(std::shared_ptr<TEndpointEvents> Events);

    HRESULT STDMETHODCALLTYPE OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA Data) override;

private:
    ~TVolumeCallback() override = default;
    std::shared_ptr<TEndpointEvents> FEvents;
};

// Device notifications: a new default console render endpoint, and a new
// device format (the speaker layout changed without a new device).
class TDeviceCallback final : public TComObject<IMMNotificationClient> {
public:
    explicit TDeviceCallback(std::shared_ptr<TEndpointEvents> Events);

    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR DeviceId, DWORD NewState) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR DeviceId) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR DeviceId) override;
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow Flow, ERole Role, LPCWSTR DeviceId) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR DeviceId, const PROPERTYKEY Key) override;

private:
    ~TDeviceCallback() override = default;
    std::shared_ptr<TEndpointEvents> FEvents;
};
