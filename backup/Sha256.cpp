/*
 * Wraps one OpenSSL digest context: the constructor starts it, Update feeds it and HexDigest ends
 * it, once per object, with OpenSSL failures raised as std::runtime_error.
 */
#include "backup/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace backup {

struct Sha256::Context {
  struct Free {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> md{EVP_MD_CTX_new()};
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  if (!context_->md || EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::Update(const void* data, size_t size) {
  // An empty input leaves the digest as it is, whatever the pointer.
  if (size > 0 && EVP_DigestUpdate(context_->md.get(), data, size) != 1) throw std::runtime_error("SHA-256 failed");
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md.get(), digest, &length) != 1) throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 gives a7.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::string Sha256::Of(std::string_view bytes) {
  Sha256 sum;
  sum.Update(bytes.data(), bytes.size());
  return sum.HexDigest();
}

}  // namespace backup
