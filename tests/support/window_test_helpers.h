#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <stdexcept>
#include <string>

// A control of a window by its object name; a test fails loudly when the window lacks it.
template <typename Control = wxWindow>
Control& findControl(wxWindow& root, const std::string& name) {
    auto* control = dynamic_cast<Control*>(root.FindWindow(name));
    if (control == nullptr) throw std::runtime_error("no control named " + name);
    return *control;
}

// Editor text with the line breaks written as in script files.
inline std::string withCrLf(const wxString& editorText) {
    std::string text;
    for (char c : editorText.utf8_string()) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}
