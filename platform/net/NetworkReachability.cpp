/*
 * Reads the reachability of one target and reports changes of it. ReadFlags is the single source
 * of an answer, used by GetFlags, when scheduling and when the conditions change. A change goes
 * from ConditionsChanged, which compares and posts, to Deliver, which the loop runs to call the
 * callback. mutex_ guards the callback, the loop and the last flags, and is not held while flags
 * are read or the callback runs.
 */
#include "platform/net/NetworkReachability.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HostNetwork.h"
#include "platform/net/NetworkConditions.h"

namespace platform {
namespace {

// The shared pointer keeps the conditions alive as long as the reachability object, whose
// destructor still calls them.
std::shared_ptr<NetworkConditions> CurrentConditions() {
    return Environment::Current().Service<NetworkConditions>().shared_from_this();
}

// The host's first IPv4 address in host byte order; nullopt when it does not resolve.
std::optional<std::uint32_t> Resolve(const std::string& host) {
    if (host.empty()) return std::nullopt;
    in_addr literal{};
    // A dotted address is taken as it is, with no name lookup.
    if (::inet_pton(AF_INET, host.c_str(), &literal) == 1) return ntohl(literal.s_addr);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    const auto address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return address;
}

}  // namespace

NetworkReachability::NetworkReachability(std::shared_ptr<NetworkConditions> conditions, Target target)
    : conditions_(std::move(conditions)), target_(std::move(target)) {}

std::shared_ptr<NetworkReachability> NetworkReachability::CreateWithName(const std::string& host) {
    return std::shared_ptr<NetworkReachability>(
        new NetworkReachability(CurrentConditions(), Target{host, {}}));
}

std::shared_ptr<NetworkReachability> NetworkReachability::CreateWithAddress(
    std::array<std::uint8_t, 4> ipv4) {
    return std::shared_ptr<NetworkReachability>(
        new NetworkReachability(CurrentConditions(), Target{std::nullopt, ipv4}));
}

NetworkReachability::~NetworkReachability() {
    conditions_->Unschedule(this);
}

std::optional<std::uint32_t> NetworkReachability::ReadFlags() const {
    // Failure wins over forced flags, and both come before the host is looked at, so an override
    // needs no routing table or name lookup.
    if (conditions_->ReadFails()) return std::nullopt;
    if (auto forced = conditions_->ForcedFlags()) return forced;
    const auto network = HostNetwork::Read();
    if (!network) return std::nullopt;
    if (target_.host) {
        const auto address = Resolve(*target_.host);
        return address ? network->FlagsFor(*address) : 0;
    }
    return network->FlagsFor(HostNetwork::ToHostOrder(target_.address));
}

bool NetworkReachability::GetFlags(std::uint32_t& flags) const {
    const auto read = ReadFlags();
    if (!read) return false;
    flags = *read;
    return true;
}

bool NetworkReachability::SetCallback(std::function<void(std::uint32_t)> callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
    return true;
}

bool NetworkReachability::ScheduleWithRunLoop(RunLoop& loop) {
    conditions_->Schedule(shared_from_this(), loop);
    return true;
}

void NetworkReachability::Unschedule() {
    {
        std::lock_guard lock(mutex_);
        // With loop_ cleared, a delivery that is already posted returns without calling back.
        loop_ = nullptr;
    }
    conditions_->Unschedule(this);
}

void NetworkReachability::ConditionsChanged() {
    const auto flags = ReadFlags();
    std::lock_guard lock(mutex_);
    if (loop_ == nullptr || flags == lastFlags_) return;
    lastFlags_ = flags;
    // The task holds a weak reference, so a waiting report does not keep the object alive.
    std::weak_ptr<NetworkReachability> weak = weak_from_this();
    // A failed read is nullopt, which differs from flags 0 in the comparison above but reaches the
    // callback as 0.
    const std::uint32_t reported = flags.value_or(0);
    loop_->Post([weak, reported] {
        if (auto self = weak.lock()) self->Deliver(reported);
    });
}

void NetworkReachability::Deliver(std::uint32_t flags) {
    std::function<void(std::uint32_t)> callback;
    {
        std::lock_guard lock(mutex_);
        if (loop_ == nullptr) return;  // unscheduled since the change
        // Copied so that the callback can itself call SetCallback or Unschedule without locking
        // mutex_ twice.
        callback = callback_;
    }
    if (callback) callback(flags);
}

}  // namespace platform
