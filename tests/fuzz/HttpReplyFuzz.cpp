// The HTTP reply path: the input is everything a server answers to one SOAP exchange (status
// line, headers, body) over a real loopback connection, read by libcurl with a cookie
// container. The cookies kept must be sendable on one header line.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/soap/CommunicationException.h"
#include "platform/soap/ContractDescription.h"
#include "platform/soap/SoapCall.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Plays one client request against a loopback server whose whole answer is the fuzz input. The
// listener and the contract are built once and serve each input, while the server thread, curl
// handle and cookie container are new each time. The order matters: the socket listens before the
// client starts, and the curl handle is cleaned up before the thread is joined. A
// CommunicationException from reading the response is an accepted outcome; the cookie check runs
// either way.
constexpr const char* Ns = "http://tempuri.org/";

struct Listener {
    int fd = -1;
    std::string url;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        FUZZ_CHECK(::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0);
        FUZZ_CHECK(::listen(fd, 4) == 0);
        // The port was left at zero in bind, so the system picked a free one; it has to be read
        // back before the URL can be built.
        FUZZ_CHECK(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/HrService.svc";
    }
};

// Reads the request (headers and a Content-Length body), answers with the reply's bytes and
// ends the connection, so that the client never waits for more.
void ServeOnce(int listener, const std::string& reply) {
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) return;
    std::string request;
    char buffer[4096];
    std::size_t wanted = std::string::npos;
    while (wanted == std::string::npos || request.size() < wanted) {
        const auto got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
        const auto end = request.find("\r\n\r\n");
        if (wanted == std::string::npos && end != std::string::npos) {
            const auto length = request.find("Content-Length: ");
            // The total is the header length, the four bytes of the blank line and the body
            // length; 16 skips "Content-Length: ". With end at 150 and a length of 42, reading
            // stops at 196 bytes. Without that header before the blank line the body counts as
            // empty.
            wanted = end + 4 + (length < end ? std::stoul(request.substr(length + 16)) : 0);
        }
    }
    for (std::size_t sent = 0; sent < reply.size();) {
        // MSG_NOSIGNAL makes a client that hung up early a failed send rather than a SIGPIPE that
        // ends the process.
        const auto put = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
    }
    ::shutdown(connection, SHUT_WR);
    // Reads on until the client closes: closing a socket with unread data can reset the connection
    // and lose reply bytes still under way.
    while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(connection);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Listener listener;
    static const platform::ContractDescription contract(
        Ns, {platform::ContractDescription::Wrapped("Login", "http://tempuri.org/IHrService/Login", {"a"},
                                                    platform::SoapResultKind::Text)});
    const std::string reply(reinterpret_cast<const char*>(data), size);
    std::thread server(ServeOnce, listener.fd, reply);

    auto cookies = std::make_shared<platform::CookieContainer>();
    platform::SoapCallLimits limits;
    limits.ConnectTimeout = std::chrono::seconds(5);
    limits.TotalTimeout = std::chrono::seconds(5);
    const auto& op = contract.Operation("Login");
    auto request = platform::SoapCall::MakeRequest(listener.url, Ns, op, {std::string("x")}, limits, cookies);
    CURL* easy = curl_easy_init();
    const auto response = platform::SoapCall::Perform(easy, std::move(request));
    // Cleanup closes a connection the handle kept open, which ends the server's drain loop;
    // joining first could wait forever.
    curl_easy_cleanup(easy);
    server.join();
    try {
        platform::SoapCall::ReadResponse(Ns, op, response);
    } catch (const platform::CommunicationException&) {
    }
    for (const unsigned char c : cookies->CookieHeader()) FUZZ_CHECK(c >= 0x20 && c != 0x7f);
    return 0;
}
