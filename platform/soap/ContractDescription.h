#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/soap/OperationDescription.h"

namespace platform {

// A service contract: its namespace, its operations by name and a default address for
// clients made without one.
class ContractDescription {
  public:
    ContractDescription(std::string ns, std::vector<OperationDescription> operations,
                        std::string defaultAddress = {});

    const std::string& Namespace() const { return namespace_; }
    const std::string& DefaultAddress() const { return defaultAddress_; }
    const std::vector<OperationDescription>& Operations() const { return operations_; }
    // Throws std::invalid_argument for an operation the contract does not have.
    const OperationDescription& Operation(const std::string& name) const;
    bool HasOperation(const std::string& name) const;

    // Response and result element names from the operation name.
    static OperationDescription Wrapped(std::string name, std::string action,
                                        std::vector<std::string> parameterNames, SoapResultKind kind);

  private:
    std::string namespace_;
    std::vector<OperationDescription> operations_;
    std::map<std::string, std::size_t> byName_;
    std::string defaultAddress_;
};

}  // namespace platform
