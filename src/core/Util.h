#pragma once
// General helpers: the level-file cipher, the MD5 digest, the wall-clock delay and small text tools.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/WallClockDelay.h"

namespace flasko {

// Text that is not valid Base64 or does not decipher to correctly padded data.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Util {
public:
    // The cipher key is a setting (the configuration's EncryptKeyWord); 32 bytes select AES-256.
    static constexpr std::string_view DefaultCipherKey = "60519436051943605194360519436051";
    static void SetCipherKey(std::string key);
    static const std::string& CipherKey();

    // AES in ECB mode with PKCS#7 padding over UTF-8 text, standard Base64 outside.
    static std::string Decrypt(std::string_view base64Text);  // throws CipherError
    static std::string Encrypt(std::string_view plainText);

    static std::string Base64Encode(std::string_view bytes);
    static std::string Base64Decode(std::string_view text);  // throws CipherError

    // 32 lowercase hexadecimal digits.
    static std::string CalculateMD5Hash(std::string_view text);

    // Waits `second` × 1000 ms (truncated) on a worker, then runs the callback on the main thread.
    static CancellationSource Delay(float second, std::function<void()> callback);

    // "#" + htmlStr parsed as an HTML colour (black when it does not parse), with `alpha`.
    static Color ColorHtmlString(std::string_view htmlStr, float alpha);
    static std::string ImgId(std::string_view imgUrl);
    static bool IsEmail(std::string_view text);
    static int ExtractFigure(std::string_view text);
    static bool RandomBool();
    static std::vector<int> Clone(const std::vector<int>& list) { return list; }
    static std::vector<std::vector<int>> Clone(const std::vector<std::vector<int>>& list) { return list; }
};

}  // namespace flasko
