#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP/1.1 server on 127.0.0.1 at a port of the system's choosing, for pages under test. It answers
// from a table of paths and records every request it receives, headers included.
class RecordingHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;                          // as on the request line, query included
        std::map<std::string, std::string> headers;  // names in lower case
        std::chrono::steady_clock::time_point received;
        bool has(const std::string& header) const { return headers.count(header) != 0; }
    };

    struct Reply {
        std::string contentType = "text/html; charset=utf-8";
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers = {};
        std::string status = "200 OK";
        // How long the server waits before it answers, as a slow site does.
        std::chrono::milliseconds delay{0};
    };

    RecordingHttpServer();
    ~RecordingHttpServer();
    RecordingHttpServer(const RecordingHttpServer&) = delete;
    RecordingHttpServer& operator=(const RecordingHttpServer&) = delete;

    // Answers requests for the path (query ignored); other paths get 404.
    void serve(const std::string& path, Reply reply);

    std::string url(const std::string& target) const;
    std::uint16_t port() const { return port_; }

    std::vector<Request> requests() const;
    // Requests whose path, query ignored, is the given one.
    std::vector<Request> requestsFor(const std::string& path) const;

private:
    void acceptConnections();
    void answer(int connection);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};
