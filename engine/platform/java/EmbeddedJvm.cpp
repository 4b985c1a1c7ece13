/*
 * Opens the JVM library at run time, looks up JNI_CreateJavaVM in it and wraps the started JVM in
 * an object that destroys it at the end. Without MORVALEN_HAVE_JNI, start() only reports that and
 * returns null.
 */
#include "engine/platform/java/EmbeddedJvm.h"

#if MORVALEN_HAVE_JNI
#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>

namespace engine {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

std::string libraryPath() {
  // A variable that is set but empty counts as unset.
  if (const char* path = std::getenv("MORVALEN_JVM_LIBRARY"); path != nullptr && *path != '\0') return path;
#ifdef MORVALEN_JVM_LIBRARY
  return MORVALEN_JVM_LIBRARY;
#else
  return "libjvm.so";
#endif
}

}  // namespace

std::unique_ptr<EmbeddedJvm> EmbeddedJvm::start(const std::vector<std::string>& options, std::string* error) {
  const std::string path = libraryPath();
  // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_GLOBAL offers
  // the library's symbols to libraries loaded afterwards.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);  // never closed: a JVM cannot be unloaded
  if (library == nullptr) {
    if (error) *error = "cannot open " + path + ": " + dlerror();
    return nullptr;
  }
  auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
  if (create == nullptr) {
    if (error) *error = path + " has no JNI_CreateJavaVM";
    return nullptr;
  }
  std::vector<JavaVMOption> jvmOptions(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    // Only the pointer is stored, so the strings in `options` must stay unchanged until create()
    // returns. The cast is needed because JNI declares the field as a non-const char*.
    jvmOptions[i].optionString = const_cast<char*>(options[i].c_str());
    jvmOptions[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  // An option the JVM does not recognise makes the start fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK || vm == nullptr) {
    if (error) *error = "JNI_CreateJavaVM failed with code " + std::to_string(rc);
    return nullptr;
  }
  return std::unique_ptr<EmbeddedJvm>(new EmbeddedJvm(vm));
}

EmbeddedJvm::~EmbeddedJvm() {
  if (vm_ != nullptr) vm_->DestroyJavaVM();
}

}  // namespace engine

#else  // no JNI headers at build time

namespace engine {

std::unique_ptr<EmbeddedJvm> EmbeddedJvm::start(const std::vector<std::string>&, std::string* error) {
  if (error) *error = "built without JNI";
  return nullptr;
}

EmbeddedJvm::~EmbeddedJvm() = default;

}  // namespace engine

#endif
