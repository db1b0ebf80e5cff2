#pragma once

// The cipher framing of stored values.
//
// For a storage key K and a plain text P: k = min(|K|, 32) bytes of K are the start of the 32-byte
// AES-256 key and s = 32 - k fresh random salt bytes its end. The record is the salt, one byte
// holding the padding count pad = (16 - |P| mod 16) mod 16, then P followed by pad zero bytes,
// enciphered 16 bytes at a time, each block on its own (no chaining, no IV). The layout is fixed:
// records written by earlier versions must keep deciphering.
//
//   | salt (s bytes) | pad (1 byte) | AES-256 blocks (|P| + pad bytes) |
//
// The one-shot forms are built on the incremental ones; both work on byte arrays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

using ByteArray = std::vector<std::uint8_t>;

class Aes256 {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;

    // `key` is the storage key's bytes; only its first 32 are used.
    explicit Aes256(const ByteArray& key);
    Aes256(const std::uint8_t* key, std::size_t keyLength);
    ~Aes256();
    Aes256(const Aes256&) = delete;
    Aes256& operator=(const Aes256&) = delete;

    // One-shot forms. `out` is replaced; the result is its length. A record that cannot have been
    // written by `encrypt` deciphers to nothing (length 0).
    static std::size_t encrypt(const ByteArray& key, const ByteArray& plain, ByteArray& encrypted);
    static std::size_t encrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* plain,
                               std::size_t plainLength, ByteArray& encrypted);
    static std::size_t decrypt(const ByteArray& key, const ByteArray& encrypted, ByteArray& plain);
    static std::size_t decrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* encrypted,
                               std::size_t encryptedLength, ByteArray& plain);

    // Incremental encryption: start with the whole plain length (it fixes the padding count and
    // draws the salt), feed the plain bytes in any pieces, end. `encrypted` is cleared by start and
    // appended to afterwards; each call returns its length so far.
    std::size_t encrypt_start(std::size_t plainLength, ByteArray& encrypted);
    std::size_t encrypt_continue(const ByteArray& plain, ByteArray& encrypted);
    std::size_t encrypt_continue(const std::uint8_t* plain, std::size_t length, ByteArray& encrypted);
    std::size_t encrypt_end(ByteArray& encrypted);

    // Incremental decryption: start with the whole record length, feed the record in any pieces
    // (bytes beyond the announced length are ignored), end. `plain` is appended to; end returns
    // the plain length, 0 for a damaged record (and then `plain` is cleared).
    std::size_t decrypt_start(std::size_t encryptedLength);
    std::size_t decrypt_continue(const ByteArray& encrypted, ByteArray& plain);
    std::size_t decrypt_continue(const std::uint8_t* encrypted, std::size_t length, ByteArray& plain);
    std::size_t decrypt_end(ByteArray& plain);

    // After decrypt_end: the record was too short for its salt and padding byte, its padding count
    // was above 15 or longer than its blocks, its blocks were not whole, it ended early, or its
    // padding did not decipher to zero bytes. Such a record reads as missing.
    bool damaged() const { return damaged_; }
    // After encrypt_end: the cipher library refused (never expected); the output is unusable.
    bool failed() const { return failed_; }

    std::size_t saltLength() const { return saltLength_; }

private:
    enum class Phase { Idle, Salt, PadByte, Blocks, Done };

    bool initCipher(bool encrypting);
    // Runs `blocks` whole blocks from `in` to `out` (which has room for them).
    bool cipherBlocks(const std::uint8_t* in, std::size_t blocks, std::uint8_t* out);
    void keepDecipheredBlock(const std::uint8_t* block, ByteArray& plain);
    void reject();

    std::array<std::uint8_t, kKeySize> key_{};
    std::size_t saltLength_ = 0;
    EVP_CIPHER_CTX* ctx_ = nullptr;

    std::array<std::uint8_t, kBlockSize> buffer_{};
    std::size_t buffered_ = 0;
    std::size_t padding_ = 0;

    // Decryption bookkeeping.
    Phase phase_ = Phase::Idle;
    std::size_t recordLength_ = 0;
    std::size_t consumed_ = 0;     // record bytes taken so far, never more than recordLength_
    std::size_t blocksLeft_ = 0;   // cipher blocks still to come
    std::size_t plainLeft_ = 0;    // plain bytes still to keep
    std::size_t plainLength_ = 0;  // plain bytes kept
    bool damaged_ = false;
    bool failed_ = false;
};
