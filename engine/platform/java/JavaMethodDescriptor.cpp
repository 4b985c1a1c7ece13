/*
 * Turns a JNI descriptor into a parameter list and a result type, and checks an argument list
 * against it by count and type.
 */
#include "engine/platform/java/JavaMethodDescriptor.h"

namespace engine {
namespace {

constexpr std::string_view kString = "Ljava/lang/String;";

}  // namespace

std::optional<JavaMethodDescriptor> JavaMethodDescriptor::parse(std::string_view d) {
  if (d.empty() || d.front() != '(') return std::nullopt;
  JavaMethodDescriptor result;
  std::size_t i = 1;
  // For "(Ljava/lang/String;I)V", the string moves i from 1 to 19 and the int to 20, where the ")"
  // ends the loop.
  while (i < d.size() && d[i] != ')') {
    if (d[i] == 'I') {
      result.parameters_.push_back(Type::Int);
      ++i;
    } else if (d.substr(i, kString.size()) == kString) {
      result.parameters_.push_back(Type::String);
      i += kString.size();
    } else {
      return std::nullopt;
    }
  }
  if (i >= d.size()) return std::nullopt;  // no ")"
  // i + 1 is at most d.size(), so substr cannot throw; an empty or longer remainder matches
  // neither case.
  const std::string_view ret = d.substr(i + 1);
  if (ret == "V") {
    result.result_ = Type::Void;
  } else if (ret == "Z") {
    result.result_ = Type::Boolean;
  } else {
    return std::nullopt;
  }
  return result;
}

bool JavaMethodDescriptor::accepts(const std::vector<JavaArgument>& args) const {
  if (args.size() != parameters_.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool isString = std::holds_alternative<std::string>(args[i]);
    if ((parameters_[i] == Type::String) != isString) return false;
  }
  return true;
}

}  // namespace engine
