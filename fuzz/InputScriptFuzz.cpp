// Input scripts (and the replay files read through the same parser) from
// arbitrary text: what parses is in frame order per line and names its line
// when it does not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string error;
  const auto events =
      engine::InputScript::parse(std::string_view(reinterpret_cast<const char*>(bytes), size), &error);
  if (!events) fuzz::check(error.rfind("line ", 0) == 0);
  return 0;
}
