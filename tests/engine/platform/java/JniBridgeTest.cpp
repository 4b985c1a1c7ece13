// The JNI bridge against a real JVM started in this process, with the probe
// class compiled by the build (tests/fixtures/java/bridge).
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/java/EmbeddedJvm.h"
#include "engine/platform/java/JniJavaBridge.h"

// The JVM handles SIGSEGV itself (null checks, stack banging) and keeps its
// memory until exit.
extern "C" const char* __asan_default_options() {
  // AddressSanitizer looks this function up by its exact name at start-up, hence the C linkage.
  // Other builds never call it.
  return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

const std::string kProbe = "morvalen/test/BridgeProbe";

// Starts one JVM on first use and shares it between all tests, since a process can't count on
// creating a second one. If the start fails, the reason is reported once and later callers get
// null.
JavaVM* testJvm() {
  static std::unique_ptr<engine::EmbeddedJvm> jvm = [] {
    std::string error;
    auto started = engine::EmbeddedJvm::start(
        {"-Djava.class.path=" MORVALEN_TEST_CLASSPATH, "-Xcheck:jni", "-Xrs", "-Xss2m"}, &error);
    if (!started) ADD_FAILURE() << error;
    return started;
  }();
  return jvm ? jvm->vm() : nullptr;
}

// Atomic because Java raises it from a thread of its own while the test thread reads it.
std::atomic<int> gPings{0};
void onPing(void*, void*) {
  ++gPings;
}

class JniBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = testJvm();
    ASSERT_NE(vm_, nullptr);
    // GetEnv succeeds only on a thread attached to the JVM, so this also checks that the test
    // thread is.
    ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
    // FindClass returns a local reference. The global one made from it stays valid until TearDown
    // deletes it.
    cls_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass(kProbe.c_str())));
    ASSERT_NE(cls_, nullptr);
    // The probe's static fields outlive a test because the JVM is shared, so the call count starts
    // again from 0 here.
    setInt("calls", 0);
    bridge_ = std::make_unique<engine::JniJavaBridge>(vm_);
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  }
  void TearDown() override {
    engine::setLogSink({});
    // SetUp may have stopped before either pointer was set, and TearDown runs even then.
    if (env_ && cls_) env_->DeleteGlobalRef(cls_);
  }
  int getInt(const char* field) {
    return env_->GetStaticIntField(cls_, env_->GetStaticFieldID(cls_, field, "I"));
  }
  void setInt(const char* field, int v) {
    env_->SetStaticIntField(cls_, env_->GetStaticFieldID(cls_, field, "I"), v);
  }
  void setBool(const char* field, bool v) {
    env_->SetStaticBooleanField(cls_, env_->GetStaticFieldID(cls_, field, "Z"), v ? JNI_TRUE : JNI_FALSE);
  }
  std::u16string getString(const char* field) {
    auto s = static_cast<jstring>(
        env_->GetStaticObjectField(cls_, env_->GetStaticFieldID(cls_, field, "Ljava/lang/String;")));
    // The characters are copied by explicit length, as UTF-16 units, so a NUL inside the string
    // survives. They must be released afterwards, and the local reference is deleted because no
    // return to Java would free it here.
    const jchar* chars = env_->GetStringChars(s, nullptr);
    std::u16string out(reinterpret_cast<const char16_t*>(chars),
                       static_cast<std::size_t>(env_->GetStringLength(s)));
    env_->ReleaseStringChars(s, chars);
    env_->DeleteLocalRef(s);
    return out;
  }

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  jclass cls_ = nullptr;
  std::unique_ptr<engine::JniJavaBridge> bridge_;
};

TEST_F(JniBridgeTest, PassesStringsAndIntsToStaticMethods) {
  EXPECT_TRUE(
      bridge_->callStaticVoid(kProbe, "take", "(Ljava/lang/String;I)V", {std::string("board-1"), -42}));
  EXPECT_EQ(getInt("calls"), 1);
  EXPECT_EQ(getString("lastText"), u"board-1");
  EXPECT_EQ(getInt("lastNumber"), -42);
  // An empty string has to arrive as an empty Java string and not as null.
  EXPECT_TRUE(bridge_->callStaticVoid(kProbe, "takeTwo", "(Ljava/lang/String;Ljava/lang/String;)V",
                                      {std::string("https://example.invalid/app"), std::string("")}));
  EXPECT_EQ(getString("lastText"), u"https://example.invalid/app");
  EXPECT_EQ(getString("lastOther"), u"");
  EXPECT_TRUE(bridge_->callStaticVoid(kProbe, "nothing", "()V"));
  EXPECT_EQ(getInt("calls"), 3);
}

TEST_F(JniBridgeTest, ConvertsStringsFromUtf8) {
  // The sword character becomes the pair D83D DDE1. The NUL case needs its length of 3 spelled
  // out, or the literal would end after the a. In "bad", FF is never valid and C3 is a lead byte
  // with nothing after it, so each becomes one U+FFFD.
  const std::pair<std::string, std::u16string> cases[] = {
      {"caf\xc3\xa9", u"caf\u00e9"},
      {"\xe2\x82\xac", u"\u20ac"},
      {"\xf0\x9f\x97\xa1", u"\U0001F5E1"},                   // beyond the BMP: a surrogate pair
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL passes as a character
      {"bad\xff\xc3", u"bad\uFFFD\uFFFD"},                   // malformed bytes become U+FFFD
      {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},               // an encoded surrogate is malformed
  };
  for (const auto& [utf8, utf16] : cases) {
    ASSERT_TRUE(bridge_->callStaticVoid(kProbe, "take", "(Ljava/lang/String;I)V", {utf8, 0}));
    EXPECT_EQ(getString("lastText"), utf16);
  }
}

TEST_F(JniBridgeTest, ReturnsBooleanResults) {
  setBool("answer", true);
  EXPECT_EQ(bridge_->callStaticBoolean(kProbe, "ask", "()Z"), std::optional<bool>(true));
  setBool("answer", false);
  EXPECT_EQ(bridge_->callStaticBoolean(kProbe, "ask", "()Z"), std::optional<bool>(false));
}

TEST_F(JniBridgeTest, ExceptionsAreClearedAndIgnored) {
  // True means the method was found and run, even though it threw.
  EXPECT_TRUE(bridge_->callStaticVoid(kProbe, "throwing", "()V"));
  // A pending exception makes most further JNI calls illegal, so the bridge must clear it before
  // returning.
  EXPECT_FALSE(env_->ExceptionCheck());
  // A boolean method that throws counts as having answered false. nullopt is kept for methods that
  // could not be called.
  EXPECT_EQ(bridge_->callStaticBoolean(kProbe, "askAndThrow", "()Z"), std::optional<bool>(false));
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(getInt("calls"), 2);
}

TEST_F(JniBridgeTest, WhatCannotBeFoundIsNotCalled) {
  EXPECT_FALSE(bridge_->callStaticVoid("morvalen/test/NoSuchClass", "nothing", "()V"));
  EXPECT_FALSE(bridge_->callStaticVoid(kProbe, "noSuchMethod", "()V"));
  EXPECT_FALSE(bridge_->callStaticVoid(kProbe, "take", "(Ljava/lang/String;)V", {std::string("x")}));
  EXPECT_EQ(bridge_->callStaticBoolean(kProbe, "nothing", "()Z"), std::nullopt);  // it is void
  EXPECT_EQ(bridge_->callStaticBoolean(kProbe, "notABoolean", "()I"),
            std::nullopt);  // cannot pass an int result
  // Swapped or missing arguments must be caught before the call, since JNI itself does not check
  // them against the descriptor.
  EXPECT_FALSE(bridge_->callStaticVoid(kProbe, "take", "(Ljava/lang/String;I)V", {7, std::string("x")}));
  EXPECT_FALSE(bridge_->callStaticVoid(kProbe, "take", "(Ljava/lang/String;I)V", {std::string("x")}));
  EXPECT_FALSE(env_->ExceptionCheck());
  // No refused call may reach the probe, so its counter is still 0.
  EXPECT_EQ(getInt("calls"), 0);
}

TEST_F(JniBridgeTest, BindsNativeMethodsThatJavaCallsFromItsOwnThreads) {
  EXPECT_FALSE(bridge_->bindNativeMethod(kProbe, "noSuchNative", "()V", &onPing));
  EXPECT_FALSE(bridge_->bindNativeMethod("morvalen/test/NoSuchClass", "ping", "()V", &onPing));
  // A failed class or method lookup leaves a Java exception pending, which the bridge has to
  // clear.
  EXPECT_FALSE(env_->ExceptionCheck());
  ASSERT_TRUE(bridge_->bindNativeMethod(kProbe, "ping", "()V", &onPing));
  gPings = 0;
  EXPECT_TRUE(bridge_->callStaticVoid(kProbe, "pingFromAnotherThread", "()V"));
  // The count is read as soon as the call returns, so this relies on the Java method having waited
  // for its thread.
  EXPECT_EQ(gPings, 1);
}

}  // namespace
