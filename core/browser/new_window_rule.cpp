#include "core/browser/new_window_rule.h"

namespace mirunea {

NewWindowOutcome newWindowOutcome(bool userClicked, std::string_view address) {
    // A blank window is one its opener means to write into; loaded here it would only wipe the page.
    const bool hasAddress = !address.empty() && address != "about:blank";
    if (userClicked && hasAddress)
        return {true, "新しいウィンドウで開くリンクを、この画面に開きました: " + std::string(address)};
    std::string note = "ページが開こうとした新しいウィンドウを開きませんでした";
    if (hasAddress) note += ": " + std::string(address);
    return {false, note};
}

}  // namespace mirunea
