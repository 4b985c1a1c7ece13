// The store file from arbitrary bytes: what decodes must survive a write and
// a read unchanged, and a file that does not decode leaves no entries behind.
// (A file naming a key twice keeps the later value; the writer never does.)
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  std::map<std::string, std::string> entries;
  std::string error;
  if (engine::KeyValueStore::decode(input, entries, &error)) {
    std::map<std::string, std::string> again;
    fuzz::check(engine::KeyValueStore::decode(engine::KeyValueStore::encode(entries), again, nullptr));
    fuzz::check(again == entries);
  } else {
    fuzz::check(entries.empty() && !error.empty());
  }
  return 0;
}
