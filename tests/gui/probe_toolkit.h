#pragma once

class wxWindow;

// The program's application class and toolkit, started without the start-up steps, for as long as a
// probe runs: the probes are programs of their own that a test runs under an input method.
class ProbeToolkit {
public:
    ProbeToolkit(int& argc, char** argv);
    ~ProbeToolkit();
    ProbeToolkit(const ProbeToolkit&) = delete;
    ProbeToolkit& operator=(const ProbeToolkit&) = delete;

    bool started() const { return started_; }

private:
    bool entered_ = false;
    bool started_ = false;
};

// Without a window manager nobody gives a window the keyboard; a probe takes it, as a click would, once
// the window can have it: a window manager maps it a while after the toolkit has shown it.
void takeKeyboardFocus(wxWindow& toplevel);
