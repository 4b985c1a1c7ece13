/*
 * Plays through the test panel as a user would: the launcher opens it, its buttons are found by
 * title and tapped, and the status line is read after each step. Widgets are looked up again from
 * the scene after opening and closing, because the panel comes and goes with those taps.
 */
#include "engine/ui/UiTestPanel.h"

#include <gtest/gtest.h>

#include "UiHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
using engine::Button;
using engine::Node;
using engine::UiTestPanel;

// Searches depth first and returns the first button with that title, or null.
Button* findButton(Node& root, const std::string& title) {
  for (const auto& child : root.children()) {
    if (auto* b = dynamic_cast<Button*>(child.get()); b && b->titleText() == title) return b;
    if (Button* found = findButton(*child, title)) return found;
  }
  return nullptr;
}

// Looks at direct children only, so the panel has to hang straight on the scene.
UiTestPanel* findPanel(Node& root) {
  for (const auto& child : root.children())
    if (auto* p = dynamic_cast<UiTestPanel*>(child.get())) return p;
  return nullptr;
}

void tapOn(ui_test::UiHarness& ui, Button* button) {
  // A failure ends this helper, not the calling test.
  ASSERT_NE(button, nullptr);
  const engine::Vec2 at =
      button->toWorldSpace({button->contentSize().width / 2, button->contentSize().height / 2});
  ui.tap(at.x, at.y);
}

TEST(UiTestPanel, OpensFromItsLauncherPlaysTheEffectAndCloses) {
  // The launcher's callback returns the effect's id; 0 stands for nothing played.
  for (std::uint32_t id : {7u, 0u}) {
    SCOPED_TRACE(id);
    ui_test::UiHarness ui;
    int played = 0;
    auto launcher = UiTestPanel::createLauncher([&] {
      ++played;
      return id;
    });
    ui.scene->addChild(launcher, 100);
    ui.frames(1);
    tapOn(ui, launcher.get());
    UiTestPanel* panel = findPanel(*ui.scene);
    ASSERT_NE(panel, nullptr);
    ui.frames(1);
    tapOn(ui, findButton(*panel, "Sound"));
    EXPECT_EQ(played, 1);
    EXPECT_EQ(panel->status().text(), id ? "Effect 7 playing" : "No sound: the effect is missing");
    tapOn(ui, findButton(*panel, "Count"));
    tapOn(ui, findButton(*panel, "Count"));
    EXPECT_EQ(panel->status().text(), "Count: 2");
    tapOn(ui, findButton(*panel, "Item 2"));
    EXPECT_EQ(panel->status().text(), "Item 2");
    tapOn(ui, findButton(*panel, "Close"));
    EXPECT_EQ(findPanel(*ui.scene), nullptr);
    tapOn(ui, launcher.get());
    EXPECT_NE(findPanel(*ui.scene), nullptr) << "it opens again";
  }
}

}  // namespace
