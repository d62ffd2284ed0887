#pragma once

#include <wx/msw/wrapwin.h>
// After the toolkit's way in to the system headers, which puts them in the order they need.
#include <ole2.h>
#include <wrl/client.h>

// The host's side of a control activated in place: its client site and in-place site, and the frame that
// the control asks for. The control calls these; the host reads back what the control handed over (its
// in-place object and, while the control takes the keys, its active object). Reference-counted: the
// control holds it while it is the control's site.
class ControlSite final : public IOleClientSite, public IOleInPlaceSite {
public:
    // The window the control is to be activated in, and its place there in client pixels.
    ControlSite(HWND parentWindow, const RECT& place);

    // The control whose site this is; not held, since the control holds the site.
    void Serve(IOleObject* control) { control_ = control; }
    IOleInPlaceObject* InPlaceObject() const { return inPlaceObject_.Get(); }
    IOleInPlaceActiveObject* ActiveObject() const { return activeObject_.Get(); }
    // Tells the control its new place in its parent window.
    void MoveTo(const RECT& place);
    // Lets go of the control's objects once the control has been closed.
    void Forget();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               RECT* position, RECT* clip,
                                               OLEINPLACEFRAMEINFO* frameInfo) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(const RECT* position) override;

private:
    // The frame window's side: the top-level window, and where the control hands over its active object.
    // Part of the site; its references are the site's.
    class Frame final : public IOleInPlaceFrame {
    public:
        explicit Frame(ControlSite& site) : site_(site) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return site_.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return site_.Release(); }
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
        HRESULT STDMETHODCALLTYPE RequestBorderSpace(const BORDERWIDTHS*) override {
            return INPLACE_E_NOTOOLSPACE;
        }
        HRESULT STDMETHODCALLTYPE SetBorderSpace(const BORDERWIDTHS*) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* activeObject,
                                                  const OLECHAR*) override;
        HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE SetStatusText(const OLECHAR*) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

    private:
        ControlSite& site_;
    };

    ~ControlSite() = default;
    // The window the control's window is a child of: where it was activated, or wherever it has since
    // been moved.
    HWND ParentWindow() const;

    ULONG references_ = 1;
    Frame frame_{*this};
    HWND activationParent_;
    RECT place_;
    IOleObject* control_ = nullptr;
    Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlaceObject_;
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> activeObject_;
};
