/*
 * Holds a contract's operations in the order given and finds them by name through an index map
 * filled once in the constructor.
 */
#include "platform/soap/ContractDescription.h"

#include <stdexcept>

namespace platform {

ContractDescription::ContractDescription(std::string ns, std::vector<OperationDescription> operations,
                                         std::string defaultAddress)
    : namespace_(std::move(ns)),
      operations_(std::move(operations)),
      defaultAddress_(std::move(defaultAddress)) {
    // emplace keeps the first entry, so of two operations with the same name the later one is not
    // found by name, though Operations() still lists it. Positions, unlike pointers, stay valid
    // when the object is copied.
    for (std::size_t i = 0; i < operations_.size(); ++i) byName_.emplace(operations_[i].Name, i);
}

const OperationDescription& ContractDescription::Operation(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) throw std::invalid_argument("the contract has no operation " + name);
    return operations_[it->second];
}

bool ContractDescription::HasOperation(const std::string& name) const {
    return byName_.count(name) != 0;
}

OperationDescription ContractDescription::Wrapped(std::string name, std::string action,
                                                  std::vector<std::string> parameterNames,
                                                  SoapResultKind kind) {
    OperationDescription op;
    // Built before name is moved away below: "Add" gives "AddResponse" and "AddResult".
    op.ResponseElement = name + "Response";
    op.ResultElement = name + "Result";
    op.Name = std::move(name);
    op.Action = std::move(action);
    op.ParameterNames = std::move(parameterNames);
    op.ResultKind = kind;
    return op;
}

}  // namespace platform
