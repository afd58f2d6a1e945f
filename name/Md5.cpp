#include "name/Md5.h"

#include <openssl/evp.h>

#include <memory>

namespace {

const EVP_MD* Md5Method() {
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
    // Fetched once: an implicit fetch on every digest costs more than hashing
    // a short string.
    static EVP_MD* const method = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return method;
#else
    return EVP_md5();
#endif
}

} // namespace

bool TQxMd5(const void* data, std::size_t size, std::uint8_t (&digest)[16]) {
    const EVP_MD* method = Md5Method();
    if (method == nullptr) {
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), method, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data, size) != 1 || EVP_DigestFinal_ex(ctx.get(), out, &outSize) != 1 ||
        outSize != sizeof digest) {
        return false;
    }
    for (unsigned int i = 0; i < outSize; ++i) {
        digest[i] = out[i];
    }
    return true;
}
