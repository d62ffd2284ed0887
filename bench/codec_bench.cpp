// Throughput of line-break normalisation, decoding and encoding on a few MB of script text, against
// memcpy and glibc iconv measured in the same run. Run a release build:
//   cmake --preset release && cmake --build --preset release --target codec_bench
//   build/release/bench/codec_bench

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/codec/cp932_codec.h"
#include "core/script/line_breaks.h"
#include "core/script/palette.h"
#include "core/script/script_text.h"

namespace {

// Header and palette lines over and over, as the editor writes them.
std::string scriptText(std::size_t atLeastBytes) {
    std::string text;
    // The size is checked only between whole blocks, so the text overshoots by less than one block
    // and ends with a complete line.
    while (text.size() < atLeastBytes) {
        for (auto line : mirunea::headerTemplate) text.append(line).append("\n");
        for (const auto& command : mirunea::paletteCommands) text.append(command.line).append("\n");
        // Mixes ASCII with two-byte characters: the six Japanese ones take 18 bytes in UTF-8 and
        // 12 in cp932.
        text.append("Tai-Open=http://www.example.com/ログイン画面?id=1\n");
    }
    return text;
}

// Dropping single bytes is sound here because a CR value never occurs as the second byte of a
// cp932 character.
std::string withLfOnly(const std::string& crlfBytes) {
    std::string bytes;
    std::ranges::copy_if(crlfBytes, std::back_inserter(bytes), [](char c) { return c != '\r'; });
    return bytes;
}

// Holds one conversion descriptor for its lifetime, so opening it stays outside the timed work;
// each call converts a whole string into a new one.
class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(handle_); }

    std::string operator()(const std::string& input) const {
        std::string out(input.size() * 2 + 16, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // With null buffers iconv only returns the descriptor to its initial state, so a call does
        // not depend on how the previous one ended.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // iconv moves the pointers and lowers the counts as it goes; after an error the output
        // written so far is still returned.
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            std::perror("iconv");
        // What is left of the room is cut off: with 100 bytes of room and 30 left, 70 were
        // written.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t handle_;
};

// Best of several runs, in MB/s of `bytes` processed.
double megabytesPerSecond(std::size_t bytes, const std::function<std::size_t()>& work) {
    // Starts above any real time, so the first run replaces it. The shortest run counts, being the
    // one least disturbed by the rest of the system.
    double best = 1e30;
    std::size_t keep = 0;
    for (int run = 0; run < 15; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Summing and later testing the results gives the work a visible use, so the optimiser
        // cannot drop it.
        keep += work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    if (keep == 0) std::puts("(nothing produced)");
    // For example, 4,000,000 bytes in 0.002 s give 2000 MB/s.
    return static_cast<double>(bytes) / best / 1e6;
}

// The last figure is a multiple of the baseline: 3000 MB/s against 12000 prints 0.25 x, and a
// baseline reported against itself prints 1.00.
void report(const char* name, double speed, const char* baselineName, double baseline) {
    std::printf("%-44s %9.0f MB/s   %5.2f x %s\n", name, speed, speed / baseline, baselineName);
}

}  // namespace

int main() {
    const std::string text = scriptText(4 << 20);
    const mirunea::ByteForms noForms;
    const std::string fileBytes = mirunea::encodeCp932(text);
    const std::string lfBytes = withLfOnly(fileBytes);
    std::printf("%zu bytes of cp932 script text (%zu as UTF-8)\n\n", fileBytes.size(), text.size());

    std::string copy(fileBytes.size(), '\0');
    const double memcpySpeed = megabytesPerSecond(fileBytes.size(), [&] {
        std::memcpy(copy.data(), fileBytes.data(), fileBytes.size());
        // Reading a byte of the copy keeps the memcpy from being optimised away.
        return static_cast<std::size_t>(copy[copy.size() / 2]);
    });
    // An empty result means there was nothing to change and counts as the full size; a returned
    // copy counts as 0, so copying in all runs would print "(nothing produced)".
    const double normaliseCrLf = megabytesPerSecond(
        fileBytes.size(), [&] { return mirunea::normalisedLineBreaks(fileBytes) ? 0 : fileBytes.size(); });
    // The result is dereferenced unchecked, which relies on LF-only input always yielding a new
    // string. The speed is taken over the smaller LF-only size.
    const double normaliseLf =
        megabytesPerSecond(lfBytes.size(), [&] { return mirunea::normalisedLineBreaks(lfBytes)->size(); });

    const Iconv iconvDecoder("UTF-8", "CP932");
    const Iconv iconvEncoder("CP932", "UTF-8");
    const double iconvDecode =
        megabytesPerSecond(fileBytes.size(), [&] { return iconvDecoder(fileBytes).size(); });
    const double decode =
        megabytesPerSecond(fileBytes.size(), [&] { return mirunea::decodeCp932(fileBytes).text.size(); });
    const double load = megabytesPerSecond(
        fileBytes.size(), [&] { return mirunea::scriptFromFileBytes(fileBytes).text.size(); });
    // The input is UTF-8, but the speed is taken over the cp932 size, as for decoding, so the
    // figures of both directions share one unit.
    const double iconvEncode =
        megabytesPerSecond(fileBytes.size(), [&] { return iconvEncoder(text).size(); });
    const double encode =
        megabytesPerSecond(fileBytes.size(), [&] { return mirunea::encodeCp932(text, noForms).size(); });
    const double save =
        megabytesPerSecond(fileBytes.size(), [&] { return mirunea::scriptToSave(text).bytes.size(); });
    // A loaded file with a line appended: the unchanged lines keep their bytes, the new one is encoded.
    const mirunea::LoadedScript loaded = mirunea::scriptFromFileBytes(fileBytes);
    const std::string appended = loaded.text + "Tab[*]\n";
    const double saveAppended = megabytesPerSecond(
        fileBytes.size(), [&] { return mirunea::scriptToSave(appended, &loaded).bytes.size(); });

    std::printf("speeds in MB of cp932 bytes per second, best of 15 runs\n");
    report("memcpy", memcpySpeed, "memcpy", memcpySpeed);
    report("normalise, CR LF already (target 0.25 x)", normaliseCrLf, "memcpy", memcpySpeed);
    report("normalise, LF only (copies)", normaliseLf, "memcpy", memcpySpeed);
    report("iconv CP932 -> UTF-8", iconvDecode, "iconv", iconvDecode);
    report("decodeCp932 (target 2 x)", decode, "iconv", iconvDecode);
    report("load: NUL, normalise, decode", load, "iconv", iconvDecode);
    report("iconv UTF-8 -> CP932", iconvEncode, "iconv", iconvEncode);
    report("encodeCp932 (target 2 x)", encode, "iconv", iconvEncode);
    report("save: encode and check it loads back", save, "iconv", iconvEncode);
    report("save of a loaded file with a line appended", saveAppended, "iconv", iconvEncode);
}
