#pragma once
// A JNI method descriptor, as far as the bridges pass values: parameters of
// java.lang.String and int, results of void and boolean.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/java/JavaBridge.h"

namespace engine {

class JavaMethodDescriptor {
 public:
  enum class Type { Void, Boolean, Int, String };

  // nullopt for a malformed descriptor or one with other types.
  static std::optional<JavaMethodDescriptor> parse(std::string_view descriptor);

  const std::vector<Type>& parameters() const { return parameters_; }
  Type result() const { return result_; }

  // True when the arguments match the parameters one for one.
  bool accepts(const std::vector<JavaArgument>& args) const;

 private:
  std::vector<Type> parameters_;
  Type result_ = Type::Void;
};

}  // namespace engine
