/*
 * Enciphers and deciphers records with AES-256 in ECB mode through OpenSSL. A record is the salt,
 * one byte with the padding count, then whole cipher blocks. The salt fills whatever part of the
 * 32-byte key the caller's key leaves open, so a reader has to take it in before the cipher can be
 * set up. The one-shot functions run a start, continue and end sequence that also accepts data in
 * pieces. A failure is noted on the way and the end call then empties the output, so the output
 * counts only after that call.
 */
#include "state/Aes256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// Fetched once: an implicit fetch on every initialisation would cost more than the cipher work of
// a short value.
const EVP_CIPHER* aes256Ecb() {
    static const EVP_CIPHER* cipher = [] {
        // If the fetch gives null, the built-in cipher object is used; either one is kept for the
        // rest of the process.
        const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
        return fetched ? fetched : EVP_aes_256_ecb();
    }();
    return cipher;
}

}  // namespace

Aes256::Aes256(const ByteArray& key) : Aes256(key.data(), key.size()) {}

Aes256::Aes256(const std::uint8_t* key, std::size_t keyLength) {
    // A longer key is cut to 32 bytes. A shorter one leaves its tail to the salt: a 16-byte key
    // makes saltLength_ 16, a 32-byte key makes it 0. A null context is caught later, in
    // initCipher.
    std::size_t k = std::min(keyLength, kKeySize);
    std::copy_n(key, k, key_.begin());
    saltLength_ = kKeySize - k;
    ctx_ = EVP_CIPHER_CTX_new();
}

Aes256::~Aes256() {
    EVP_CIPHER_CTX_free(ctx_);
    // An ordinary fill of memory that is about to go away may be optimised out; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(key_.data(), key_.size());
    OPENSSL_cleanse(buffer_.data(), buffer_.size());
}

std::size_t Aes256::encrypt(const ByteArray& key, const ByteArray& plain, ByteArray& encrypted) {
    return encrypt(key.data(), key.size(), plain.data(), plain.size(), encrypted);
}

std::size_t Aes256::encrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* plain,
                            std::size_t plainLength, ByteArray& encrypted) {
    Aes256 aes(key, keyLength);
    aes.encrypt_start(plainLength, encrypted);
    aes.encrypt_continue(plain, plainLength, encrypted);
    return aes.encrypt_end(encrypted);
}

std::size_t Aes256::decrypt(const ByteArray& key, const ByteArray& encrypted, ByteArray& plain) {
    return decrypt(key.data(), key.size(), encrypted.data(), encrypted.size(), plain);
}

std::size_t Aes256::decrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* encrypted,
                            std::size_t encryptedLength, ByteArray& plain) {
    Aes256 aes(key, keyLength);
    // decrypt_continue appends, so earlier contents have to go first.
    plain.clear();
    aes.decrypt_start(encryptedLength);
    aes.decrypt_continue(encrypted, encryptedLength, plain);
    return aes.decrypt_end(plain);
}

// The key must be complete, salt included, before this call: encrypt_start makes it after drawing
// the salt, decrypt_continue only once the padding byte is in. ECB takes no initialisation vector,
// hence the null after the key.
bool Aes256::initCipher(bool encrypting) {
    if (!ctx_ || EVP_CipherInit_ex(ctx_, aes256Ecb(), nullptr, key_.data(), nullptr, encrypting ? 1 : 0) != 1) {
        qe::logError("Aes256: the cipher library refused to set up AES-256-ECB");
        return false;
    }
    // The framing pads with its own zero bytes; the library must not add any.
    EVP_CIPHER_CTX_set_padding(ctx_, 0);
    return true;
}

bool Aes256::cipherBlocks(const std::uint8_t* in, std::size_t blocks, std::uint8_t* out) {
    if (blocks == 0) return true;
    // ECB enciphers every block on its own, so handing the library several whole blocks at once
    // gives exactly the block-by-block result.
    int outLength = 0;
    int inLength = static_cast<int>(blocks * kBlockSize);
    // With the library's padding off, whole blocks come out at once, so both lengths agree and no
    // final call is needed. With it on, deciphering would hold back the last block and fail this
    // test.
    if (EVP_CipherUpdate(ctx_, out, &outLength, in, inLength) != 1 || outLength != inLength) {
        qe::logError("Aes256: the cipher library refused a block");
        return false;
    }
    return true;
}

// --- encryption ------------------------------------------------------------------------------

std::size_t Aes256::encrypt_start(std::size_t plainLength, ByteArray& encrypted) {
    encrypted.clear();
    buffered_ = 0;
    failed_ = false;
    // The outer modulo turns a full 16 into 0: 20 bytes need (16 - 4) % 16 = 12, while 32 bytes
    // need 0. With a 16-byte key those 20 bytes make a record of 16 + 1 + 20 + 12 = 49.
    // plainLength must equal the total passed to encrypt_continue, because the count is written
    // before the text arrives.
    padding_ = (kBlockSize - plainLength % kBlockSize) % kBlockSize;
    encrypted.reserve(saltLength_ + 1 + plainLength + padding_);

    // A fresh salt for every write: the same value stored twice gives two different texts.
    qe::Random& random = qe::Random::shared();
    for (std::size_t i = 0; i < saltLength_; ++i) {
        std::uint8_t byte = random.nextByte();
        key_[kKeySize - saltLength_ + i] = byte;
        encrypted.push_back(byte);
    }
    encrypted.push_back(static_cast<std::uint8_t>(padding_));
    if (!initCipher(true)) failed_ = true;
    return encrypted.size();
}

std::size_t Aes256::encrypt_continue(const ByteArray& plain, ByteArray& encrypted) {
    return encrypt_continue(plain.data(), plain.size(), encrypted);
}

// Only whole blocks are enciphered here; a remainder waits in buffer_. With 10 bytes waiting and
// 30 arriving, 6 complete the first block, 16 go straight from the input and 8 wait for the next
// call.
std::size_t Aes256::encrypt_continue(const std::uint8_t* plain, std::size_t length, ByteArray& encrypted) {
    if (failed_ || length == 0) return encrypted.size();
    std::size_t used = 0;
    // Top up a partly filled block first.
    if (buffered_ > 0) {
        std::size_t take = std::min(length, kBlockSize - buffered_);
        std::copy_n(plain, take, buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_));
        buffered_ += take;
        used = take;
        if (buffered_ < kBlockSize) return encrypted.size();
        std::size_t at = encrypted.size();
        encrypted.resize(at + kBlockSize);
        if (!cipherBlocks(buffer_.data(), 1, encrypted.data() + at)) failed_ = true;
        buffered_ = 0;
    }
    std::size_t blocks = (length - used) / kBlockSize;
    if (blocks > 0 && !failed_) {
        std::size_t at = encrypted.size();
        encrypted.resize(at + blocks * kBlockSize);
        if (!cipherBlocks(plain + used, blocks, encrypted.data() + at)) failed_ = true;
        used += blocks * kBlockSize;
    }
    std::size_t rest = length - used;
    std::copy_n(plain + used, rest, buffer_.begin());
    buffered_ = rest;
    return encrypted.size();
}

std::size_t Aes256::encrypt_end(ByteArray& encrypted) {
    // A text of 20 bytes leaves 4 waiting, and 12 zeros complete the block, matching the count
    // already written. An empty text adds no block, so its record is just the salt and a padding
    // byte of 0.
    if (buffered_ > 0 && !failed_) {
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_), buffer_.end(), 0);
        std::size_t at = encrypted.size();
        encrypted.resize(at + kBlockSize);
        if (!cipherBlocks(buffer_.data(), 1, encrypted.data() + at)) failed_ = true;
    }
    buffered_ = 0;
    // No part of a failed record is handed out. A size of 0 means failure, since a finished record
    // has at least its padding byte.
    if (failed_) encrypted.clear();
    return encrypted.size();
}

// --- decryption ------------------------------------------------------------------------------

std::size_t Aes256::decrypt_start(std::size_t encryptedLength) {
    recordLength_ = encryptedLength;
    consumed_ = 0;
    buffered_ = 0;
    blocksLeft_ = 0;
    plainLeft_ = 0;
    plainLength_ = 0;
    damaged_ = false;
    phase_ = saltLength_ > 0 ? Phase::Salt : Phase::PadByte;
    // The record can be judged by its length alone before any byte arrives.
    if (encryptedLength < saltLength_ + 1) reject();
    return 0;
}

// Phase Done ends the loop in decrypt_continue; text already appended stays in the output until
// decrypt_end clears it.
void Aes256::reject() {
    damaged_ = true;
    phase_ = Phase::Done;
}

std::size_t Aes256::decrypt_continue(const ByteArray& encrypted, ByteArray& plain) {
    return decrypt_continue(encrypted.data(), encrypted.size(), plain);
}

// Takes pieces of any size, keeping its place in phase_ and consumed_. Under a 16-byte key, a
// 49-byte record gives 16 bytes to the key, 1 to the padding count and 32 to buffer_, as two
// blocks.
std::size_t Aes256::decrypt_continue(const std::uint8_t* encrypted, std::size_t length, ByteArray& plain) {
    // Never look at more than the record length announced at the start.
    length = std::min(length, recordLength_ - consumed_);
    std::size_t at = 0;
    while (at < length && phase_ != Phase::Done) {
        switch (phase_) {
            case Phase::Salt: {
                std::size_t saltSeen = consumed_;
                std::size_t take = std::min(length - at, saltLength_ - saltSeen);
                std::copy_n(encrypted + at, take,
                            key_.begin() + static_cast<std::ptrdiff_t>(kKeySize - saltLength_ + saltSeen));
                at += take;
                consumed_ += take;
                if (consumed_ == saltLength_) phase_ = Phase::PadByte;
                break;
            }
            case Phase::PadByte: {
                std::size_t pad = encrypted[at];
                ++at;
                ++consumed_;
                // This cannot wrap below zero, since decrypt_start has refused records shorter
                // than the salt and the padding byte.
                std::size_t body = recordLength_ - saltLength_ - 1;
                // The writer only ever produces whole blocks holding at least the padding; anything
                // else is a damaged record, and the plain length must not go below zero.
                if (pad >= kBlockSize || body % kBlockSize != 0 || body < pad) {
                    reject();
                    break;
                }
                padding_ = pad;
                blocksLeft_ = body / kBlockSize;
                plainLeft_ = body - pad;
                if (!initCipher(false)) {
                    reject();
                    break;
                }
                // A body without blocks is an empty text and is finished at once.
                phase_ = blocksLeft_ > 0 ? Phase::Blocks : Phase::Done;
                break;
            }
            case Phase::Blocks: {
                std::size_t take = std::min(length - at, kBlockSize - buffered_);
                std::copy_n(encrypted + at, take, buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_));
                buffered_ += take;
                at += take;
                consumed_ += take;
                if (buffered_ < kBlockSize) break;
                std::array<std::uint8_t, kBlockSize> clear{};
                buffered_ = 0;
                if (!cipherBlocks(buffer_.data(), 1, clear.data())) {
                    reject();
                    break;
                }
                keepDecipheredBlock(clear.data(), plain);
                OPENSSL_cleanse(clear.data(), clear.size());
                break;
            }
            case Phase::Idle:
            case Phase::Done:
                at = length;
                break;
        }
    }
    return plainLength_;
}

// plainLeft_ decides how much of a block is text: with 20 bytes left, the first block keeps 16 and
// the second keeps 4, and its other 12 must be zero. The padding is below 16, so only the last
// block can hold some.
void Aes256::keepDecipheredBlock(const std::uint8_t* block, ByteArray& plain) {
    std::size_t keep = std::min(plainLeft_, kBlockSize);
    plain.insert(plain.end(), block, block + keep);
    plainLeft_ -= keep;
    plainLength_ += keep;
    if (--blocksLeft_ > 0) return;
    // The last block: its padding must decipher to the zero bytes the writer put there. Anything
    // else means a record under another key or a damaged one.
    for (std::size_t i = keep; i < kBlockSize; ++i) {
        if (block[i] != 0) {
            reject();
            return;
        }
    }
    phase_ = Phase::Done;
}

std::size_t Aes256::decrypt_end(ByteArray& plain) {
    // A record that stopped before its announced length (or before its last block) is damaged.
    if (phase_ != Phase::Done) reject();
    buffered_ = 0;
    if (damaged_) {
        // clear() leaves the bytes in memory, so they are overwritten first. The 0 returned
        // afterwards is also the result for an empty text.
        if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
        plain.clear();
        plainLength_ = 0;
    }
    phase_ = Phase::Idle;
    return plainLength_;
}
