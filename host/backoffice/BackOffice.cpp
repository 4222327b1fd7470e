/*
 * Runs an HTTP server on the loopback address that answers SOAP posts for two services and serves
 * web pages. A post goes through Serve, which checks the media type, reads the envelope and
 * records the request, and then through Reply, where a hook may answer before the built-in data
 * does. Requests run on the server's threads, so mutex_ guards the hooks, gates and recorded
 * requests they share with callers. lifecycle_ keeps Start and Stop from overlapping.
 */
#include "host/backoffice/BackOffice.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "host/backoffice/ApprovalPages.h"
#include "host/backoffice/BackOfficeTexts.h"
#include "host/backoffice/BranchPages.h"
#include "host/backoffice/FormPages.h"
#include "host/backoffice/HistoryPages.h"
#include "host/backoffice/SitePages.h"
#include "host/backoffice/RequestLog.h"
#include "host/backoffice/SoapEnvelope.h"

namespace host {

namespace {

constexpr std::string_view Host = "127.0.0.1";
constexpr std::string_view XmlContentType = "text/xml; charset=utf-8";
constexpr std::string_view TextContentType = "text/plain; charset=utf-8";

// A path as a route pattern: the routes are regular expressions.
std::string RoutePattern(std::string_view path) {
    // Only the dot is escaped, so "/a.b" becomes "/a\.b" and does not match "/axb". Other
    // characters go in unchanged, so a path must not contain further regular expression signs.
    std::string pattern;
    for (char c : path) {
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

bool IsXmlMediaType(std::string_view contentType) {
    // Parameters after the semicolon do not count: "Text/XML ; charset=utf-8" is cut to "Text/XML
    // ", trimmed and lowered to "text/xml". Without a semicolon the whole text is taken.
    auto type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    std::string lower(type);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "text/xml";
}

std::string Unquoted(std::string_view action) {
    // The size check keeps a lone quote character, which is both first and last, from being taken
    // for a quoted text.
    if (action.size() >= 2 && action.front() == '"' && action.back() == '"') {
        action = action.substr(1, action.size() - 2);
    }
    return std::string(action);
}

// The operation a SOAPAction names: what follows the service's prefix, else the last segment.
std::string ActionOperation(std::string_view soapAction, std::string_view prefix) {
    // With the prefix "urn:hr/", "urn:hr/Login" gives "Login". Under a different prefix,
    // "urn:other/Punch" gives "Punch" through the last slash, and a text without a slash comes
    // back whole.
    auto action = Unquoted(soapAction);
    if (action.size() > prefix.size() && action.compare(0, prefix.size(), prefix) == 0) {
        return action.substr(prefix.size());
    }
    auto slash = action.rfind('/');
    return slash == std::string::npos ? action : action.substr(slash + 1);
}

}  // namespace

BackOffice::BackOffice() : BackOffice(Options{}) {}

BackOffice::BackOffice(Options options) : options_(std::move(options)) {}

// The handlers use this object and the server thread is still joinable while it runs; destroying a
// joinable std::thread would end the process.
BackOffice::~BackOffice() {
    Stop();
}

void BackOffice::Start() {
    std::lock_guard lifecycle(lifecycle_);
    if (server_) throw std::logic_error("the back office is already running");
    if (!options_.logFile.empty()) log_ = std::make_unique<RequestLog>(options_.logFile);

    auto server = std::make_unique<httplib::Server>();
    // Without it a small exchange waits for the delayed acknowledgement.
    server->set_tcp_nodelay(true);
    // One request per connection: an idle kept-alive connection would hold Stop for the
    // whole keep-alive time-out, and a new loopback connection costs next to nothing.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    // The library's default on Linux is SO_REUSEPORT, which lets a second server bind a port
    // another one listens on and split the requests with it. SO_REUSEADDR alone still allows a
    // quick restart on the same port.
    server->set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Makes the handler for one service. The path a request was posted to decides the service,
    // whatever its headers or body say. The request is built per call, and Serve fills in what it
    // reads from the envelope.
    auto route = [this](SoapService service) {
        return [this, service](const httplib::Request& httpRequest, httplib::Response& httpResponse) {
            SoapRequest request;
            request.service = service;
            request.time = std::chrono::system_clock::now();
            request.soapAction = httpRequest.get_header_value("SOAPAction");
            request.contentType = httpRequest.get_header_value("Content-Type");
            request.body = httpRequest.body;
            auto answer = Serve(service, request);
            httpResponse.status = answer.status;
            httpResponse.set_content(answer.body, answer.contentType.c_str());
        };
    };
    server->Post(RoutePattern(wire::HrServicePath), route(SoapService::HrService));
    server->Post(RoutePattern(wire::DirectoryPath), route(SoapService::Directory));
    // The group "(.*)" captures the page name behind the web path; the query is not part of the
    // matched path.
    server->Get(RoutePattern(wire::WebPath) + "(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        // The sources are asked in turn and the first one that knows the name wins, so the order
        // matters if two of them ever share a name.
        auto page = formpages::Page(request.matches[1].str());
        if (!page) page = sitepages::Page(request.matches[1].str());
        if (!page) page = branchpages::Page(request.matches[1].str(), data_);
        if (!page) page = approvalpages::Page(request.matches[1].str());
        if (!page) page = historypages::Page(request.matches[1].str());
        response.status = page ? 200 : 404;
        response.set_content(page.value_or("<p>Not found</p>"), "text/html; charset=utf-8");
    });
    // Saving works on the same data_ that builds the branch pages and answers the SOAP calls.
    server->Post(RoutePattern(std::string(wire::WebPath) + std::string(branchpages::SaveLocation)),
                 [this](const httplib::Request& request, httplib::Response& response) {
                     const auto answer = branchpages::Save(request.body, data_);
                     response.status = answer.status;
                     response.set_content(answer.text, std::string(TextContentType).c_str());
                 });

    // Port 0 asks the system for a free port, and the bind returns the one it got. A fixed port
    // yields itself, or -1 when it cannot be bound.
    int port = options_.port == 0
                   ? server->bind_to_any_port(std::string(Host))
                   : (server->bind_to_port(std::string(Host), options_.port) ? options_.port : -1);
    if (port <= 0) {
        // The log was opened before the bind, so a failed start closes it again. server_ is still
        // empty at this point, which lets Start be tried again.
        log_.reset();
        throw std::runtime_error("the back office cannot listen on port " + std::to_string(options_.port));
    }
    // Tells the wait below that listening has already ended. Without it a listen that fails at
    // once would leave Start spinning forever, as is_running would never become true.
    auto listenEnded = std::make_shared<std::atomic<bool>>(false);
    // The thread holds a plain pointer. It stays valid when the unique_ptr is moved into server_,
    // and Stop joins the thread before it destroys the server.
    thread_ = std::thread([raw = server.get(), listenEnded] {
        raw->listen_after_bind();
        listenEnded->store(true);
    });
    // stop() only takes effect once the accept loop runs.
    while (!server->is_running() && !listenEnded->load()) std::this_thread::yield();
    server_ = std::move(server);
    // Set last, because a port other than 0 is what IsRunning reports as running.
    port_ = port;
}

void BackOffice::Stop() {
    std::lock_guard lifecycle(lifecycle_);
    {
        // The gates are released before the join, and even when no server runs: a handler still
        // held at a gate would keep the server thread from finishing.
        std::lock_guard lock(mutex_);
        for (const auto& gate : gates_) gate->Release();
    }
    if (!server_) return;
    server_->stop();
    // The join comes before both resets because the thread works on the server object and a
    // request still being answered may write to the log.
    if (thread_.joinable()) thread_.join();
    server_.reset();
    log_.reset();
    port_ = 0;
}

bool BackOffice::IsRunning() const {
    return port_ != 0;
}

int BackOffice::Port() const {
    return port_;
}

std::string BackOffice::BaseAddress() const {
    return "http://" + std::string(Host) + ":" + std::to_string(Port());
}

std::string BackOffice::ServiceAddress() const {
    return BaseAddress() + std::string(wire::HrServicePath);
}

std::string BackOffice::DirectoryAddress() const {
    return BaseAddress() + std::string(wire::DirectoryPath);
}

std::string BackOffice::WebBaseAddress() const {
    return BaseAddress() + std::string(wire::WebPath);
}

void BackOffice::SetHook(SoapService service, const std::string& operation, SoapHook hook) {
    std::lock_guard lock(mutex_);
    // There is one hook per service and operation, so a new one replaces the old, including one
    // that Hold installed.
    hooks_[{service, operation}] = std::move(hook);
}

void BackOffice::ClearHook(SoapService service, const std::string& operation) {
    std::lock_guard lock(mutex_);
    hooks_.erase({service, operation});
}

std::shared_ptr<ReplyGate> BackOffice::Hold(SoapService service, const std::string& operation,
                                            SoapHook then) {
    auto gate = std::make_shared<ReplyGate>();
    std::lock_guard lock(mutex_);
    gates_.push_back(gate);
    // The hook shares ownership of the gate, so the gate lives on even if the caller drops its
    // pointer. Once past the gate, the request is answered by then, or by the built-in data when
    // then is empty.
    hooks_[{service, operation}] = [gate, then = std::move(then)](const SoapRequest& request) {
        gate->Pass();
        return then ? then(request) : SoapReply::Default();
    };
    return gate;
}

std::vector<SoapRequest> BackOffice::Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can look through it while further requests are being added.
    return requests_;
}

std::vector<SoapRequest> BackOffice::Requests(SoapService service, std::string_view operation) const {
    std::lock_guard lock(mutex_);
    std::vector<SoapRequest> found;
    for (const auto& request : requests_) {
        if (request.service == service && request.operation == operation) found.push_back(request);
    }
    return found;
}

void BackOffice::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

const ServiceWire& BackOffice::WireOf(SoapService service) const {
    // Any service other than Directory gets the HR settings, so a new service needs its own case
    // here.
    return service == SoapService::Directory ? options_.directory : options_.hrService;
}

void BackOffice::Record(const SoapRequest& request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // The file is written after the lock is released, so slow disk access does not hold up hooks
    // or readers of the list. log_ exists only when a log file was configured.
    if (log_) log_->Write(request);
}

BackOffice::Answer BackOffice::Serve(SoapService service, SoapRequest& request) {
    if (!IsXmlMediaType(request.contentType)) {
        // Refused requests are recorded too. This one is recorded before its envelope is read, so
        // it carries only the service, time, headers and body.
        Record(request);
        return {415, std::string(TextContentType), std::string(WrongMediaTypeText)};
    }
    auto read = SoapEnvelope::Read(request.body, request);
    if (read == SoapEnvelope::ReadResult::Ok) {
        // Worked out separately from the operation in the body, so a record shows both when the
        // two disagree.
        request.actionOperation = ActionOperation(request.soapAction, WireOf(service).actionPrefix);
    }
    // Recording comes before the answer, so a request that is held at a gate or delayed can
    // already be seen in Requests.
    Record(request);
    // A wrong SOAP version is answered with an XML fault and status 500, an unreadable body with
    // plain text and status 400. Only a request that was read well goes on to Reply.
    switch (read) {
        case SoapEnvelope::ReadResult::Ok:
            break;
        case SoapEnvelope::ReadResult::WrongVersion:
            return {500, std::string(XmlContentType),
                    SoapEnvelope::Fault("VersionMismatch", WrongVersionText)};
        default:
            return {400, std::string(TextContentType), std::string(UnreadableRequestText)};
    }
    // Standard exceptions thrown by a hook or by the data end here as well and reach the client as
    // a Server fault, while SoapClientError puts the blame on the sender.
    try {
        return Reply(service, request);
    } catch (const SoapClientError& error) {
        return {500, std::string(XmlContentType), SoapEnvelope::Fault("Client", error.what())};
    } catch (const std::exception& error) {
        return {500, std::string(XmlContentType), SoapEnvelope::Fault("Server", error.what())};
    }
}

BackOffice::Answer BackOffice::Reply(SoapService service, const SoapRequest& request) {
    // Quotes around the action are optional, but otherwise it must equal prefix plus operation
    // exactly, letter case included. Both checks come before the hook lookup, so a hook never sees
    // a mismatched request.
    const auto& wire = WireOf(service);
    // A real SOAP stack dispatches on the action and the namespace: a mismatch is the sender's fault.
    if (Unquoted(request.soapAction) != wire.actionPrefix + request.operation) {
        throw SoapClientError("The SOAP action '" + request.soapAction + "' does not name the operation '" +
                              request.operation + "'.");
    }
    if (request.operationNamespace != wire.serviceNamespace) {
        throw SoapClientError("The operation '" + request.operation + "' is not in the namespace '" +
                              wire.serviceNamespace + "'.");
    }
    // The hook is copied under the lock and called without it. A hook may wait at a gate, and Stop
    // needs the same mutex to release that gate, so calling it under the lock would block both for
    // good. It also lets a hook call SetHook or Requests.
    SoapHook hook;
    {
        std::lock_guard lock(mutex_);
        auto it = hooks_.find({service, request.operation});
        if (it != hooks_.end()) hook = it->second;
    }
    auto reply = hook ? hook(request) : SoapReply::Default();
    if (reply.kind == SoapReply::Kind::Default) {
        // The data's reply overwrites the whole object, so the hook's delay is saved and put back.
        // A hook that returns the default kind with a delay of 200 ms thus gets the normal answer,
        // 200 ms late.
        auto delay = reply.delay;
        reply = data_.Answer(request);
        reply.delay = delay;
    }
    // Sleeps on the thread that serves this request, with no lock held, so other requests can go
    // on meanwhile.
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);

    // The first three kinds carry their own status, so a hook can choose it. Raw text is sent as
    // it stands under the XML content type, which allows a malformed envelope; the remaining kinds
    // are wrapped in the operation's response envelope with status 200.
    switch (reply.kind) {
        case SoapReply::Kind::Fault:
            return {reply.status, std::string(XmlContentType), SoapEnvelope::Fault("Server", reply.text)};
        case SoapReply::Kind::Raw:
            return {reply.status, std::string(XmlContentType), reply.text};
        case SoapReply::Kind::HttpStatus:
            return {reply.status, std::string(TextContentType), reply.text};
        default:
            return {200, std::string(XmlContentType),
                    SoapEnvelope::Reply(wire.serviceNamespace, request.operation, reply)};
    }
}

}  // namespace host
