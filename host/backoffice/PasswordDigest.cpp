/*
 * Turns a password into a self-describing text digest and checks a password against one. Make
 * draws a random salt, so the same password gives a different digest each time. Matches takes the
 * salt, iteration count and hash length from the digest, repeats the derivation and compares the
 * results.
 */
#include "host/backoffice/PasswordDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace host {

namespace {

constexpr std::string_view Scheme = "pbkdf2-sha256";
// Used for new digests only; Matches reads the count stored in each digest, so changing this
// leaves existing ones valid.
constexpr int Iterations = 50000;
constexpr std::size_t SaltSize = 16;
constexpr std::size_t HashSize = 32;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

bool FromHex(std::string_view text, std::vector<unsigned char>& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Requires both characters to be used: "3g" stops after the 3 and is refused.
        if (error != std::errc() || end != text.data() + i + 2) return false;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

std::vector<unsigned char> Hash(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
                                std::size_t size) {
    std::vector<unsigned char> hash(size);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(size),
                          hash.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

}  // namespace

std::string PasswordDigest::Make(std::string_view password) {
    std::vector<unsigned char> salt(SaltSize);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const auto hash = Hash(password, salt, Iterations, HashSize);
    return std::string(Scheme) + "$" + std::to_string(Iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
           Hex(hash.data(), hash.size());
}

bool PasswordDigest::Matches(std::string_view digest, std::string_view password) {
    std::array<std::string_view, 4> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The last part takes all that remains, so a surplus '$' ends up in the hash text and
        // fails as hex.
        const auto end = i + 1 < parts.size() ? digest.find('$') : digest.size();
        if (end == std::string_view::npos) return false;
        parts[i] = digest.substr(0, end);
        // The last part has no '$' to skip, so the length is capped at what is left.
        digest.remove_prefix(std::min(digest.size(), end + 1));
    }
    if (parts[0] != Scheme) return false;
    int iterations = 0;
    const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    // The upper bound limits the work a stored digest can demand.
    if (error != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 || iterations > 10000000)
        return false;
    std::vector<unsigned char> salt, expected;
    // An empty hash must be refused, since comparing zero bytes would succeed for every password.
    if (!FromHex(parts[2], salt) || !FromHex(parts[3], expected) || salt.empty() || expected.empty()) return false;
    const auto hash = Hash(password, salt, iterations, expected.size());
    // Takes the same time wherever the first difference lies.
    return CRYPTO_memcmp(hash.data(), expected.data(), hash.size()) == 0;
}

}  // namespace host
