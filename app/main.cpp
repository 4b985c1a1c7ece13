#include <cstdio>

#include "engine/base/Log.h"

int main() {
  engine::logInfo("main", "Morvalen: nothing to run yet");
  return 0;
}
