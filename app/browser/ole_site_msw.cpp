/*
 * Answers the calls an OLE control makes to its host while it is activated in place, and passes
 * changes of its place on to it. Activation runs through OnInPlaceActivate, which fetches the
 * control's in-place object, and GetWindowContext, which hands out the frame and the rectangle;
 * the frame's SetActiveObject then stores the active object. The deactivation calls drop these
 * pointers one at a time, Forget drops them together. Serve must have named the control before it
 * is activated.
 */
#include "browser/ole_site_msw.h"

ControlSite::ControlSite(HWND parentWindow, const RECT& place)
    : activationParent_(parentWindow), place_(place) {}

void ControlSite::MoveTo(const RECT& place) {
    place_ = place;
    if (inPlaceObject_) inPlaceObject_->SetObjectRects(&place_, &place_);
}

// control_ holds no reference, so it is set to null and not released. After this OnInPlaceActivate
// fails with E_UNEXPECTED until Serve names a control again.
void ControlSite::Forget() {
    activeObject_.Reset();
    inPlaceObject_.Reset();
    control_ = nullptr;
}

// Asks the control's window for its parent each time instead of remembering it, so the answer
// stays right after a move to another parent. Without an in-place object, or while that has no
// window, the constructor's window stands in.
HWND ControlSite::ParentWindow() const {
    HWND controlWindow = nullptr;
    if (inPlaceObject_ && SUCCEEDED(inPlaceObject_->GetWindow(&controlWindow)) && controlWindow != nullptr)
        return ::GetParent(controlWindow);
    return activationParent_;
}

HRESULT ControlSite::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    // IUnknown is answered from the IOleClientSite base each time, because COM compares IUnknown
    // pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *object = static_cast<IOleInPlaceSite*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ControlSite::AddRef() {
    return ++references_;
}

ULONG ControlSite::Release() {
    const ULONG left = --references_;
    // The count starts at 1 for the creator, so the site goes once the creator and the holders of
    // the site or its frame have all released.
    if (left == 0) delete this;
    return left;
}

// The control's document is never saved, and it lives in no container of linkable objects.
HRESULT ControlSite::SaveObject() {
    return E_NOTIMPL;
}
HRESULT ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}
HRESULT ControlSite::GetContainer(IOleContainer** container) {
    if (container != nullptr) *container = nullptr;
    return E_NOINTERFACE;
}
HRESULT ControlSite::ShowObject() {
    return S_OK;
}
HRESULT ControlSite::OnShowWindow(BOOL) {
    return S_OK;
}
HRESULT ControlSite::RequestNewObjectLayout() {
    return E_NOTIMPL;
}

HRESULT ControlSite::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = ParentWindow();
    return S_OK;
}
HRESULT ControlSite::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

HRESULT ControlSite::CanInPlaceActivate() {
    return S_OK;
}

HRESULT ControlSite::OnInPlaceActivate() {
    if (control_ == nullptr) return E_UNEXPECTED;
    // An object left from an earlier activation is released before the new pointer is written; the
    // reference QueryInterface adds then belongs to the ComPtr.
    return control_->QueryInterface(IID_IOleInPlaceObject,
                                    reinterpret_cast<void**>(inPlaceObject_.ReleaseAndGetAddressOf()));
}

HRESULT ControlSite::OnUIActivate() {
    return S_OK;
}

HRESULT ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                      RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) {
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
        frameInfo == nullptr)
        return E_POINTER;
    // The caller gets a reference it must release. It is counted on the site, which therefore
    // lives as long as the control holds the frame.
    frame_.AddRef();
    *frame = &frame_;
    // The frame is also the document window: the control shows no tool space of its own anywhere.
    *document = nullptr;
    *position = place_;
    *clip = place_;
    frameInfo->fMDIApp = FALSE;
    // The top-level window, not the direct parent: the same one Frame::GetWindow reports.
    frameInfo->hwndFrame = ::GetAncestor(ParentWindow(), GA_ROOT);
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT ControlSite::Scroll(SIZE) {
    return E_NOTIMPL;
}

HRESULT ControlSite::OnUIDeactivate(BOOL) {
    activeObject_.Reset();
    return S_OK;
}

HRESULT ControlSite::OnInPlaceDeactivate() {
    inPlaceObject_.Reset();
    return S_OK;
}

HRESULT ControlSite::DiscardUndoState() {
    return E_NOTIMPL;
}
HRESULT ControlSite::DeactivateAndUndo() {
    return E_NOTIMPL;
}

// The pane's place comes from the window's layout, not from the control.
HRESULT ControlSite::OnPosRectChange(const RECT*) {
    // The rectangle the control proposes is not read; it is told the stored one again.
    if (inPlaceObject_) inPlaceObject_->SetObjectRects(&place_, &place_);
    return S_OK;
}

HRESULT ControlSite::Frame::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    // IUnknown asked for here gives the frame and not the site: two COM identities that share one
    // reference count.
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow ||
        iid == IID_IOleInPlaceFrame) {
        *object = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT ControlSite::Frame::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = ::GetAncestor(site_.ParentWindow(), GA_ROOT);
    return S_OK;
}

HRESULT ControlSite::Frame::SetActiveObject(IOleInPlaceActiveObject* activeObject, const OLECHAR*) {
    // The assignment takes a reference and releases the former object. A control withdraws its
    // object by passing null, which leaves activeObject_ empty.
    site_.activeObject_ = activeObject;
    return S_OK;
}
