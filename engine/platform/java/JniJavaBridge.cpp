/*
 * Calls static Java methods through JNI. Both public call methods go through call(), which checks
 * the arguments against the descriptor before it touches the JVM, then finds the class and method,
 * converts the arguments, calls, clears any exception and drops its local references.
 * bindNativeMethod takes the same route to the class and registers a function there. Without JNI
 * the same members give the "not found" answers, so callers need no separate case.
 */
#include "engine/platform/java/JniJavaBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/java/JavaMethodDescriptor.h"

#if MORVALEN_HAVE_JNI
#include <jni.h>

namespace engine {
namespace {

// UTF-8 to UTF-16 for NewString. NewStringUTF would take "modified" UTF-8,
// which differs for NUL and characters beyond the BMP; malformed input
// becomes U+FFFD rather than reaching the JVM.
std::u16string toUtf16(const std::string& text) {
  std::u16string out;
  // Enough for any input: a four-byte character becomes two units, shorter ones become one, and a
  // bad byte becomes one U+FFFD.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c <= 0xF4) {
      // Lead bytes outside C2 to F4 and stray continuation bytes don't get here; they keep the
      // U+FFFD default and a length of 1.
      len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
      // AC starts as 2, then grows to 0x82 and 0x20AC.
      char32_t v = c & (0x3F >> (len - 1));
      // A sequence cut off by the end of the text fails here, before the loop could read past the
      // buffer.
      bool ok = i + len <= n;
      for (std::size_t k = 1; ok && k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
          ok = false;
        else
          v = (v << 6) | (s[i + k] & 0x3F);
      }
      // The smallest value that needs this length. E0 80 80 decodes to 0, below 0x800, and so is
      // refused as overlong.
      const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        len = 1;  // resynchronise on the next byte
      }
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and lower
      // ten bits DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
  // Most JNI functions must not be called while an exception is pending, so this has to run before
  // the next lookup or call.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM_* vm) : vm_(vm) {}

JNIEnv_* JniJavaBridge::env() {
  // A JNIEnv belongs to one thread, so it is asked for anew on each call and not stored beside
  // vm_.
  if (vm_ == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  const jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (rc == JNI_OK) return env;
  if (rc == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
    return env;
  logError("java", "cannot reach the JVM from this thread");
  return nullptr;
}

std::optional<bool> JniJavaBridge::call(const std::string& className, const std::string& name,
                                        const std::string& descriptor, const std::vector<JavaArgument>& args,
                                        bool wantsBoolean) {
  // The "A" call functions read the jvalues as the method's signature says, without checking them.
  // This test keeps a string from being read as an int, and a void method from being called as a
  // boolean one.
  const auto parsed = JavaMethodDescriptor::parse(descriptor);
  const auto wanted = wantsBoolean ? JavaMethodDescriptor::Type::Boolean : JavaMethodDescriptor::Type::Void;
  if (!parsed || parsed->result() != wanted || !parsed->accepts(args)) {
    logError("java", "arguments do not fit " + className + "." + name + descriptor);
    return std::nullopt;
  }
  JNIEnv* e = env();
  if (e == nullptr) return std::nullopt;

  jclass cls = e->FindClass(className.c_str());
  if (cls == nullptr) {
    // A failed FindClass leaves an exception pending in the JVM, which would upset the caller's
    // next JNI call.
    clearException(e);
    logDebug("java", "class " + className + " not found");
    return std::nullopt;
  }
  jmethodID method = e->GetStaticMethodID(cls, name.c_str(), descriptor.c_str());
  if (method == nullptr) {
    clearException(e);
    e->DeleteLocalRef(cls);
    logDebug("java", className + "." + name + descriptor + " not found");
    return std::nullopt;
  }

  // One value per argument at the same index; `strings` separately remembers the references to
  // release at the end.
  std::vector<jvalue> values(args.size());
  std::vector<jobject> strings;
  bool converted = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (const auto* text = std::get_if<std::string>(&args[i])) {
      const std::u16string utf16 = toUtf16(*text);
      jstring s =
          e->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
      // NewString returns null when it fails, for example when out of memory. The method is then
      // not called, but the strings made so far are still released below.
      if (s == nullptr) {
        converted = false;
        break;
      }
      strings.push_back(s);
      values[i].l = s;
    } else {
      values[i].i = std::get<std::int32_t>(args[i]);
    }
  }

  std::optional<bool> result;
  if (converted) {
    if (wantsBoolean) {
      const jboolean answer = e->CallStaticBooleanMethodA(cls, method, values.data());
      result = answer != JNI_FALSE;
    } else {
      e->CallStaticVoidMethodA(cls, method, values.data());
      // For a void method the value means nothing; having one tells callStaticVoid that the call
      // was made.
      result = false;
    }
    // After a throw the returned boolean is undefined, so it is replaced by false. A void method
    // that threw still counts as found and called.
    if (clearException(e)) {
      logDebug("java", className + "." + name + " threw; ignored");
      if (wantsBoolean) result = false;
    }
  } else {
    clearException(e);
    logError("java", "cannot pass a string to " + className + "." + name);
  }
  // On an attached native thread, local references last until it detaches, so leaving them would
  // fill the JVM's table over many calls.
  for (jobject s : strings) e->DeleteLocalRef(s);
  e->DeleteLocalRef(cls);
  return result;
}

bool JniJavaBridge::callStaticVoid(const std::string& className, const std::string& name,
                                   const std::string& descriptor, const std::vector<JavaArgument>& args) {
  return call(className, name, descriptor, args, false).has_value();
}

std::optional<bool> JniJavaBridge::callStaticBoolean(const std::string& className, const std::string& name,
                                                     const std::string& descriptor,
                                                     const std::vector<JavaArgument>& args) {
  return call(className, name, descriptor, args, true);
}

bool JniJavaBridge::bindNativeMethod(const std::string& className, const std::string& name,
                                     const std::string& descriptor, JavaNativeMethod method) {
  JNIEnv* e = env();
  if (e == nullptr) return false;
  jclass cls = e->FindClass(className.c_str());
  if (cls == nullptr) {
    clearException(e);
    return false;
  }
  // JNINativeMethod declares its strings as char*, hence the casts; both belong to the caller and
  // outlive the entry.
  JNINativeMethod entry{const_cast<char*>(name.c_str()), const_cast<char*>(descriptor.c_str()),
                        reinterpret_cast<void*>(method)};
  const jint rc = e->RegisterNatives(cls, &entry, 1);
  // RegisterNatives throws when the class declares no such native method; rc already holds the
  // failure, so the exception can go.
  clearException(e);
  e->DeleteLocalRef(cls);
  if (rc != JNI_OK) logDebug("java", className + " declares no native " + name + descriptor);
  return rc == JNI_OK;
}

}  // namespace engine

#else  // built without JNI: no JVM can be reached, so nothing is ever found

namespace engine {

JniJavaBridge::JniJavaBridge(JavaVM_* vm) : vm_(vm) {
  logWarning("java", "built without JNI; the bridge finds nothing");
}
JNIEnv_* JniJavaBridge::env() {
  static_cast<void>(vm_);  // kept, but there is no JVM to ask
  return nullptr;
}
std::optional<bool> JniJavaBridge::call(const std::string&, const std::string&, const std::string&,
                                        const std::vector<JavaArgument>&, bool) {
  return std::nullopt;
}
bool JniJavaBridge::callStaticVoid(const std::string&, const std::string&, const std::string&,
                                   const std::vector<JavaArgument>&) {
  return false;
}
std::optional<bool> JniJavaBridge::callStaticBoolean(const std::string&, const std::string&,
                                                     const std::string&, const std::vector<JavaArgument>&) {
  return std::nullopt;
}
bool JniJavaBridge::bindNativeMethod(const std::string&, const std::string&, const std::string&,
                                     JavaNativeMethod) {
  return false;
}

}  // namespace engine

#endif
