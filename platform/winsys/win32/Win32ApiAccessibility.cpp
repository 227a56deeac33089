/*
 * Gives a window its name for assistive tools, either by annotating it directly or by moving a
 * label in front of its control.
 */
#include "platform/os/win32/WideText.h"
#include "platform/winsys/win32/Win32Api.h"

#include <windows.h>

#include <oleacc.h>

namespace Win32 {

void SetAccessibleName(Window window, std::string_view name)
{
    // The annotation service is a COM object; the thread joins COM once, for good.
    static const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    static_cast<void>(joined);
    IAccPropServices* services = nullptr;
    // Without the service the name is left as it was.
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services))))
        return;
    MSAAPROPID property = PROPID_ACC_NAME;
    if (name.empty())
        services->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, &property, 1);
    else
        services->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, property, WideFromUtf8(name).c_str());
    services->Release();
}

void PlaceLabelBefore(Window label, Window control)
{
    // The order is kept among siblings, so windows of different parents cannot be neighbours in
    // it.
    if (label == nullptr || control == nullptr || GetParent(label) != GetParent(control))
        return;
    HWND above = GetWindow(control, GW_HWNDPREV);
    if (above == label)
        return;
    // Inserted after the window above control, the label lands between the two; with none above,
    // it goes to the top.
    SetWindowPos(label, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}
