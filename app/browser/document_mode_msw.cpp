#include "browser/document_mode_msw.h"

#include <wx/msw/wrapwin.h>

#include <string>

namespace {

constexpr wchar_t emulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// The newest engine's standards mode for pages that declare a document type, its quirks mode for the
// older pages that do not: what the system's browser itself does.
constexpr DWORD currentEngineMode = 11000;

std::wstring programFileName() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(path.find_last_of(L"\\/") + 1);
}

}  // namespace

// The control reads the mode from a per-user value named after the program's file. A value that is
// already there, ours from an earlier run or one the user set, is left as it is.
void askForCurrentDocumentMode() {
    const std::wstring program = programFileName();
    if (program.empty()) return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, emulationKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (RegQueryValueExW(key, program.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND) {
        RegSetValueExW(key, program.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&currentEngineMode),
                       sizeof currentEngineMode);
    }
    RegCloseKey(key);
}
