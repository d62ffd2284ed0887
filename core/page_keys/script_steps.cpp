#include "core/page_keys/script_steps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>

#include "core/browser/same_page.h"
#include "core/codec/ascii_case.h"
#include "core/script/line_breaks.h"
#include "core/script/palette.h"

namespace mirunea {

namespace {

constexpr std::array<std::string_view, 3> spaces{" ", "\t", "\u3000"};

bool startsWithSpace(std::string_view line) {
    return std::ranges::any_of(spaces, [line](std::string_view space) { return line.starts_with(space); });
}
bool endsWithSpace(std::string_view line) {
    return std::ranges::any_of(spaces, [line](std::string_view space) { return line.ends_with(space); });
}

bool isBlank(std::string_view line) {
    while (!line.empty()) {
        const auto space =
            std::ranges::find_if(spaces, [line](std::string_view s) { return line.starts_with(s); });
        if (space == spaces.end()) return false;
        line.remove_prefix(space->size());
    }
    return true;
}

// What a line of the command starts with: the palette's line up to its bracket or "=", or all of it.
std::string_view nameOf(const PaletteCommand& command) {
    const size_t bracket = command.line.find('[');
    return bracket == std::string_view::npos ? command.line : command.line.substr(0, bracket + 1);
}

bool takesArgument(std::string_view name) {
    return name.ends_with('[') || name.ends_with('=');
}

bool names(std::string_view line, std::string_view name) {
    return takesArgument(name) ? line.starts_with(name) : line == name;
}

const PaletteCommand* commandNamedBy(std::string_view line) {
    const auto found = std::ranges::find_if(
        paletteCommands, [line](const PaletteCommand& command) { return names(line, nameOf(command)); });
    return found == paletteCommands.end() ? nullptr : &*found;
}

// The command the line would name in another letter case.
const PaletteCommand* commandNamedInAnotherCase(std::string_view line) {
    const std::string lowerLine = lowerAscii(line);
    const auto found = std::ranges::find_if(paletteCommands, [&lowerLine](const PaletteCommand& command) {
        return names(lowerLine, lowerAscii(nameOf(command)));
    });
    return found == paletteCommands.end() ? nullptr : &*found;
}

std::string shownName(const PaletteCommand& command) {
    const std::string_view name = nameOf(command);
    if (name.ends_with('[')) return std::string(name) + "…]";
    if (name.ends_with('=')) return std::string(name) + "…";
    return std::string(name);
}

NotCarriedOut placeholder(Command command, std::string_view whatToWrite) {
    return {"「" + std::string(paletteLine(command)) +
            "」はパレットが書いた仮の行のままです: " + std::string(whatToWrite)};
}

struct Count {
    int value = 0;
    std::string why;  // empty when the count is one to carry out
};

// A count as the palette writes one: decimal digits, no leading zero, from 1 to max. `what` names it for
// the user (回数, 秒数, 長さ).
Count readCount(std::string_view digits, int max, std::string_view what) {
    const std::string quoted = "「" + std::string(digits) + "」";
    const std::string named(what);
    const bool allDigits =
        !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    if (!allDigits)
        return {0, quoted + "は" + named + "として読めません: 1 以上の数を半角数字で書いてください。"};
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const std::string limit = "(" + std::to_string(max) + " まで)";
    if (error == std::errc::result_out_of_range || value > max)
        return {0, named + quoted + "が大きすぎます " + limit + "。書き間違いではありませんか。"};
    if (value == 0) return {0, named + "が 0 です: 何もしない行は消すか、1 以上にしてください。"};
    // Whether the automation program reads "010" as ten or, as C's strtol may, as eight is not known.
    if (digits.front() == '0')
        return {0, "先頭に 0 のある数" + quoted + "は、自動化プログラムがどう読むか分かりません: 「" +
                       std::to_string(value) + "」と書いてください。"};
    return {value, ""};
}

// The bracket's text of a line "Name[text]"; nothing when the line does not end at the bracket's close.
std::optional<std::string_view> bracketText(std::string_view line, std::string_view name) {
    if (!line.ends_with(']')) return std::nullopt;
    return line.substr(name.size(), line.size() - name.size() - 1);
}

StepAction pressesOrWhy(RecordedKey key, std::string_view text) {
    const Count count = readCount(text, maxPressesInALine, "回数");
    if (!count.why.empty()) return NotCarriedOut{count.why};
    return PressKey{key, count.value};
}

// "k:n" or "k:min-max", k one ASCII letter, as in the palette's line.
StepAction randomTextOrWhy(std::string_view text, std::string_view name) {
    const std::string unreadable =
        "[ ] の中が読めません: 「" +
        std::string(bracketText(paletteLine(Command::taiRandom), name).value_or("")) +
        "」のように、文字の種類の英字 1 字、「:」、長さか「最短-最長」を書いてください。";
    const bool kindFirst = text.size() >= 2 && text[1] == ':' &&
                           ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
    if (!kindFirst) return NotCarriedOut{unreadable};
    const std::string_view lengths = text.substr(2);
    const size_t dash = lengths.find('-');
    const Count least = readCount(lengths.substr(0, dash), maxRandomTextLength, "長さ");
    if (!least.why.empty()) return NotCarriedOut{least.why};
    if (dash == std::string_view::npos) return TypeRandomText{text[0], least.value, least.value};
    const Count most = readCount(lengths.substr(dash + 1), maxRandomTextLength, "長さ");
    if (!most.why.empty()) return NotCarriedOut{most.why};
    if (least.value > most.value)
        return NotCarriedOut{"最短の長さが最長より長くなっています: 「最短-最長」の順に書いてください。"};
    return TypeRandomText{text[0], least.value, most.value};
}

StepAction bracketActionOrWhy(Command command, std::string_view line, std::string_view name) {
    const std::optional<std::string_view> text = bracketText(line, name);
    if (!text) return NotCarriedOut{"[ ] が行の終わりで閉じていません。"};
    switch (command) {
        case Command::tab:
            if (line == paletteLine(command))
                return placeholder(
                    command,
                    "* を Tab を押す回数にしてください (ページの要素を右クリックすると数えられます)。");
            return pressesOrWhy(RecordedKey::tab, *text);
        case Command::down:
            if (line == paletteLine(command))
                return placeholder(command, "[ ] の中を ↓キーを押す回数 1 つにしてください。");
            return pressesOrWhy(RecordedKey::down, *text);
        case Command::wait: {
            const Count seconds = readCount(*text, maxWaitSeconds, "秒数");
            if (!seconds.why.empty()) return NotCarriedOut{seconds.why};
            return WaitSeconds{seconds.value};
        }
        case Command::taiRandom:
            return randomTextOrWhy(*text, name);
        default: {
            // Tai-GetText: what it does to the page, and so where it leaves the focus, is not known.
            const std::string unknownEffect =
                "この行がページに何をするかは分からないので、この行から先は実行できません。";
            if (line == paletteLine(command)) return placeholder(command, unknownEffect);
            return NotCarriedOut{unknownEffect};
        }
    }
}

StepAction actionOf(const PaletteCommand& command, std::string_view line) {
    const std::string_view name = nameOf(command);
    switch (command.command) {
        case Command::taiOpen:
            if (line.size() == name.size())
                return NotCarriedOut{"「" + std::string(name) + "」の後にアドレスがありません。"};
            return OpenPage{std::string(line.substr(name.size()))};
        case Command::shiftTab:
            return PressKey{RecordedKey::shiftTab, 1};
        case Command::space:
            return PressKey{RecordedKey::space, 1};
        case Command::altEnter:
            return PressKey{RecordedKey::altEnter, 1};
        case Command::taiId:
            return TypeAccountValue{AccountValue::id};
        case Command::taiPass:
            return TypeAccountValue{AccountValue::password};
        case Command::taiMail:
            return TypeAccountValue{AccountValue::mailAddress};
        default:
            return bracketActionOrWhy(command.command, line, name);
    }
}

// A line that is neither blank nor a comment.
StepAction actionOf(std::string_view line) {
    if (startsWithSpace(line) || endsWithSpace(line))
        return NotCarriedOut{
            "行の前後に空白があります: 自動化プログラムがどう読むか分からないので、空白を消してください。"};
    if (const PaletteCommand* command = commandNamedBy(line)) return actionOf(*command, line);
    // Whether the automation program tells letter case apart is not known.
    if (const PaletteCommand* command = commandNamedInAnotherCase(line))
        return NotCarriedOut{"大文字と小文字がパレットの書き方と違います: 「" + shownName(*command) +
                             "」と書いてください。"};
    if (line.find(',') != std::string_view::npos)
        return NotCarriedOut{
            "自動化プログラムの行として知られていません "
            "(コンマのある見出しの行は、最初のコマンドの行より前に置きます)。"};
    return NotCarriedOut{"自動化プログラムの行として知られていません。"};
}

bool isComment(std::string_view line) {
    return line.starts_with('#');
}

bool opensAPage(const ScriptStep& step) {
    return std::holds_alternative<OpenPage>(step.action);
}

std::span<const ScriptStep> from(std::span<const ScriptStep> steps,
                                 std::span<const ScriptStep>::iterator start) {
    return steps.subspan(static_cast<size_t>(start - steps.begin()));
}

}  // namespace

std::vector<ScriptStep> scriptSteps(std::string_view scriptText) {
    const std::string text = withEditorLineBreaks(scriptText);
    std::vector<ScriptStep> steps;
    bool inHeader = true;
    int lineNumber = 0;
    for (size_t start = 0; start <= text.size(); ++lineNumber) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (isBlank(line) || isComment(line)) continue;
        const bool namesACommand = commandNamedBy(line) || commandNamedInAnotherCase(line);
        if (inHeader && !namesACommand && line.find(',') != std::string_view::npos) continue;
        inHeader = false;
        steps.push_back({lineNumber + 1, std::string(line), actionOf(line)});
    }
    return steps;
}

std::span<const ScriptStep> runForPage(std::span<const ScriptStep> steps) {
    const auto lastOpen = std::ranges::find_if(steps.rbegin(), steps.rend(), opensAPage);
    if (lastOpen == steps.rend()) return {};
    return from(steps, std::prev(lastOpen.base()));
}

std::span<const ScriptStep> runFromLine(std::span<const ScriptStep> steps, int lineNumber) {
    const auto firstOpen = std::ranges::find_if(steps, opensAPage);
    if (firstOpen == steps.end()) return {};
    auto start = firstOpen;
    for (auto step = firstOpen; step != steps.end() && step->lineNumber <= lineNumber; ++step)
        if (opensAPage(*step)) start = step;
    return from(steps, start);
}

bool runOpens(std::span<const ScriptStep> run, std::string_view pageAddress) {
    if (run.empty()) return false;
    const auto* open = std::get_if<OpenPage>(&run.front().action);
    return open != nullptr && typedAddressLoads(open->address, pageAddress);
}

}  // namespace mirunea
