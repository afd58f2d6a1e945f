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

// One context per thread, made on first use and reused: making and freeing one
// costs about as much as hashing a short name.
EVP_MD_CTX* ThreadContext() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                                   &EVP_MD_CTX_free);
    return ctx.get();
}

} // namespace

bool TQxMd5(const void* data, std::size_t size, std::uint8_t (&digest)[16]) {
    const EVP_MD* method = Md5Method();
    EVP_MD_CTX* ctx = ThreadContext();
    if (method == nullptr || ctx == nullptr) {
        return false;
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    if (EVP_DigestInit_ex(ctx, method, nullptr) != 1 || EVP_DigestUpdate(ctx, data, size) != 1 ||
        EVP_DigestFinal_ex(ctx, out, &outSize) != 1 || outSize != sizeof digest) {
        return false;
    }
    for (unsigned int i = 0; i < outSize; ++i) {
        digest[i] = out[i];
    }
    return true;
}
