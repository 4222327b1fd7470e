// A SOAP reply body, read as the result of a text, a boolean and an empty operation, with a
// success and an error status.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/soap/CommunicationException.h"
#include "platform/soap/ContractDescription.h"
#include "platform/soap/SoapEnvelope.h"

namespace {

// Reads the same body six times, once for each pairing of three operations and two statuses, so
// that one input reaches the handling of each result kind. The body goes straight to the envelope
// reader, with no connection involved.
constexpr const char* Ns = "http://tempuri.org/";

const platform::ContractDescription& Contract() {
    using platform::ContractDescription;
    using platform::SoapResultKind;
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // across inputs.
    static const ContractDescription contract(
        Ns,
        {ContractDescription::Wrapped("Login", "http://tempuri.org/IHrService/Login", {"a"},
                                      SoapResultKind::Text),
         ContractDescription::Wrapped("Flag", "http://tempuri.org/IHrService/Flag", {},
                                      SoapResultKind::Boolean),
         ContractDescription::Wrapped("Ping", "http://tempuri.org/IHrService/Ping", {},
                                      SoapResultKind::None)},
        "http://127.0.0.1:1/none");
    return contract;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const char* operation : {"Login", "Flag", "Ping"}) {
        for (long status : {200L, 500L}) {
            // The try sits inside both loops: a CommunicationException for one pairing must not
            // keep the remaining ones from being read.
            try {
                platform::SoapEnvelope::ReadReply(Ns, Contract().Operation(operation), status, body);
            } catch (const platform::CommunicationException&) {
            }
        }
    }
    return 0;
}
