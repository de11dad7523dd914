#pragma once
// Wires the desktop's Facebook and Apple sign-in (the sign-in card against the studio's identity
// service) into the account layer. The app calls it at start-up.
#include <filesystem>

namespace flasko {

class SignInStandIns {
public:
    static void Install(const std::filesystem::path& profileFolder);
};

}  // namespace flasko
