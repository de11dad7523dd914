/*
 * Keeps the changeable part of the configuration in one static object and derives addresses and
 * folders from it. Settings given to ApplySettings are checked before anything is stored, while
 * the addresses are built anew on each call and so follow the latest settings. The paths are
 * computed once by Init and stay empty until then.
 */
#include "profile/GameConfig.h"

#include <stdexcept>

#include "engine/ProfileFolder.h"

namespace flasko {

namespace fs = std::filesystem;

namespace {

struct ConfigState {
    GameConfigSettings settings;
    int totalSpecialCount = 0;
    fs::path baseDataPath, imageCachePath, imageDownloadPath, dbPath;
};

// The object is built on the first call, so it is ready even for code that runs during static
// initialization. Later reads and writes take no lock.
ConfigState& State() {
    static ConfigState state;
    return state;
}

void RequireCipherKey(const std::string& key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        throw std::invalid_argument("EncryptKeyWord must be 16, 24 or 32 bytes, got " +
                                    std::to_string(key.size()));
}

void RequireDeveloperCode(const std::array<int, 8>& code) {
    for (int c : code) {
        if (c < 0 || c > 2)
            throw std::invalid_argument("DeveloperCode takes the codes 0, 1 and 2, got " + std::to_string(c));
    }
}

std::string WithTrailingSlash(std::string root) {
    // An empty root becomes "/", and "host" becomes "host/"; one that already ends in a slash is
    // left alone.
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}

std::string Join(std::string host, std::string_view path) {
    // Strips all trailing slashes, as the path brings its own: "host//" with "/privacy.html" gives
    // "host/privacy.html".
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    host += path;
    return host;
}

}  // namespace

int GameConfig::TotalSpecialCount() {
    return State().totalSpecialCount;
}
void GameConfig::SetTotalSpecialCount(int count) {
    State().totalSpecialCount = count;
}

const GameConfigSettings& GameConfig::Settings() {
    return State().settings;
}

void GameConfig::ApplySettings(GameConfigSettings settings) {
    // Both checks come before the first change, so a throw leaves the old settings and cipher key
    // in force. The key must be handed to Util before the move below empties the local copy.
    RequireCipherKey(settings.EncryptKeyWord);
    RequireDeveloperCode(settings.DeveloperCode);
    Util::SetCipherKey(settings.EncryptKeyWord);
    State().settings = std::move(settings);
}

void GameConfig::SetEncryptKeyWord(std::string key) {
    // Works on a copy so that the new key passes the same checks and the other settings are kept.
    GameConfigSettings s = Settings();
    s.EncryptKeyWord = std::move(key);
    ApplySettings(std::move(s));
}

void GameConfig::SetMD5_Key(std::string key) {
    // Unlike the cipher key, this one has no length rule and is stored directly.
    State().settings.MD5_Key = std::move(key);
}

std::string GameConfig::URL_PRODUCT_ROOT() {
    return WithTrailingSlash(Settings().AccountProductRoot);
}
std::string GameConfig::URL_TEST_ROOT() {
    return WithTrailingSlash(Settings().AccountTestRoot);
}
std::string GameConfig::FEEDBACK_URL() {
    return Join(Settings().FeedbackHost, "/api/v2/feedbackinsert");
}
std::string GameConfig::URL_Privacy() {
    return Join(Settings().WebHost, "/privacy.html");
}
std::string GameConfig::URL_Terms() {
    return Join(Settings().WebHost, "/useragreement.html");
}
std::string GameConfig::URL_Store() {
    // The package id completes the last query parameter, so "id=" has to stay at the end of the
    // path.
    return Join(Settings().StoreHost, "/store/apps/details?hl=en&id=") + Settings().PackageId;
}

void GameConfig::Init() {
    ConfigState& s = State();
    // The empty last part gives the path its trailing separator; the folders joined below do not
    // get a second one.
    s.baseDataPath = ProfileFolder::Path() / "MainGame" / "";
    s.imageCachePath = s.baseDataPath / "ImageCache";
    s.imageDownloadPath = s.baseDataPath / "ImageDownload";
    s.dbPath = s.baseDataPath / "GameData";
}

const fs::path& GameConfig::BaseDataPath() {
    return State().baseDataPath;
}
const fs::path& GameConfig::ImageCachePath() {
    return State().imageCachePath;
}
const fs::path& GameConfig::ImageDownloadPath() {
    return State().imageDownloadPath;
}
const fs::path& GameConfig::DBPath() {
    return State().dbPath;
}

}  // namespace flasko
