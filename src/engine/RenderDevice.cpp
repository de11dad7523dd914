/*
 * Numbers each Texture at construction from one process-wide atomic counter that starts at 1.
 */
#include "engine/RenderDevice.h"

#include <atomic>

namespace flasko {

namespace {
std::atomic<uint64_t> g_nextTextureSerial{1};
}  // namespace

Texture::Texture() : _serial(g_nextTextureSerial.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace flasko
