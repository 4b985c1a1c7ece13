#pragma once
// One embedded JVM per test program, with the activity class compiled by the
// build on its class path, and the JNI bridge over it installed for the
// services to find.
#include <jni.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/java/EmbeddedJvm.h"
#include "engine/platform/java/JniJavaBridge.h"
#include "game/core/services/AppActivity.h"

// The JVM handles SIGSEGV itself and keeps its memory until exit.
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace activity_jvm {

inline JavaVM* vm() {
  static std::unique_ptr<engine::EmbeddedJvm> jvm = [] {
    std::string error;
    auto started = engine::EmbeddedJvm::start(
        {"-Djava.class.path=" MORVALEN_TEST_CLASSPATH, "-Xcheck:jni", "-Xrs"}, &error);
    if (!started)
      ADD_FAILURE() << error;
    else
      engine::JavaBridge::install(std::make_unique<engine::JniJavaBridge>(started->vm()));
    return started;
  }();
  return jvm ? jvm->vm() : nullptr;
}

inline JNIEnv* env() {
  JNIEnv* e = nullptr;
  if (vm() == nullptr || vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK)
    return nullptr;
  return e;
}

inline jclass activity(JNIEnv* e) {
  return e->FindClass(vexlo::AppActivityClassName);
}

// The lines the activity recorded since the last call.
inline std::string takeCalls() {
  JNIEnv* e = env();
  jclass cls = activity(e);
  jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(e->CallStaticObjectMethod(cls, take));
  if (e->ExceptionCheck() || s == nullptr) {
    e->ExceptionClear();
    e->DeleteLocalRef(cls);
    ADD_FAILURE() << "takeCalls failed";
    return {};
  }
  const char* chars = e->GetStringUTFChars(s, nullptr);
  std::string out(chars);
  e->ReleaseStringUTFChars(s, chars);
  e->DeleteLocalRef(s);
  e->DeleteLocalRef(cls);
  return out;
}

inline void setFlag(const char* field, bool value) {
  JNIEnv* e = env();
  jclass cls = activity(e);
  e->SetStaticBooleanField(cls, e->GetStaticFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
  e->DeleteLocalRef(cls);
}

}  // namespace activity_jvm
