/*
 * Turns one request into curl options and callbacks, and the end of the transfer into an
 * HttpResponse. The constructor builds the header list, Configure points the handle at this
 * object, and during the transfer curl calls back to read the body parts, collect the reply and
 * pick up cookies. Finish then moves the collected reply out or maps the curl code to a
 * CommunicationException. The handle keeps raw pointers into the exchange, so the object must stay
 * in place from Configure until the transfer has ended.
 */
#include "platform/soap/HttpExchange.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/soap/CommunicationException.h"

namespace platform {
namespace {

// Cuts only the end, where a header line carries its CR and LF; leading blanks stay.
std::string Trimmed(const char* data, std::size_t length) {
    std::string s(data, length);
    auto last = s.find_last_not_of("\r\n \t");
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

}  // namespace

// request_ is declared before inFlight_, so the entry reads the strings after they were moved into
// the member. curl copies each header line, which lets the temporaries here go. The Cookie header
// is a snapshot: cookies stored after this point go out with a later exchange.
HttpExchange::HttpExchange(HttpRequest request)
    : request_(std::move(request)), inFlight_(request_.Operation, request_.Url) {
    headers_ = curl_slist_append(headers_, "Content-Type: text/xml; charset=utf-8");
    headers_ = curl_slist_append(headers_, ("SOAPAction: \"" + request_.SoapAction + "\"").c_str());
    // A 100-continue round trip would only add latency to every larger request.
    headers_ = curl_slist_append(headers_, "Expect:");
    if (request_.Cookies) {
        auto cookies = request_.Cookies->CookieHeader();
        if (!cookies.empty()) headers_ = curl_slist_append(headers_, ("Cookie: " + cookies).c_str());
    }
}

HttpExchange::~HttpExchange() {
    curl_slist_free_all(headers_);
}

void HttpExchange::Configure(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_URL, request_.Url.c_str());
    // Only web addresses: a stored address must not make curl read files or talk other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which would not be safe with transfers running
    // on several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    std::size_t bodyBytes = 0;
    for (const auto& part : request_.Body) bodyBytes += part.size();
    // curl does not copy POSTFIELDS, so a single part is sent straight from request_.Body. An
    // empty Body takes the other branch, where the first read returns 0 and the size below is 0.
    if (request_.Body.size() == 1) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request_.Body.front().data());
    } else {
        // Read out part after part; curl may start again (a reused connection that closed).
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &HttpExchange::OnRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &HttpExchange::OnSeek);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
        sent_ = 0;
    }
    // Without an explicit size curl would measure POSTFIELDS with strlen, stopping at a zero byte,
    // and would not know the length of a body that comes from OnRead.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyBytes));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.ConnectTimeout.count()));
    // Covers the whole transfer, connecting included. To curl a zero here means no limit, not an
    // immediate time-out.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.TotalTimeout.count()));
    // Lets curl refuse early when the reply announces its length; OnWrite enforces the same limit
    // on the bytes that really arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.MaxReplySize));
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpExchange::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpExchange::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
}

// Finds its place again from sent_ on each call, so no part index has to be kept. With parts of 3
// and 5 bytes, sent_ at 4 and room for 10, the first part lowers skip to 1, then 4 bytes come from
// the second and sent_ becomes 8. The next call skips both parts and returns 0, which curl takes
// as the end of the body.
std::size_t HttpExchange::OnRead(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* exchange = static_cast<HttpExchange*>(self);
    const std::size_t room = size * count;
    std::size_t written = 0;
    std::size_t skip = exchange->sent_;
    for (const auto& part : exchange->request_.Body) {
        if (written == room) break;
        if (skip >= part.size()) {
            skip -= part.size();
            continue;
        }
        const std::size_t take = std::min(part.size() - skip, room - written);
        std::memcpy(buffer + written, part.data() + skip, take);
        written += take;
        skip = 0;
    }
    exchange->sent_ += written;
    return written;
}

// Setting sent_ is the whole rewind, because OnRead derives its position from it. Only offsets
// from the start are supported.
int HttpExchange::OnSeek(void* self, curl_off_t offset, int origin) {
    auto* exchange = static_cast<HttpExchange*>(self);
    if (origin != SEEK_SET || offset < 0) return CURL_SEEKFUNC_CANTSEEK;
    exchange->sent_ = static_cast<std::size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

std::size_t HttpExchange::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* exchange = static_cast<HttpExchange*>(self);
    const std::size_t length = size * count;
    // Checked before the append, so body_ never grows past the limit; a reply of exactly
    // MaxReplySize bytes is still accepted.
    if (exchange->body_.size() + length > exchange->request_.MaxReplySize) {
        exchange->tooLarge_ = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    exchange->body_.append(data, length);
    return length;
}

std::size_t HttpExchange::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* exchange = static_cast<HttpExchange*>(self);
    const std::size_t length = size * count;
    if (length > 5 && std::strncmp(data, "HTTP/", 5) == 0) {
        // "HTTP/1.1 404 Not Found": keep the reason of the last status line.
        auto line = Trimmed(data, length);
        // In the example the spaces are at 8 and 12, so the reason is "Not Found". A line without
        // a second space, such as "HTTP/2 200", leaves it empty and clears the reason of an
        // earlier status line.
        auto first = line.find(' ');
        auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        exchange->reason_ = second == std::string::npos ? std::string() : line.substr(second + 1);
    } else if (exchange->request_.Cookies && length > 11 && strncasecmp(data, "Set-Cookie:", 11) == 0) {
        exchange->request_.Cookies->SetCookie(Trimmed(data + 11, length - 11));
    }
    return length;
}

// Call it before the handle is reset, since the status is read from it. A 404 or 500 still arrives
// as CURLE_OK and keeps its status and body; only a failed transfer sets Error. The exception is
// stored rather than thrown, so it can travel to another thread. body_ and reason_ are moved out,
// so the outcome can be collected only once.
HttpResponse HttpExchange::Finish(CURL* easy, CURLcode code) {
    HttpResponse response;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.Status);
    const std::string cause = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(code);
    const std::string where = " (" + request_.Url + ")";
    auto fail = [&](CommunicationErrorKind kind, const std::string& what) {
        response.Error = std::make_exception_ptr(CommunicationException(kind, what + ": " + cause + where));
    };
    switch (code) {
        case CURLE_OK:
            response.Reason = std::move(reason_);
            response.Body = std::move(body_);
            break;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            fail(CommunicationErrorKind::InvalidAddress, "The service address is not usable");
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            fail(CommunicationErrorKind::HostNotFound, "The service host was not found");
            break;
        case CURLE_COULDNT_CONNECT:
            fail(CommunicationErrorKind::ConnectionFailed, "Could not connect to the service");
            break;
        case CURLE_OPERATION_TIMEDOUT:
            fail(CommunicationErrorKind::Timeout, "The service did not answer in time");
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            fail(CommunicationErrorKind::Aborted, "The call was given up: the program ends");
            break;
        case CURLE_FILESIZE_EXCEEDED:
            fail(CommunicationErrorKind::ReplyTooLarge,
                 "The reply is over the limit of " + std::to_string(request_.MaxReplySize) + " bytes");
            break;
        case CURLE_WRITE_ERROR:
            // curl reports the same code for any refused write; the flag tells the size limit
            // apart from other causes, which fall through to Transport.
            if (tooLarge_) {
                fail(CommunicationErrorKind::ReplyTooLarge,
                     "The reply is over the limit of " + std::to_string(request_.MaxReplySize) + " bytes");
                break;
            }
            [[fallthrough]];
        default:
            fail(CommunicationErrorKind::Transport, "The exchange with the service failed");
            break;
    }
    // A transfer that broke off midway may already have a status such as 200; clearing it keeps a
    // failure from looking like a reply.
    if (response.Error) response.Status = 0;
    return response;
}

}  // namespace platform
