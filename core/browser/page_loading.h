#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace mirunea {

// A page that answers slowly would leave the pane unchanged for the whole wait. A load that takes longer
// than this is shown as under way, with a way to stop it; a quicker one shows nothing.
inline constexpr std::chrono::milliseconds loadingNoticeDelay{500};

// "example.com を読み込んでいます… (Esc で中止)"
std::string pageLoadingText(std::string_view address);
inline constexpr const char* stopLoadingLabel = "中止";
// What the bar says once the user has stopped a load.
std::string loadingStoppedText(std::string_view address);

}  // namespace mirunea
