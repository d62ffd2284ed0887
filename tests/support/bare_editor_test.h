#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <optional>

#include "editor/script_editor.h"
#include "tests/support/toolkit_wait.h"

// A bare editor control with its script editor, in a window of its own, for tests of loads: a load shows
// its progress once it has taken longer than `progressDelay`.
class BareEditorTest : public testing::Test {
protected:
    explicit BareEditorTest(std::chrono::milliseconds progressDelay) : progressDelay_(progressDelay) {}

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "editor");
        control = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(217, 349),
                                 wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL);
        frame->Show();
        ASSERT_TRUE(waitFor([this] { return frame->IsShownOnScreen(); }));
        editor.emplace(*control, progressDelay_);
    }
    void TearDown() override {
        editor.reset();
        frame->Destroy();
        pumpEvents(50ms);
    }

    wxFrame* frame = nullptr;
    wxTextCtrl* control = nullptr;
    std::optional<ScriptEditor> editor;

private:
    std::chrono::milliseconds progressDelay_;
};
