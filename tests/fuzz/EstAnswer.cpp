// What a certificate service answers, as it is and as the DER in it.
#include "services/cloud/Identity.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Of the corpus' own certificate.
constexpr const char *KEY = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgz6Ru6suyNNzFv8Ku
QglxGX1OuISMrSkhx3KjuCtl6zmhRANCAARYz5Uhe+Z0YiLhNwIWooYcr2bs9mPD
XY+0IIDbzblAxiuu4GFEiWwytYG/gsbj5EZNEYPxnR91dFy4ZwtrLAtR
-----END PRIVATE KEY-----
)";
constexpr std::time_t NOW = 1800000000; // it is valid then

std::string encode(const std::uint8_t *data, std::size_t size)
{
    std::string text((size + 2) / 3 * 4 + 1, '\0');
    text.resize(static_cast<std::size_t>(EVP_EncodeBlock(
        reinterpret_cast<unsigned char *>(text.data()), data, static_cast<int>(size))));
    return text;
}

// What is taken is a pair that can be read again.
void take(EVP_PKEY *key, const std::string &answer)
{
    const auto identity = cloud::takeAnswer(key, answer, NOW);
    if (identity && !cloud::readIdentity(identity->pem))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const cloud::Key key = cloud::readKey(KEY);
    take(key.get(), std::string(reinterpret_cast<const char *>(data), size));
    take(key.get(), encode(data, size));
    return 0;
}
