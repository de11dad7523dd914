// Scripts: any text parses into actions or line-numbered errors.
#include "FuzzSupport.h"
#include "engine/Script.h"

using namespace flasko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseScript(fuzz::Text(data, size));
    return 0;
}
