#include "browser/browser_pane_msw.h"

#include <memory>

#include "browser/ole_status_msw.h"
#include "core/browser/browser_persisted_state.h"
#include "core/errors/exceptions.h"

using Microsoft::WRL::ComPtr;

namespace {

// The pane's size in the main window's layout, which the control's saved state records.
constexpr int layoutWidth = 469;
constexpr int layoutHeight = 353;

void loadPersistedState(IOleObject& control) {
    ComPtr<IPersistStreamInit> persistence;
    checkOleStatus(
        control.QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persistence.GetAddressOf())));
    const mirunea::BrowserPersistedState state = mirunea::browserPersistedState(layoutWidth, layoutHeight);
    ComPtr<IStream> stream;
    checkOleStatus(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()));
    checkOleStatus(stream->Write(state.data(), static_cast<ULONG>(state.size()), nullptr));
    checkOleStatus(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
    checkOleStatus(persistence->Load(stream.Get()));
}

// The address as UTF-16 in a BSTR of its own; null when it has no characters.
using Bstr = std::unique_ptr<OLECHAR, decltype(&SysFreeString)>;
Bstr toBstr(std::string_view utf8) {
    const int length = utf8.empty() ? 0
                                    : MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                          static_cast<int>(utf8.size()), nullptr, 0);
    if (length == 0) return Bstr(nullptr, SysFreeString);
    Bstr text(SysAllocStringLen(nullptr, static_cast<UINT>(length)), SysFreeString);
    if (!text) throw std::bad_alloc();
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.get(), length);
    return text;
}

// COM's marker for an optional argument left out.
VARIANT missingParameter() {
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    return missing;
}

RECT rectOf(const wxRect& rect) {
    return RECT{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

}  // namespace

// The control is created, given its site and its saved state, and activated in place while the window is
// built, so that a failure of any step ends start-up before the window is ever shown.
BrowserPane::BrowserPane(wxWindow* parent, const BrowserEngine& engine)
    : engine_(engine), native_(std::make_unique<Native>()) {
    Native& pane = *native_;
    checkOleStatus(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                    IID_IOleObject, reinterpret_cast<void**>(pane.control.GetAddressOf())));
    HWND parentWindow = parent->GetHWND();
    RECT place{0, 0, layoutWidth, layoutHeight};
    pane.site.Attach(new ControlSite(parentWindow, place));
    pane.site->Serve(pane.control.Get());

    DWORD status = 0;
    pane.control->GetMiscStatus(DVASPECT_CONTENT, &status);
    const bool siteFirst = (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst) checkOleStatus(pane.control->SetClientSite(pane.site.Get()));
    loadPersistedState(*pane.control.Get());
    if (!siteFirst) checkOleStatus(pane.control->SetClientSite(pane.site.Get()));

    pane.control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, pane.site.Get(), 0, parentWindow, &place);
    if (pane.site->InPlaceObject() == nullptr)
        throw mirunea::Exception("OLE コントロールのアクティベートに失敗しました");
    HWND controlWindow = nullptr;
    if (FAILED(pane.site->InPlaceObject()->GetWindow(&controlWindow)) || controlWindow == nullptr)
        throw mirunea::Exception("OLE コントロールのウィンドウハンドルの取得に失敗しました");
    Create(parent, wxID_ANY, controlWindow);

    // The control lays out its page itself once told its place: the whole of the slot the layout gives
    // the pane. (Its own window's position can be stale while the layout is being scaled.)
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        native_->site->MoveTo(rectOf(wxRect(event.GetSize())));
        event.Skip();
    });
}

BrowserPane::~BrowserPane() {
    // The control destroys its own window when it is closed.
    UnsubclassWin();
}

BrowserPane::Native::~Native() {
    browser.Reset();
    if (control) {
        // Held here, since the site lets go of it when the control reports the deactivation.
        const ComPtr<IOleInPlaceObject> inPlace = site->InPlaceObject();
        if (inPlace) inPlace->InPlaceDeactivate();
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
    }
    if (site) site->Forget();
}

void BrowserPane::Native::ActivateForInput() {
    HWND controlWindow = nullptr;
    if (activatingForInput || site->InPlaceObject() == nullptr ||
        FAILED(site->InPlaceObject()->GetWindow(&controlWindow)))
        return;
    RECT place;
    GetWindowRect(controlWindow, &place);
    MapWindowPoints(nullptr, ::GetParent(controlWindow), reinterpret_cast<POINT*>(&place), 2);
    activatingForInput = true;
    control->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.Get(), 0, ::GetParent(controlWindow), &place);
    activatingForInput = false;
}

// The control does its own fix-up of what was typed, so the address goes to it unchanged.
void BrowserPane::LoadBypassingCaches(std::string_view typedAddress) {
    Native& pane = *native_;
    Bstr url = toBstr(typedAddress);
    VARIANT flags;
    VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = navNoReadFromCache | navNoWriteToCache;
    VARIANT targetFrameName = missingParameter();
    VARIANT postData = missingParameter();
    VARIANT headers = missingParameter();

    const bool obtainingInterface = !pane.browser;
    if (obtainingInterface)
        checkOleStatus(pane.control->QueryInterface(IID_IWebBrowser2,
                                                    reinterpret_cast<void**>(pane.browser.GetAddressOf())));
    // What the control makes of the address, a failure included, is its own business.
    pane.browser->Navigate(url.get(), &flags, &targetFrameName, &postData, &headers);
    requestedAddress_ = std::string(typedAddress);

    if (pane.navigateObserver) {
        std::optional<std::wstring> sentUrl;
        if (url) sentUrl.emplace(url.get(), SysStringLen(url.get()));
        pane.navigateObserver({sentUrl, flags, targetFrameName, postData, headers, obtainingInterface});
    }
    VariantClear(&flags);
    VariantClear(&targetFrameName);
    VariantClear(&postData);
    VariantClear(&headers);
}

void BrowserPane::OfferPageKeys(ScriptAccess) {}
void BrowserPane::PaletteLineComing() {}
