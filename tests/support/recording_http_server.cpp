#include "recording_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

std::string pathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The request head up to its blank line, and any body its Content-Length announces; empty when the
// peer closed or stayed silent.
std::string readRequest(int connection, RecordingHttpServer::Request& request) {
    std::string data;
    char buffer[8192];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0) return "";
        data.append(buffer, static_cast<size_t>(received));
    }
    const std::string head = data.substr(0, headEnd);
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
        const size_t next = head.find("\r\n", at + 2);
        const std::string line =
            head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[lowerCase(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
        at = next;
    }
    return requestLine;
}

void sendAll(int connection, const std::string& data) {
    for (size_t sent = 0; sent < data.size();) {
        const ssize_t written = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) return;
        sent += static_cast<size_t>(written);
    }
}

}  // namespace

RecordingHttpServer::RecordingHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test server cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread(&RecordingHttpServer::acceptConnections, this);
}

RecordingHttpServer::~RecordingHttpServer() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    close(listener_);
}

void RecordingHttpServer::serve(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::string RecordingHttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<RecordingHttpServer::Request> RecordingHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordingHttpServer::Request> RecordingHttpServer::requestsFor(const std::string& path) const {
    std::vector<Request> matching;
    for (const Request& request : requests()) {
        if (pathOf(request.target) == path) matching.push_back(request);
    }
    return matching;
}

void RecordingHttpServer::acceptConnections() {
    pollfd waiting{listener_, POLLIN, 0};
    while (!stopping_) {
        if (poll(&waiting, 1, 50) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        // A connection opened ahead of need may never carry a request; it must not hold up the others.
        timeval patience{2, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        connections_.emplace_back(&RecordingHttpServer::answer, this, connection);
    }
}

void RecordingHttpServer::answer(int connection) {
    Request request;
    if (!readRequest(connection, request).empty()) {
        request.received = std::chrono::steady_clock::now();
        std::string response;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            const auto found = replies_.find(pathOf(request.target));
            const Reply reply = found != replies_.end() ? found->second : Reply{"text/plain", "not found"};
            response =
                std::string(found != replies_.end() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                "Content-Type: " + reply.contentType +
                "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
            for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
            response += "\r\n" + (request.method == "HEAD" ? std::string() : reply.body);
        }
        sendAll(connection, response);
    }
    shutdown(connection, SHUT_RDWR);
    close(connection);
}
