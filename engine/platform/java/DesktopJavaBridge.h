#pragma once
// A Java bridge without a JVM: the static methods of the app's Java classes
// are implemented in C++ and looked up exactly as the JVM would, by class,
// name and descriptor. Native methods that a class declares can be bound and
// are then called by those implementations, as Java would call them.
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/platform/java/JavaBridge.h"

namespace engine {

class DesktopJavaBridge : public JavaBridge {
 public:
  // The result is the method's boolean result; void methods return anything.
  using StaticMethod = std::function<bool(const std::vector<JavaArgument>&)>;

  // Defines (or replaces) a static method. A descriptor the bridge cannot
  // pass values for is refused with a log line.
  bool defineStaticMethod(const std::string& className, const std::string& name,
                          const std::string& descriptor, StaticMethod method);
  // Declares a native method of a class, so that it can be bound.
  void declareNativeMethod(const std::string& className, const std::string& name,
                           const std::string& descriptor);
  // Calls a bound native method, as the Java side would; false when none is bound.
  bool callNativeMethod(const std::string& className, const std::string& name, const std::string& descriptor);

  bool callStaticVoid(const std::string& className, const std::string& name, const std::string& descriptor,
                      const std::vector<JavaArgument>& args = {}) override;
  std::optional<bool> callStaticBoolean(const std::string& className, const std::string& name,
                                        const std::string& descriptor,
                                        const std::vector<JavaArgument>& args = {}) override;
  bool bindNativeMethod(const std::string& className, const std::string& name, const std::string& descriptor,
                        JavaNativeMethod method) override;

 private:
  using Key = std::tuple<std::string, std::string, std::string>;  // class, name, descriptor
  struct Defined {
    char result;  // 'V' or 'Z'
    StaticMethod method;
  };
  const Defined* find(const std::string& className, const std::string& name, const std::string& descriptor,
                      const std::vector<JavaArgument>& args, char result) const;

  std::map<Key, Defined, std::less<>> methods_;  // looked up by references, no copies
  std::map<Key, JavaNativeMethod> natives_;  // declared; null until bound
};

}  // namespace engine
