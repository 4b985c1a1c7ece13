/*
 * Drives a text field in a headless scene through taps, direct calls and key events from the
 * shared dispatcher, then reads back its text, label, attachment and reported events. Each text
 * field test builds its own Rig, since focus and the dispatcher are shared by the whole process
 * and must start clean. The last test needs no scene and checks how a plain text measures itself.
 */
#include "engine/ui/TextField.h"

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "UiHarness.h"
#include "engine/ui/Text.h"

namespace {
using engine::TextField;
using ui_test::UiHarness;

// Members are built in the order written, so the harness has reset the director and cleared the
// dispatcher before the field exists. The callback captures this, so a Rig must stay where it was
// built.
struct Rig {
  std::vector<TextField::Event> events;  // outlives the stage, which detaches the field as it goes
  UiHarness ui;
  std::shared_ptr<TextField> field = TextField::create("Your name", "Arial Black", 12);

  Rig() {
    field->setContentSize({100, 20});
    field->setPosition(120, 200);  // world x 70..170, y 190..210
    field->setEventCallback([this](TextField&, TextField::Event e) { events.push_back(e); });
    ui.scene->addChild(field);
    ui.frames(1);
  }
};

TEST(TextField, ATapAttachesItAndTypingFillsIt) {
  Rig rig;
  EXPECT_FALSE(rig.field->isAttached());
  EXPECT_EQ(rig.field->label().text(), "Your name") << "the placeholder shows while empty";
  rig.field->insertText("ignored");
  EXPECT_EQ(rig.field->text(), "ignored") << "code may fill it while detached";
  // Empties the field again before the tap. It reports no event, which is why the list at the end
  // has no entry for it.
  rig.field->setText("");
  rig.ui.tap(120, 200);
  EXPECT_TRUE(rig.field->isAttached());
  EXPECT_EQ(TextField::focused(), rig.field.get());
  rig.field->insertText("Kae");
  rig.field->insertText("de");
  EXPECT_EQ(rig.field->text(), "Kaede");
  EXPECT_EQ(rig.field->label().text(), "Kaede");
  rig.field->deleteBackward();
  EXPECT_EQ(rig.field->text(), "Kaed");
  EXPECT_EQ(rig.events, (std::vector<TextField::Event>{TextField::Event::Inserted, TextField::Event::Attached,
                                                       TextField::Event::Inserted, TextField::Event::Inserted,
                                                       TextField::Event::Deleted}));
}

TEST(TextField, OneLineOfAtMostTheMaximumNumberOfCharacters) {
  struct Case {
    const char* name;
    // 0 sets no limit.
    std::size_t max;
    std::vector<std::string> typed;
    int deletes;
    std::string text;
    bool attached;
  };
  // Text over the limit is cut, not refused: "abc" then "defg" against 5 gives "abcde". Characters
  // count, not bytes, so the 6 bytes of the accented word fill all 5 places and the "!" is
  // dropped. A line break discards what follows it and detaches the field.
  const Case cases[] = {
      {"limit", 5, {"abc", "defg"}, 0, "abcde", true},
      {"multi-byte characters count once", 5, {"h\xc3\xa9llo", "!"}, 0, "h\xc3\xa9llo", true},
      {"delete removes a whole character", 0, {"caf\xc3\xa9"}, 1, "caf", true},
      {"delete on empty", 0, {}, 3, "", true},
      {"control characters dropped",
       0,
       {"a\tb\x01"
        "c"},
       0,
       "abc",
       true},
      {"a line break ends the input", 0, {"one\ntwo"}, 0, "one", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.field->setMaxLength(c.max);
    // Attached first, or the line break case could not show that it detaches.
    ASSERT_TRUE(rig.field->attach());
    // Separate calls, so the limit has to hold for the whole text and not for each piece.
    for (const std::string& t : c.typed) rig.field->insertText(t);
    for (int i = 0; i < c.deletes; ++i) rig.field->deleteBackward();
    EXPECT_EQ(rig.field->text(), c.text);
    EXPECT_EQ(rig.field->isAttached(), c.attached);
  }
}

TEST(TextField, ATapElsewhereOrAnotherFieldDetachesIt) {
  Rig rig;
  auto other = TextField::create();
  other->setContentSize({100, 20});
  // Covers y 90..110, clear of the first field's 190..210, so each tap hits one field only.
  other->setPosition(120, 100);
  rig.ui.scene->addChild(other);
  rig.ui.tap(120, 200);
  ASSERT_TRUE(rig.field->isAttached());
  rig.ui.tap(120, 100);
  EXPECT_FALSE(rig.field->isAttached());
  EXPECT_TRUE(other->isAttached());
  rig.ui.tap(20, 20);
  EXPECT_EQ(TextField::focused(), nullptr);
  // Hidden or disabled fields cannot be attached by a tap.
  rig.field->setVisible(false);
  rig.ui.tap(120, 200);
  EXPECT_FALSE(rig.field->isAttached());
  // Shown again before it is disabled, so each refusal has a single cause.
  rig.field->setVisible(true);
  rig.field->setEnabled(false);
  rig.ui.tap(120, 200);
  EXPECT_FALSE(rig.field->isAttached());
  rig.field->setEnabled(true);
  // With both switches restored the same tap works, so the refusals above did come from them.
  rig.ui.tap(120, 200);
  EXPECT_TRUE(rig.field->isAttached());
  // The rig still owns the field, so it is leaving the stage, not being destroyed, that clears the
  // focus.
  rig.field->removeFromParent();
  EXPECT_EQ(TextField::focused(), nullptr) << "a field that leaves the stage lets go";
}

TEST(TextField, TakesTheKeyboardsTextEventsWhileAttached) {
  Rig rig;
  engine::EventDispatcher& input = engine::EventDispatcher::shared();
  input.textEntered("Yuki");  // not attached: not taken
  EXPECT_EQ(rig.field->text(), "");
  rig.ui.tap(120, 200);
  ASSERT_TRUE(rig.field->isAttached());
  input.textEntered("Yuki");
  input.keyPressed(engine::kKeyBackspace);
  EXPECT_EQ(rig.field->text(), "Yuk");
  input.keyPressed(engine::kKeyEnter);
  EXPECT_FALSE(rig.field->isAttached());
  input.textEntered("more");
  EXPECT_EQ(rig.field->text(), "Yuk");
  // Attaches again, so that Escape has something to detach.
  rig.ui.tap(120, 200);
  input.keyPressed(engine::kKeyBack);  // Escape detaches too
  EXPECT_FALSE(rig.field->isAttached());
}

TEST(TextField, PasswordsShowStarsAndLongTextsKeepTheirEndInView) {
  Rig rig;
  rig.field->setPasswordEnabled(true);
  // 7 bytes but 6 characters, hence six stars.
  rig.field->setText(
      "s\xc3\xa9"
      "cret");
  EXPECT_EQ(rig.field->label().text(), "******");
  rig.field->setPasswordEnabled(false);
  rig.field->setText(std::string(60, 'W'));
  const auto& label = rig.field->label();
  // The text must be wider than the field, or the two position checks below would prove nothing.
  ASSERT_GT(label.contentSize().width, 100);
  EXPECT_LT(label.position().x, 0);
  EXPECT_LE(label.position().x + label.contentSize().width, 100);
  // A text that fits again goes back to x 0; the earlier shift must not stick.
  rig.field->setText("W");
  EXPECT_FLOAT_EQ(rig.field->label().position().x, 0);
}

TEST(Text, IsAsLargeAsItsTextOrItsFixedArea) {
  auto text = engine::Text::create("Vending Machine", "Arial Black", 16);
  // A copy, so it keeps the size from before the outline.
  const engine::Size natural = text->contentSize();
  EXPECT_GT(natural.width, 50);
  EXPECT_GT(natural.height, 10);
  text->setOutline({0, 0, 0, 255}, 2);
  EXPECT_GT(text->contentSize().width, natural.width) << "the outline adds to the size";
  text->setTextAreaSize({168, 150});
  text->setHorizontalAlignment(engine::TextHAlign::Center);
  EXPECT_EQ(text->contentSize(), (engine::Size{168, 150}));
  text->setText("a much longer text that has to wrap inside the fixed area of the text");
  EXPECT_EQ(text->contentSize(), (engine::Size{168, 150}));
}

}  // namespace
