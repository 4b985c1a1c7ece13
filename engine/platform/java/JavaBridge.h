#pragma once
// The bridge to an app's Java side: static methods of Java classes, looked up
// by class, name and JNI method descriptor, and native methods that the Java
// side calls back. Two kinds: DesktopJavaBridge implements the methods in
// C++ (no JVM), JniJavaBridge calls into a running JVM.
//
// A method that cannot be found (no such class, no method of that name and
// descriptor, arguments that do not fit the descriptor) is never called; the
// call reports "not found" and the caller decides what that means.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument: a java.lang.String (from UTF-8) or an int.
using JavaArgument = std::variant<std::string, std::int32_t>;

// A static native method as the JVM calls it: (JNIEnv*, jclass).
using JavaNativeMethod = void (*)(void* env, void* cls);

class JavaBridge {
 public:
  virtual ~JavaBridge();

  // `className` uses slashes ("com/example/Activity"); `descriptor` is the
  // method's JNI descriptor ("(Ljava/lang/String;I)V"). Java exceptions
  // thrown by the method are cleared and ignored.
  // False when the method cannot be found.
  virtual bool callStaticVoid(const std::string& className, const std::string& name,
                              const std::string& descriptor, const std::vector<JavaArgument>& args = {}) = 0;
  // The method's result; nullopt when it cannot be found. A method that threw
  // answers false.
  virtual std::optional<bool> callStaticBoolean(const std::string& className, const std::string& name,
                                                const std::string& descriptor,
                                                const std::vector<JavaArgument>& args = {}) = 0;

  // Binds a native method that the class declares. False when the class or
  // the declaration cannot be found.
  virtual bool bindNativeMethod(const std::string& className, const std::string& name,
                                const std::string& descriptor, JavaNativeMethod method) = 0;

  // The process's bridge; null until one is installed. install(nullptr)
  // removes it. Main thread only.
  static JavaBridge* installed();
  static void install(std::unique_ptr<JavaBridge> bridge);
};

}  // namespace engine
