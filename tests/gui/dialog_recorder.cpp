#include "tests/gui/dialog_recorder.h"

#include "shell/message_box.h"

int DialogRecorder::Enter(wxDialog* dialog) {
    ++dialogsShown;
    auto* box = dynamic_cast<ProgramMessageBox*>(dialog);
    if (box == nullptr) return wxID_NONE;
    messageBoxes.push_back(
        {box->GetTitle().utf8_string(), box->GetMessage().utf8_string(), box->GetMessageDialogStyle()});
    return wxID_OK;
}
