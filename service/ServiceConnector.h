#pragma once

#include <memory>

#include "service/HrServiceClient.h"

namespace hr {

// Where the back-office client is made: for the stored service address, or for the built-in
// default when none (or an empty one) is stored. The setting is read once, when the
// connector is made.
class ServiceConnector {
  public:
    ServiceConnector();

    // Builds the client, keeps it and returns it.
    std::shared_ptr<HrServiceClient> Init();
    const std::shared_ptr<HrServiceClient>& Client() const { return client_; }

  private:
    std::shared_ptr<HrServiceClient> client_;
};

}  // namespace hr
