#include "uStoredCredential.h"

#include "TextFile.h"

#include <array>
#include <cstdint>
#include <QByteArray>
#include <string_view>

namespace {
// Stored files depend on this key: changing it makes every stored login unreadable.
constexpr std::string_view CipherKey = "Quillmark keeps mail logins out of plain sight: 7Hq2#Z";
static_assert(CipherKey.size() == 54);

// RC4 is symmetric: the same call enciphers and deciphers.
QByteArray Rc4(QByteArray data)
{
    std::array<std::uint8_t, 256> state{};
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = static_cast<std::uint8_t>(j + state[i] +
                                      static_cast<std::uint8_t>(CipherKey[i % CipherKey.size()]));
        std::swap(state[i], state[j]);
    }
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (char& byte : data) {
        a = static_cast<std::uint8_t>(a + 1);
        b = static_cast<std::uint8_t>(b + state[a]);
        std::swap(state[a], state[b]);
        const std::uint8_t keystream = state[static_cast<std::uint8_t>(state[a] + state[b])];
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ keystream);
    }
    return data;
}
} // namespace

QString EncryptStoredCredential(const QString& Plain)
{
    if (Plain.isEmpty())
        return {};
    return QString::fromLatin1(Rc4(Plain.toUtf8()).toBase64());
}

QString DecryptStoredCredential(const QString& Stored)
{
    if (Stored.isEmpty())
        return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(Stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns anything outside Latin-1 into '?', which base64 rejects as well.
    if (!decoded)
        return {};
    return DecodeText(Rc4(*decoded));
}
