/*
 * Lets pages use the kinds of storage and caching a browser offers, then compares snapshots of the
 * user's folders to see that nothing was left behind. One test visits a storing page, a WebGL
 * page, a media page and a plain one in turn, and each has to report success by its title before
 * the next is loaded. That order matters: unchanged folders mean something only if the storing,
 * drawing and playing really worked. The comparison is made twice against the same first snapshot,
 * once with the window open and once after it is destroyed.
 */
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/browser/user_folders_snapshot.h"

namespace {

using BrowserStorageTest = BrowserPaneTest;

// What a site may try to keep: cookies from the server and from script, local and session storage, an
// indexed database, a cacheable image, a favicon and history.
constexpr const char* keepingPage = R"(<title>keeping</title>
    <link rel="icon" href="/favicon.png"><img src="/image.png">
    <script>
    document.cookie = 'fromScript=1; max-age=86400';
    localStorage.setItem('kept', 'yes');
    sessionStorage.setItem('kept', 'yes');
    const opening = indexedDB.open('kept', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('things');
    opening.onsuccess = () => {
        const writing = opening.result.transaction('things', 'readwrite');
        writing.objectStore('things').put('yes', 'kept');
        writing.oncomplete = () => { document.title = 'kept'; };
    };
    </script>)";

// A 1×1 PNG.
const std::string pixel(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae\x42\x60\x82",
    67);

// Draws with WebGL through shaders no one has compiled before, which a graphics driver would cache.
const std::string webGlPage = R"(<title>drawing</title><canvas id="c" width="64" height="64"></canvas><script>
    const gl = document.getElementById('c').getContext('webgl');
    if (!gl) { document.title = 'no webgl'; }
    else {
        const compile = (type, source) => {
            const shader = gl.createShader(type);
            gl.shaderSource(shader, source);
            gl.compileShader(shader);
            return shader;
        };
        const program = gl.createProgram();
        gl.attachShader(program, compile(gl.VERTEX_SHADER,
            'attribute vec2 p; void main() { gl_Position = vec4(p + vec2()" +
                              std::to_string(getpid()) + R"(.0 / 1e12), 0.0, 1.0); }'));
        gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
            'precision mediump float; void main() { gl_FragColor = vec4(0.25, )" +
                              std::to_string(time(nullptr) % 1000) + R"(.0 / 1000.0, 0.5, 1.0); }'));
        gl.linkProgram(program);
        gl.useProgram(program);
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        const pixel = new Uint8Array(4);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        document.title = gl.getProgramParameter(program, gl.LINK_STATUS) && pixel[0] === 64 ? 'drawn' : 'not drawn';
    }
    </script>)";

// A media element starts the engine's media framework; the page is done when the sound can play.
constexpr const char* mediaPage = R"(<title>playing</title><audio id="a" src="/silence.wav"></audio><script>
    const audio = document.getElementById('a');
    audio.oncanplay = () => { document.title = 'can play'; };
    audio.onerror = () => { document.title = 'media error'; };
    audio.load();
    </script>)";

// A second of 8-bit mono silence at 8 kHz.
std::string silenceWav() {
    // Writes the lowest byte first, as WAV files need, whatever the machine's own byte order: 8000
    // is 0x1F40 and becomes 40 1F 00 00.
    const auto le32 = [](std::uint32_t value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    };
    const std::uint32_t samples = 8000;
    // The RIFF size counts all that follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header and the samples, so 36 + 8000 = 8036. The format fields hold zero bytes,
    // which would end a plain literal, hence the explicit length of 4. Eight-bit samples are
    // unsigned with their midpoint at 0x80, so that value, not 0, is silence.
    return "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) +
           le32(8000) + std::string("\x01\0\x08\0", 4) + "data" + le32(samples) +
           std::string(samples, '\x80');
}

// The sandbox records the engine keeps for this program's web processes under the runtime folder.
std::vector<std::string> sandboxRecordsOfThisProgram() {
    std::vector<std::string> records;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Without a runtime folder there is nowhere to look, and the answer is an empty list.
    if (runtime == nullptr) return records;
    // With an error code the iterator does not throw when the folder does not exist; it is simply
    // at its end and the loop body never runs.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(runtime) / ".flatpak", error)) {
        // The dash after the process id is part of the match, so that program 12 does not pick up
        // the records of program 123.
        if (entry.path().filename().string().rfind("webkit-" + std::to_string(getpid()) + "-", 0) == 0)
            records.push_back(entry.path().string());
    }
    return records;
}

TEST_F(BrowserStorageTest, NothingOfThePagesIsWrittenUnderTheUserFolders) {
    // The max-age headers and the cookie's lifetime invite the engine to keep things beyond the
    // visit, which is when it would have a reason to write them to disk.
    server.serve("/keep", {"text/html",
                           keepingPage,
                           {{"Set-Cookie", "fromServer=1; Max-Age=86400; Path=/"},
                            {"Cache-Control", "max-age=3600"}}});
    server.serve("/image.png", {"image/png", pixel, {{"Cache-Control", "max-age=3600"}}});
    server.serve("/favicon.png", {"image/png", pixel, {{"Cache-Control", "max-age=3600"}}});
    server.serve("/elsewhere", {"text/html", "<title>elsewhere</title>"});
    server.serve("/webgl", {"text/html", webGlPage});
    server.serve("/media", {"text/html", mediaPage});
    server.serve("/silence.wav", {"audio/wav", silenceWav()});
    // Both later comparisons use this one snapshot, so something written during the visit and
    // still there after closing shows up in both.
    const UserFoldersSnapshot before = snapshotUserFolders();

    loadTyped(server.url("/keep"));
    // The page sets this title only when its database transaction has completed; the cookie, local
    // storage and session storage lines run before that in the same script.
    ASSERT_TRUE(waitForTitle("kept"));
    // Reads both cookies back, the server's and the script's. If the engine had refused to store
    // them, clean folders would be no achievement.
    EXPECT_EQ(evaluate("document.cookie"), "fromServer=1; fromScript=1")
        << "the page could not store anything";
    loadTyped(server.url("/webgl"));
    // "drawn" needs a linked program and a red byte of 64, which is the shader's 0.25 × 255 =
    // 63.75 rounded. The shaders were therefore compiled and run, giving a driver something to
    // cache.
    ASSERT_TRUE(waitForTitle("drawn")) << title();
    loadTyped(server.url("/media"));
    ASSERT_TRUE(waitForTitle("can play")) << title();
    // Leaves the media page, so the first comparison also covers whatever is written when a page
    // is left.
    loadTyped(server.url("/elsewhere"));
    ASSERT_TRUE(waitForTitle("elsewhere"));
    // An EXPECT, so the comparison after closing is still made when this one fails.
    EXPECT_EQ(changedPaths(before, snapshotUserFolders()), std::vector<std::string>{})
        << "while the pane is open";

    // The window is deleted from the event loop, not at once, so the second of pumping lets the
    // pane close and its processes end before the folders are compared again.
    form->Destroy();
    form = nullptr;
    pumpEvents(1s);
    EXPECT_EQ(changedPaths(before, snapshotUserFolders()), std::vector<std::string>{})
        << "after the pane is gone";
    EXPECT_EQ(sandboxRecordsOfThisProgram(), std::vector<std::string>{});
}

}  // namespace
