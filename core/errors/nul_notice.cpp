/*
 * Builds both notices from one shared sentence, into which each function puts its subject with the
 * place of the NUL and the verb stem that the ending "ました" completes.
 */
#include "core/errors/nul_notice.h"

namespace mirunea {

namespace {

std::string cutAtNul(const std::string& subjectAndPlace, std::string_view taking) {
    return subjectAndPlace + "に NUL 文字があるため、その手前までを" + std::string(taking) + "ました";
}

}  // namespace

std::string fileCutAtNulNotice(std::string_view readablePath, std::size_t nulOffset) {
    return cutAtNul(
        "ファイル " + std::string(readablePath) + " はバイト位置 " + std::to_string(nulOffset) + " ",
        "読み込み");
}

std::string pasteCutAtNulNotice(std::size_t nulCharacter) {
    return cutAtNul("貼り付けたテキストは " + std::to_string(nulCharacter) + " 文字目", "貼り付け");
}

}  // namespace mirunea
