#pragma once

#include <wx/window.h>

#include <stdexcept>
#include <string>

// A control of a loaded layout, by its object name; a layout that lacks it is a programming error.
template <typename Control>
Control* findControl(wxWindow* parent, const char* name) {
    auto* control = dynamic_cast<Control*>(parent->FindWindow(name));
    if (control == nullptr) throw std::logic_error(std::string("layout lacks control ") + name);
    return control;
}
