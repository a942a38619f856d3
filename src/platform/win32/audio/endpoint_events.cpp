#include "platform/win32/audio/endpoint_events.h"

#include <utility>

TVolumeCallback::TVolumeCallback(std::shared_ptr<TEndpointEvents> Events) : FEvents(std::move(Events)) {}

HRESULT STDMETHODCALLTYPE TVolumeCallback::OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA Data) {
    if (!Data) return E_POINTER;
    // A write made with OwnContext comes back carrying that GUID and is ignored, so the program
    // does not react to itself.
    if (!IsEqualGUID(Data->guidEventContext, FEvents->OwnContext)) FEvents->Raise(FEvents->VolumeChanged);
    return S_OK;
}

TDeviceCallback::TDeviceCallback(std::shared_ptr<TEndpointEvents> Events) : FEvents(std::move(Events)) {}

HRESULT STDMETHODCALLTYPE TDeviceCallback::OnDeviceStateChanged(LPCWSTR, DWORD) {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TDeviceCallback::OnDeviceAdded(LPCWSTR) {
    return S_OK;
}
HRESULT STDMETHODCALLTYPE TDeviceCallback::OnDeviceRemoved(LPCWSTR) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TDeviceCallback::OnDefaultDeviceChanged(EDataFlow Flow, ERole Role, LPCWSTR) {
    // The system reports a new default once per role, so testing for one role avoids repeats.
    if (Flow == eRender && Role == eConsole) FEvents->Raise(FEvents->DefaultDeviceChanged);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TDeviceCallback::OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY Key) {
    // Which device it is is not known here without an endpoint call; a format
    // change of another device only costs one reading of the channel map.
    if (IsEqualPropertyKey(Key, PKEY_AudioEngine_DeviceFormat)) FEvents->Raise(FEvents->FormatChanged);
    return S_OK;
}
