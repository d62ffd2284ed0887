#pragma once

#include <gtk/gtk.h>

#include <string>

#include "core/script/edit_history.h"

// What the script editor and the address box share on GTK to record the user's edits: text as the
// history counts it, one unit per character, and the keys that walk the history.

inline std::u32string codePointsOf(const char* text, gssize length) {
    glong count = 0;
    gunichar* codePoints = g_utf8_to_ucs4_fast(text, length, &count);
    std::u32string result(codePoints, codePoints + count);
    g_free(codePoints);
    return result;
}

inline std::string utf8Of(const std::u32string& codePoints) {
    gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(codePoints.data()),
                                 static_cast<glong>(codePoints.size()), nullptr, nullptr, nullptr);
    std::string result(text == nullptr ? "" : text);
    g_free(text);
    return result;
}

// Takes Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z: `apply` makes the history's step back or forward, if there is
// one. False for any other key.
template <typename Apply>
bool takeHistoryKey(const GdkEventKey& key, mirunea::EditHistory<char32_t>& history, Apply apply) {
    const auto modifiers = key.state & gtk_accelerator_get_default_mod_mask();
    switch (mirunea::historyKeyOf((modifiers & GDK_CONTROL_MASK) != 0, (modifiers & GDK_SHIFT_MASK) != 0,
                                  (modifiers & ~(GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0,
                                  gdk_keyval_to_unicode(gdk_keyval_to_lower(key.keyval)))) {
        case mirunea::HistoryKey::Undo:
            apply(history.Undo());
            return true;
        case mirunea::HistoryKey::Redo:
            apply(history.Redo());
            return true;
        case mirunea::HistoryKey::None:
            break;
    }
    return false;
}
