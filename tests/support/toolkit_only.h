#pragma once

// The program's application class and toolkit, started without the start-up steps, for as long as a
// program of its own runs on them: a benchmark, or a probe that a test runs under an input method.
// Throws std::runtime_error when the toolkit cannot start (no display).
class ToolkitOnly {
public:
    ToolkitOnly(int& argc, char** argv);
    ~ToolkitOnly();
    ToolkitOnly(const ToolkitOnly&) = delete;
    ToolkitOnly& operator=(const ToolkitOnly&) = delete;
};
