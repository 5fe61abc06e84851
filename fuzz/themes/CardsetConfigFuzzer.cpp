// The PySolFC cardset config.txt parser from arbitrary bytes.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PysolConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PysolConfig config;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (PysolConfig::Parse(text, config, error)) {
    // A successful parse must leave the error empty, both sides within kMinSide to kMaxSide, a
    // back name without a slash and at most kMaxBacks backs; a failed one must give an error and
    // leave width at 0.
    if (!error.empty() || config.width < PysolConfig::kMinSide || config.width > PysolConfig::kMaxSide ||
        config.height < PysolConfig::kMinSide || config.height > PysolConfig::kMaxSide || config.back.empty() ||
        config.back.find('/') != std::string::npos || config.backs.size() > PysolConfig::kMaxBacks) {
      std::abort();
    }
  } else if (error.empty() || config.width != 0) {
    std::abort();
  }
  return 0;
}
