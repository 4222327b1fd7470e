#include "service/ServiceConnector.h"

#include "platform/store/UserDefaults.h"
#include "service/ServiceTexts.h"
#include "service/WireNames.h"

namespace hr {

ServiceConnector::ServiceConnector() {
    Init();
}

std::shared_ptr<HrServiceClient> ServiceConnector::Init() {
    auto stored = platform::UserDefaults::StandardUserDefaults().StringForKey(ServiceAddressKey);
    // Used exactly as stored: an address that is not usable gives a client whose calls fail.
    const std::string address =
        stored && !stored->empty() ? *stored : WireNames::Current().DefaultServiceAddress();
    platform::BasicHttpBinding binding;
    platform::EndpointAddress endpoint(address);
    client_ = std::make_shared<HrServiceClient>(binding, endpoint);
    return client_;
}

}  // namespace hr
