#pragma once

#include <gio/gio.h>

#include <atomic>
#include <string>
#include <thread>

// An HTTPS server on 127.0.0.1 whose certificate is self-signed and trusted by no one. It counts the
// TLS handshakes it was offered and the HTTP requests that came through one.
class UntrustedTlsServer {
public:
    UntrustedTlsServer();
    ~UntrustedTlsServer();
    UntrustedTlsServer(const UntrustedTlsServer&) = delete;
    UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

    std::string url(const std::string& path) const;
    int connectionsOffered() const { return connectionsOffered_; }
    int requestsReceived() const { return requestsReceived_; }

private:
    void serve();

    GSocketListener* listener_ = nullptr;
    GCancellable* stopping_ = nullptr;
    GTlsCertificate* certificate_ = nullptr;
    guint16 port_ = 0;
    std::atomic<int> connectionsOffered_ = 0;
    std::atomic<int> requestsReceived_ = 0;
    std::thread server_;
};
