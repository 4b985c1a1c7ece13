#pragma once
// A JVM started inside this process (tools and tests; on a phone the JVM
// starts the native side instead). libjvm is opened at run time, so nothing
// links against it: $MORVALEN_JVM_LIBRARY, else the JDK found at build time,
// else "libjvm.so" on the library path.
//
// A process can start only one JVM in its lifetime.
#include <memory>
#include <string>
#include <vector>

struct JavaVM_;

namespace engine {

class EmbeddedJvm {
 public:
  // `options` are JVM options such as "-Djava.class.path=..." or
  // "-Xcheck:jni". Null, with the reason in `error`, when no JVM can start.
  static std::unique_ptr<EmbeddedJvm> start(const std::vector<std::string>& options, std::string* error);

  ~EmbeddedJvm();  // destroys the JVM (waits for its non-daemon threads)
  EmbeddedJvm(const EmbeddedJvm&) = delete;
  EmbeddedJvm& operator=(const EmbeddedJvm&) = delete;

  JavaVM_* vm() const { return vm_; }

 private:
  explicit EmbeddedJvm(JavaVM_* vm) : vm_(vm) {}
  JavaVM_* vm_;
};

}  // namespace engine
