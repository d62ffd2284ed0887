#pragma once

#include <wx/msw/wrapwin.h>
// After the toolkit's way in to the system headers, which puts them in the order they need.
#include <exdisp.h>
#include <ole2.h>
#include <wrl/client.h>

#include <functional>
#include <optional>
#include <string>

#include "browser/browser_pane.h"
#include "browser/ole_site_msw.h"

// What one address load handed to Navigate.
struct NavigateCall {
    std::optional<std::wstring> url;  // empty for a null BSTR
    VARIANT flags;
    VARIANT targetFrameName;
    VARIANT postData;
    VARIANT headers;
    bool browserInterfaceObtained;  // whether this load asked the control for IWebBrowser2
};

struct BrowserPane::Native {
    static Native& of(const BrowserPane& pane) { return *pane.native_; }

    ~Native();

    // Gives the control the keys: it becomes the active object, which the frame's key handling asks first.
    void ActivateForInput();

    Microsoft::WRL::ComPtr<IOleObject> control;
    Microsoft::WRL::ComPtr<ControlSite> site;
    // Obtained at the first address load and held until the control is closed.
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    // Called after each Navigate, for tests that look at what the control was given.
    std::function<void(const NavigateCall&)> navigateObserver;
    // The control may move the focus while it activates itself, which would ask for activation again.
    bool activatingForInput = false;
};
