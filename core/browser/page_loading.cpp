/*
 * Builds the texts for a running and a stopped load: the first names just the host, the second the
 * whole address.
 */
#include "core/browser/page_loading.h"

#include "core/browser/address_host.h"

namespace mirunea {

std::string pageLoadingText(std::string_view address) {
    const std::string_view host = hostOfAddress(address);
    return (host.empty() ? std::string("ページ") : std::string(host) + " ") +
           "を読み込んでいます… (Esc で中止)";
}

std::string loadingStoppedText(std::string_view address) {
    return "読み込みを中止しました: " + std::string(address);
}

}  // namespace mirunea
