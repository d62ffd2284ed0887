/*
 * Maps each kept menu item to its fixed Japanese label. The views point at string literals, so
 * they stay valid for the whole run.
 */
#include "core/browser/page_menu.h"

namespace mirunea {

std::string_view pageMenuLabel(PageMenuItem item) {
    // There is no default case, so a compiler that checks switches over enums can point out an
    // item added without a label.
    switch (item) {
        case PageMenuItem::back:
            return "戻る";
        case PageMenuItem::forward:
            return "進む";
        case PageMenuItem::stop:
            return "中止";
        case PageMenuItem::reload:
            return "再読み込み";
        case PageMenuItem::cut:
            return "切り取り";
        case PageMenuItem::copy:
            return "コピー";
        case PageMenuItem::paste:
            return "貼り付け";
        case PageMenuItem::pasteAsPlainText:
            return "テキストとして貼り付け";
        case PageMenuItem::deleteSelection:
            return "削除";
        case PageMenuItem::selectAll:
            return "すべて選択";
        case PageMenuItem::openLink:
            return "リンクを開く";
        case PageMenuItem::copyLinkAddress:
            return "リンクのアドレスをコピー";
        case PageMenuItem::copyImage:
            return "画像をコピー";
        case PageMenuItem::copyImageAddress:
            return "画像のアドレスをコピー";
    }
    // Reached just for a value outside the enum, which gets an empty label.
    return {};
}

}  // namespace mirunea
