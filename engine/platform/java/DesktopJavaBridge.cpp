/*
 * Keeps two tables keyed by class, name and descriptor: C++ implementations of static methods, and
 * native methods that can be called back. A static call goes through find, which returns an
 * implementation only when the key, the result kind and the arguments all fit, and the caller then
 * runs it. Native methods go the other way: one is declared, then bound to a function, then called
 * by the same key. Binding before declaring fails.
 */
#include "engine/platform/java/DesktopJavaBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/java/JavaMethodDescriptor.h"

namespace engine {

bool DesktopJavaBridge::defineStaticMethod(const std::string& className, const std::string& name,
                                           const std::string& descriptor, StaticMethod method) {
  const auto parsed = JavaMethodDescriptor::parse(descriptor);
  if (!parsed) {
    logError("java", "cannot define " + className + "." + name + descriptor + ": unsupported descriptor");
    return false;
  }
  // Whatever parses without a boolean result is stored as void: "()Z" gives 'Z' and "()V" gives
  // 'V'.
  const char result = parsed->result() == JavaMethodDescriptor::Type::Boolean ? 'Z' : 'V';
  methods_[Key{className, name, descriptor}] = Defined{result, std::move(method)};
  return true;
}

void DesktopJavaBridge::declareNativeMethod(const std::string& className, const std::string& name,
                                            const std::string& descriptor) {
  // try_emplace leaves an existing entry alone, so declaring a method again does not unbind it.
  natives_.try_emplace(Key{className, name, descriptor}, nullptr);
}

bool DesktopJavaBridge::callNativeMethod(const std::string& className, const std::string& name,
                                         const std::string& descriptor) {
  const auto it = natives_.find(Key{className, name, descriptor});
  if (it == natives_.end() || it->second == nullptr) return false;
  // There is no JVM, so both the environment and the class are null and a bound function must not
  // dereference them.
  it->second(nullptr, nullptr);
  return true;
}

const DesktopJavaBridge::Defined* DesktopJavaBridge::find(const std::string& className,
                                                          const std::string& name,
                                                          const std::string& descriptor,
                                                          const std::vector<JavaArgument>& args,
                                                          char result) const {
  const auto it = methods_.find(std::tie(className, name, descriptor));
  // Asking for a "()Z" method through callStaticVoid ends here as not found, because 'Z' differs
  // from 'V'.
  if (it == methods_.end() || it->second.result != result) return nullptr;
  const auto parsed = JavaMethodDescriptor::parse(descriptor);
  if (!parsed || !parsed->accepts(args)) {
    logError("java", "arguments do not fit " + className + "." + name + descriptor);
    return nullptr;
  }
  // Points into the map, whose entries stay in place when further methods are defined.
  return &it->second;
}

bool DesktopJavaBridge::callStaticVoid(const std::string& className, const std::string& name,
                                       const std::string& descriptor, const std::vector<JavaArgument>& args) {
  const Defined* defined = find(className, name, descriptor, args, 'V');
  if (defined == nullptr) return false;
  defined->method(args);
  return true;
}

std::optional<bool> DesktopJavaBridge::callStaticBoolean(const std::string& className,
                                                         const std::string& name,
                                                         const std::string& descriptor,
                                                         const std::vector<JavaArgument>& args) {
  const Defined* defined = find(className, name, descriptor, args, 'Z');
  if (defined == nullptr) return std::nullopt;
  return defined->method(args);
}

bool DesktopJavaBridge::bindNativeMethod(const std::string& className, const std::string& name,
                                         const std::string& descriptor, JavaNativeMethod method) {
  const auto it = natives_.find(Key{className, name, descriptor});
  if (it == natives_.end()) return false;
  // Binding again replaces the earlier function, and binding null makes the method unbound.
  it->second = method;
  return true;
}

}  // namespace engine
