#pragma once

#include <stdexcept>
#include <string>

namespace mirunea {

// Every failure the program reports is one of these; the message is UTF-8 text shown to the user.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends the current piece of work and shows nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception("") {}
};

class EFCreateError : public Exception {
    using Exception::Exception;
};

class EFOpenError : public Exception {
    using Exception::Exception;
};

class EWriteError : public Exception {
    using Exception::Exception;
};

class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// The editor cannot hold the text it was given: a file before it is read, or text on its way in.
inline EInvalidOperation editorCapacityExceeded() {
    return EInvalidOperation("文字列の大きさが メモ の制限を越えました");
}

}  // namespace mirunea
