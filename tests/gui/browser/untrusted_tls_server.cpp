#include "tests/gui/browser/untrusted_tls_server.h"

#include <stdexcept>

namespace {

// Made for these tests only: a self-signed certificate for 127.0.0.1 with its key.
constexpr const char* certificateAndKey = R"(
-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUZJt3xbyYi7egbkgUoS62+KUTp7cwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTA2NTkxNVoYDzIxMjYxMTIx
MDY1OTE1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATVRMSRZyZ/UTVOFTK/zOrBN/3nrbn5KKN6Fxpk+TuxlHoNOnx9zS/6
CXDZBLd0p9D5GywPzPva8QrNts1qS4kzo2QwYjAdBgNVHQ4EFgQUfV7djMgRQpzk
4c8IIODsnV2ChFkwHwYDVR0jBBgwFoAUfV7djMgRQpzk4c8IIODsnV2ChFkwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC
IQCEKhOEW5SJRrX/otLTKl5aB54o3XrSAACtH445B3eZ4AIhAPOGeqYCQahEDUz5
Qb8cfUR+5CfViepxnBX+i6PLXh3J
-----END CERTIFICATE-----
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgjme2pf53jzLQWPzv
wGg2m10cAmhG0NsewdKxlel2GRShRANCAATVRMSRZyZ/UTVOFTK/zOrBN/3nrbn5
KKN6Fxpk+TuxlHoNOnx9zS/6CXDZBLd0p9D5GywPzPva8QrNts1qS4kz
-----END PRIVATE KEY-----
)";

}  // namespace

UntrustedTlsServer::UntrustedTlsServer() {
    GError* error = nullptr;
    certificate_ = g_tls_certificate_new_from_pem(certificateAndKey, -1, &error);
    listener_ = g_socket_listener_new();
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* bound = nullptr;
    const bool listening = certificate_ != nullptr &&
                           g_socket_listener_add_address(listener_, address, G_SOCKET_TYPE_STREAM,
                                                         G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error);
    g_object_unref(address);
    g_object_unref(loopback);
    if (!listening) {
        const std::string message = error != nullptr ? error->message : "no certificate";
        g_clear_error(&error);
        throw std::runtime_error("TLS test server cannot start: " + message);
    }
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
    stopping_ = g_cancellable_new();
    server_ = std::thread(&UntrustedTlsServer::serve, this);
}

UntrustedTlsServer::~UntrustedTlsServer() {
    g_cancellable_cancel(stopping_);
    server_.join();
    g_object_unref(stopping_);
    g_object_unref(listener_);
    g_object_unref(certificate_);
}

std::string UntrustedTlsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void UntrustedTlsServer::serve() {
    for (;;) {
        GSocketConnection* connection = g_socket_listener_accept(listener_, nullptr, stopping_, nullptr);
        if (connection == nullptr) return;
        ++connectionsOffered_;
        g_socket_set_timeout(g_socket_connection_get_socket(connection), 5);
        GIOStream* tls = g_tls_server_connection_new(G_IO_STREAM(connection), certificate_, nullptr);
        if (tls != nullptr && g_tls_connection_handshake(G_TLS_CONNECTION(tls), stopping_, nullptr)) {
            // The client trusted the certificate; whatever it sends now is a request that got through.
            std::string head;
            char buffer[4096];
            gssize received;
            while (head.find("\r\n\r\n") == std::string::npos &&
                   (received = g_input_stream_read(g_io_stream_get_input_stream(tls), buffer, sizeof buffer,
                                                   stopping_, nullptr)) > 0) {
                head.append(buffer, static_cast<size_t>(received));
            }
            if (!head.empty()) ++requestsReceived_;
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 20\r\nConnection: "
                "close\r\n\r\n"
                "<title>shown</title>";
            g_output_stream_write_all(g_io_stream_get_output_stream(tls), reply.data(), reply.size(), nullptr,
                                      stopping_, nullptr);
            g_io_stream_close(tls, nullptr, nullptr);
        }
        if (tls != nullptr) g_object_unref(tls);
        g_object_unref(connection);
    }
}
