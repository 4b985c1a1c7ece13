#pragma once

#include <string>

namespace vexlo {

// What the grading program reads besides the sheet: the tables bound to
// texture units 1 (colour preset) and 2 (transition preset), named by their
// preset, and the uniform "t_ammount". The program itself runs on the
// processor (SheetGrader), so its state is plain data.
class GradingProgramState {
 public:
  // Only "t_ammount" exists; other names are ignored.
  void setUniformFloat(const std::string& name, float value) {
    if (name == "t_ammount") ammount_ = value;
  }
  float getUniformFloat(const std::string& name) const { return name == "t_ammount" ? ammount_ : 0.0f; }

  // Units 1 and 2 only; the sheet is always unit 0.
  void bindTable(int unit, const std::string& preset) {
    if (unit == 1) unit1_ = preset;
    if (unit == 2) unit2_ = preset;
  }
  const std::string& table(int unit) const { return unit == 1 ? unit1_ : unit2_; }

 private:
  float ammount_ = 0.0f;
  std::string unit1_;
  std::string unit2_;
};

}  // namespace vexlo
