/*
 * Runs a small loopback HTTP server. One thread accepts connections and gives each a thread of its
 * own, which reads the request head, records it, looks up the reply by path, waits out its delay,
 * sends it and closes the connection. The reply table and the recorded requests are shared with
 * the test under one mutex, while an atomic flag tells the threads to end. The socket wrappers at
 * the top give the rest one set of calls for POSIX and Winsock.
 */
#include "tests/support/recording_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// The few socket calls that differ between POSIX and Winsock. A Winsock handle fits in an int, as every
// kernel handle does.
#ifdef _WIN32
SOCKET handleOf(int socket) {
    return static_cast<SOCKET>(socket);
}
int newStreamSocket() {
    // Winsock must be started before any other socket call. The static makes that happen once, and
    // a failed start is remembered, so later calls return -1 too.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    // INVALID_SOCKET has all bits set and becomes -1 as an int, so the check for a negative socket
    // serves both platforms.
    return started ? static_cast<int>(socket(AF_INET, SOCK_STREAM, 0)) : -1;
}
bool waitReadable(int socket, int milliseconds) {
    WSAPOLLFD waiting{handleOf(socket), POLLIN, 0};
    return WSAPoll(&waiting, 1, milliseconds) > 0;
}
long receiveSome(int socket, char* buffer, size_t size) {
    return recv(handleOf(socket), buffer, static_cast<int>(size), 0);
}
long sendSome(int socket, const char* data, size_t size) {
    return send(handleOf(socket), data, static_cast<int>(size), 0);
}
void setReceiveTimeout(int socket, int seconds) {
    // Winsock takes this timeout as a count of milliseconds, not as a timeval: 2 seconds become
    // 2000.
    const DWORD milliseconds = static_cast<DWORD>(seconds) * 1000;
    setsockopt(handleOf(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds),
               sizeof milliseconds);
}
void closeSocket(int socket) {
    shutdown(handleOf(socket), SD_BOTH);
    closesocket(handleOf(socket));
}
#else
int handleOf(int socket) {
    return socket;
}
int newStreamSocket() {
    return socket(AF_INET, SOCK_STREAM, 0);
}
bool waitReadable(int socket, int milliseconds) {
    pollfd waiting{socket, POLLIN, 0};
    return poll(&waiting, 1, milliseconds) > 0;
}
long receiveSome(int socket, char* buffer, size_t size) {
    return recv(socket, buffer, size, 0);
}
long sendSome(int socket, const char* data, size_t size) {
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE and end the test
    // program.
    return send(socket, data, size, MSG_NOSIGNAL);
}
void setReceiveTimeout(int socket, int seconds) {
    timeval patience{seconds, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
}
void closeSocket(int socket) {
    shutdown(socket, SHUT_RDWR);
    close(socket);
}
#endif

// "/page?q=1" gives "/page"; without a '?' find returns npos and the whole target is kept.
std::string pathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

std::string lowerCase(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Inner blanks stay: for " a b " first is 1 and the last is 3, so three characters are kept.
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
    // Searches all the data again after each receive, since the blank line may arrive split
    // between two of them.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const long received = receiveSome(connection, buffer, sizeof buffer);
        // Zero means the peer closed; a negative value is an error or the receive timeout. A
        // partial head is dropped.
        if (received <= 0) return "";
        data.append(buffer, static_cast<size_t>(received));
    }
    const std::string head = data.substr(0, headEnd);
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    // In "GET /page?q=1 HTTP/1.1" the spaces are at 3 and 13, so the target starts at 4 and is 9
    // long.
    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    // Here at stands on the line break before a header, hence the steps of 2. A head with no
    // headers has lineEnd at npos and skips the loop.
    for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
        const size_t next = head.find("\r\n", at + 2);
        const std::string line =
            head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        // Only the first colon divides, so a value such as a host with its port keeps its own. A
        // repeated name keeps its last value.
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[lowerCase(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
        at = next;
    }
    return requestLine;
}

void sendAll(int connection, const std::string& data) {
    // One send may take only part of the data, so the loop goes on from what was sent and gives up
    // on an error.
    for (size_t sent = 0; sent < data.size();) {
        const long written = sendSome(connection, data.data() + sent, data.size() - sent);
        if (written <= 0) return;
        sent += static_cast<size_t>(written);
    }
}

}  // namespace

RecordingHttpServer::RecordingHttpServer() {
    listener_ = newStreamSocket();
    // The port stays 0, which asks the system for a free one; getsockname then writes the chosen
    // port into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(handleOf(listener_), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(handleOf(listener_), 16) != 0 ||
        getsockname(handleOf(listener_), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test server cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listener at once.
    acceptor_ = std::thread(&RecordingHttpServer::acceptConnections, this);
}

RecordingHttpServer::~RecordingHttpServer() {
    // The acceptor is joined first: after that nothing adds to connections_, and the loop can walk
    // it without a lock. The listener closes once no thread uses it.
    stopping_ = true;
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    closeSocket(listener_);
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

// Works on the copy from requests(), which takes the lock itself; taking the mutex here as well
// would deadlock.
std::vector<RecordingHttpServer::Request> RecordingHttpServer::requestsFor(const std::string& path) const {
    std::vector<Request> matching;
    for (const Request& request : requests()) {
        if (pathOf(request.target) == path) matching.push_back(request);
    }
    return matching;
}

void RecordingHttpServer::acceptConnections() {
    while (!stopping_) {
        // Waits at most 50 ms at a time, so that stopping_ is noticed even when nobody connects.
        if (!waitReadable(listener_, 50)) continue;
        const int connection = static_cast<int>(accept(handleOf(listener_), nullptr, nullptr));
        if (connection < 0) continue;
        // A connection opened ahead of need may never carry a request; it must not hold up the others.
        setReceiveTimeout(connection, 2);
        connections_.emplace_back(&RecordingHttpServer::answer, this, connection);
    }
}

void RecordingHttpServer::answer(int connection) {
    Request request;
    if (!readRequest(connection, request).empty()) {
        request.received = std::chrono::steady_clock::now();
        Reply reply;
        bool found = false;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the delay and for unknown paths too, so a test can see a request
            // whose answer is still pending.
            requests_.push_back(request);
            const auto served = replies_.find(pathOf(request.target));
            found = served != replies_.end();
            // A copy, so the lock is not held during the delay and serve can replace the entry
            // meanwhile.
            reply = found ? served->second : Reply{"text/plain", "not found"};
        }
        // In steps, so that the server's end need not wait for a slow answer.
        const auto answerAt = std::chrono::steady_clock::now() + reply.delay;
        while (std::chrono::steady_clock::now() < answerAt && !stopping_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string response = "HTTP/1.1 " + (found ? reply.status : "404 Not Found") + "\r\n" +
                               "Content-Type: " + reply.contentType +
                               "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
        // A HEAD answer carries the Content-Length of the body but not the body.
        response += "\r\n" + (request.method == "HEAD" ? std::string() : reply.body);
        sendAll(connection, response);
    }
    closeSocket(connection);
}
