/*
 * Rewrites the engine's context menu each time one is about to open. A single pass replaces each
 * stock item that keptItem knows by one with the same action and a Japanese label, and removes the
 * other stock items. The removals can strand separators, so these are tidied only after that pass.
 * No state is kept between menus.
 */
#include "browser/page_menu_gtk.h"

#include <optional>
#include <string>

#include "core/browser/page_menu.h"
#include "shell/guarded_callback.h"

namespace {

// Empty means that the item is to go. This also holds for stock actions not listed here, so one
// that should stay needs its own case.
std::optional<mirunea::PageMenuItem> keptItem(WebKitContextMenuAction action) {
    using mirunea::PageMenuItem;
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
            return PageMenuItem::back;
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
            return PageMenuItem::forward;
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
            return PageMenuItem::stop;
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
            return PageMenuItem::reload;
        case WEBKIT_CONTEXT_MENU_ACTION_CUT:
            return PageMenuItem::cut;
        case WEBKIT_CONTEXT_MENU_ACTION_COPY:
            return PageMenuItem::copy;
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
            return PageMenuItem::paste;
        case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
            return PageMenuItem::pasteAsPlainText;
        case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
            return PageMenuItem::deleteSelection;
        case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
            return PageMenuItem::selectAll;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
            return PageMenuItem::openLink;
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
            return PageMenuItem::copyLinkAddress;
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
            return PageMenuItem::copyImage;
        case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
            return PageMenuItem::copyImageAddress;
        default:
            return std::nullopt;
    }
}

// A position past the end gives no item and counts as no separator.
bool isSeparatorAt(WebKitContextMenu* menu, guint position) {
    WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, position);
    return item != nullptr && webkit_context_menu_item_is_separator(item);
}

// Separators left at either end or next to each other by the items that went.
void dropStraySeparators(WebKitContextMenu* menu) {
    // After a removal the next item slides into the same position, so only a kept item moves the
    // loop on. With separator, copy, separator, separator, the first goes for being at the start,
    // the third for having a separator after it and the last for being at the end, which leaves
    // copy alone.
    for (guint position = 0; position < webkit_context_menu_get_n_items(menu);) {
        const guint count = webkit_context_menu_get_n_items(menu);
        const bool stray = isSeparatorAt(menu, position) &&
                           (position == 0 || position + 1 == count || isSeparatorAt(menu, position + 1));
        if (stray)
            webkit_context_menu_remove(menu, webkit_context_menu_get_item_at_position(menu, position));
        else
            ++position;
    }
}

gboolean relabelInJapanese(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                           gpointer) {
    for (guint position = 0; position < webkit_context_menu_get_n_items(menu);) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, position);
        const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
        // keptItem has no case for either kind, so without this branch both would be removed.
        if (webkit_context_menu_item_is_separator(item) || action == WEBKIT_CONTEXT_MENU_ACTION_CUSTOM) {
            ++position;
            continue;
        }
        const std::optional<mirunea::PageMenuItem> kept = keptItem(action);
        // The action was read beforehand, since the menu may hold the last reference to the item.
        // For a dropped item the position stays: of back, an unlisted item and reload, back is
        // replaced at 0, the unlisted one goes from 1, and reload is then found at 1.
        webkit_context_menu_remove(menu, item);
        if (!kept) continue;
        const std::string label(mirunea::pageMenuLabel(*kept));
        // The stock action keeps the engine's own behaviour behind the new label.
        webkit_context_menu_insert(
            menu, webkit_context_menu_item_new_from_stock_action_with_label(action, label.c_str()),
            static_cast<gint>(position));
        ++position;
    }
    dropStraySeparators(menu);
    // FALSE lets the engine show the changed menu; TRUE would suppress it.
    return FALSE;
}

}  // namespace

void speakJapaneseInPageMenus(WebKitWebView* view) {
    g_signal_connect(view, "context-menu", G_CALLBACK(guarded<relabelInJapanese>), nullptr);
}
