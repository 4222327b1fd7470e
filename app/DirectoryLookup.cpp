/*
 * Looks up a service code in the directory and turns the answer into session values. The steps run
 * in order: Request fetches the text, FirstEntry parses it, and CopyToSession writes the entry to
 * the delegate. Unusable data ends in RecordReader::Refuse, which must not return, since the lines
 * after it use the value just checked.
 */
#include "app/DirectoryLookup.h"

#include "app/AppDelegate.h"
#include "platform/core/Decimal.h"
#include "platform/core/Exceptions.h"
#include "service/RecordReader.h"
#include "service/ServiceDirectoryClient.h"
#include "service/WireNames.h"

namespace hr {

std::optional<std::string> DirectoryLookup::Request(const std::optional<std::string>& serviceCode) {
    ServiceDirectoryClient client;
    return client.GetServiceInfo(serviceCode, WireNames::Current().DirectoryRequestTag());
}

ServiceInfo DirectoryLookup::FirstEntry(const std::optional<std::string>& reply) {
    if (!reply) RecordReader::Refuse("the directory sent no reply text");
    auto entries = RecordReader::ReadServiceInfoList(*reply);
    if (entries.empty()) RecordReader::Refuse("the directory sent an empty list");
    return entries.front();
}

void DirectoryLookup::CopyToSession(const ServiceInfo& entry, AppDelegate& app) {
    if (!entry.LatestVersion) RecordReader::Refuse("the directory entry has no latest version");
    try {
        app.LatestVersion = platform::Decimal::Parse(*entry.LatestVersion);
    } catch (const platform::FormatException&) {
        RecordReader::Refuse("the directory entry's latest version is not a decimal number");
    }
    // Missing values become empty text, so nothing from an earlier lookup stays behind in the
    // session.
    app.ForceUpdate = entry.ForceUpdate.value_or("");
    app.DownloadAddress = entry.DownloadAddress.value_or("");
    app.WebBaseAddress = entry.WebBaseAddress.value_or("");
}

}  // namespace hr
