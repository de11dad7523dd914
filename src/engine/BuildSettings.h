#pragma once
// The build's production flag: production services (Adjust environment, web root, ad SDK
// debugging off). Off by default; a build configured with -DFLASKO_PRODUCTION=ON starts with it
// on. The build-settings component of the start scene sets it once it exists.
namespace flasko {

class BuildSettings {
public:
    static bool Product();
    static void SetProduct(bool product);
};

}  // namespace flasko
