#include "engine/BuildSettings.h"

#include <atomic>

namespace flasko {

namespace {
#ifdef FLASKO_PRODUCTION
constexpr bool DefaultProduct = true;
#else
constexpr bool DefaultProduct = false;
#endif
// Read from SDK callbacks too, which may come from other threads.
std::atomic<bool> g_product{DefaultProduct};
}  // namespace

bool BuildSettings::Product() {
    return g_product.load(std::memory_order_relaxed);
}
void BuildSettings::SetProduct(bool product) {
    g_product.store(product, std::memory_order_relaxed);
}

}  // namespace flasko
