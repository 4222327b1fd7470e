/*
 * Lets curl's URL parser decide once, at construction, whether a text is an absolute http or https
 * address.
 */
#include "platform/soap/EndpointAddress.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace platform {

EndpointAddress::EndpointAddress(std::string uri) : uri_(std::move(uri)), isHttp_(IsAbsoluteHttpUrl(uri_)) {}

bool EndpointAddress::IsAbsoluteHttpUrl(const std::string& text) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url) return false;
    // No default scheme: "host/path" is not absolute.
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && scheme != nullptr &&
              host != nullptr && host[0] != '\0' &&
              (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
    // Either pointer may still be null after a failed get; curl_free accepts null.
    curl_free(scheme);
    curl_free(host);
    return ok;
}

}  // namespace platform
