/*
 * Keeps the process's bridge in a function-local static, which starts out null; installing a new
 * one destroys the one before.
 */
#include "engine/platform/java/JavaBridge.h"

namespace engine {
namespace {
std::unique_ptr<JavaBridge>& slot() {
  static std::unique_ptr<JavaBridge> bridge;
  return bridge;
}
}  // namespace

JavaBridge::~JavaBridge() = default;

JavaBridge* JavaBridge::installed() {
  return slot().get();
}

void JavaBridge::install(std::unique_ptr<JavaBridge> bridge) {
  slot() = std::move(bridge);
}

}  // namespace engine
