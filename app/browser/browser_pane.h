#pragma once

#include <wx/nativewin.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class BrowserEngine;

// The browser pane: the engine's web view as a child control, starting with no page. The view itself
// comes into being with the first load, so a program that never loads a page never starts the
// engine's processes.
class BrowserPane : public wxNativeWindow {
public:
    BrowserPane(wxWindow* parent, const BrowserEngine& engine);
    ~BrowserPane() override;

    // Starts loading the typed address (a host-like text gets http://, see mirunea::addressToLoad),
    // reading no cache and writing none, and returns at once; a page that holds its web process busy is
    // ended first (see PageLoader). A page that fails to load is the engine's to show. Throws
    // mirunea::Exception when the engine's view cannot be had; the next call tries again. On Windows
    // the control gets the address exactly as typed and does its own fix-up.
    void LoadBypassingCaches(std::string_view typedAddress);

    // What the pane's Tab counter needs of the window around it: the address box's text, the script's
    // text (UTF-8) and its append rule.
    struct ScriptAccess {
        std::function<std::string()> typedAddress;
        std::function<std::string()> scriptText;
        std::function<void(const std::string& line)> appendLine;
        std::function<int()> caretLine;
        std::function<void(int lineNumber)> selectLine;
    };
    // The page's context menu then offers to count the Tab presses to an element and append the line.
    // The Windows build offers no counter yet: its engine part could not be tested here.
    void OfferPageKeys(ScriptAccess script);

    // The palette is about to append a line; see PageKeysMenu::PaletteLineComing.
    void PaletteLineComing();

    // What the pane last asked the engine to load; empty before the first load.
    const std::string& RequestedAddress() const { return requestedAddress_; }

    // The platform's parts, which only its own code sees (see Native::of in the platform's header).
    struct Native;

private:
    const BrowserEngine& engine_;
    std::unique_ptr<Native> native_;
    std::string requestedAddress_;
    std::optional<ScriptAccess> pageKeysScript_;
};
