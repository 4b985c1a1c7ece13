#pragma once
// The Java bridge over a running JVM (built where the JNI headers exist:
// MORVALEN_HAVE_JNI). Every call looks the class and the static method up
// again, converts strings from UTF-8, calls, clears any pending exception and
// releases its local references.
#include "engine/platform/java/JavaBridge.h"

struct JavaVM_;
struct JNIEnv_;

namespace engine {

class JniJavaBridge : public JavaBridge {
 public:
  // The JVM stays owned by the caller and must outlive the bridge. The
  // calling thread is attached to it when it is not already.
  explicit JniJavaBridge(JavaVM_* vm);

  bool callStaticVoid(const std::string& className, const std::string& name, const std::string& descriptor,
                      const std::vector<JavaArgument>& args = {}) override;
  std::optional<bool> callStaticBoolean(const std::string& className, const std::string& name,
                                        const std::string& descriptor,
                                        const std::vector<JavaArgument>& args = {}) override;
  // Registers the native method with the class (RegisterNatives).
  bool bindNativeMethod(const std::string& className, const std::string& name, const std::string& descriptor,
                        JavaNativeMethod method) override;

 private:
  JNIEnv_* env();
  std::optional<bool> call(const std::string& className, const std::string& name,
                           const std::string& descriptor, const std::vector<JavaArgument>& args,
                           bool wantsBoolean);

  JavaVM_* vm_;
};

}  // namespace engine
