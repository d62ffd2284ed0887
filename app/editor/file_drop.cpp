/*
 * Reduces a drop's paths to the single one to load, or throws.
 */
#include "editor/file_drop.h"

#include <string>

#include "core/errors/exceptions.h"

std::filesystem::path fileToLoad(const std::vector<std::filesystem::path>& dropped) {
    // An empty list throws too, since front() needs an element.
    if (dropped.size() != 1)
        throw mirunea::Exception("ドロップされたファイルは " + std::to_string(dropped.size()) +
                                 " 個です。読み込めるファイルは一度に一つだけです");
    return dropped.front();
}
