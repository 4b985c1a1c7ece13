#pragma once
// The settings window, from the main menu and from the pause window: a
// full-stage panel over what it covers, with music and sound volume in steps
// of 10 %, mute, full screen, the window's scale (where the window has one;
// not on the web page), "Show the tutorial again" and "Back". Every change
// is applied and stored at once (GameSettings).
#include <functional>
#include <memory>
#include <string>

namespace engine {
class TextField;
class Layout;
}

namespace vexlo {
class ButtonVexlo;
class TextVexlo;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameGuiSettings : public std::enable_shared_from_this<GameGuiSettings> {
 public:
  // `onBack` runs for "Back" (the host closes the window: it removes the panel).
  static std::shared_ptr<GameGuiSettings> create(const std::string& boxPicture,
                                                 const std::string& highlightPicture,
                                                 std::function<void()> onBack);
  ~GameGuiSettings();

  const std::shared_ptr<engine::Layout>& getPanel() const { return panel; }
  // Shows the settings as they are now (after M, F11 or a press here).
  void refresh();

  // The widgets, for tests and the bot: "musicDown", "musicUp", "soundDown",
  // "soundUp", "mute", "fullscreen", "scaleDown", "scaleUp", "tutorial", "keys",
  // "back"; null for a row this window does not have.
  ButtonVexlo* getButton(const std::string& name) const;
  // The shown values: "music", "sound", "scale".
  std::string getValueText(const std::string& name) const;

  static constexpr int kStep = 10;

  // The list of keys and gamepad buttons over the settings ("Keys and
  // gamepad"), or the settings again.
  void showKeys(bool on);
  bool isShowingKeys() const;
  // The shared board's server and name ("Board", only where the program
  // installed SharedBoardSettings); Save stores them for the next start.
  void showBoard(bool on);
  bool saveBoard();
  engine::TextField* getServerField() const { return serverField.get(); }
  engine::TextField* getNameField() const { return nameField.get(); }
  std::string getBoardNote() const;

 private:
  GameGuiSettings() = default;
  void build(const std::string& boxPicture, const std::string& highlightPicture);

  std::function<void()> onBack;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> musicValue, soundValue, scaleValue, tutorialNote;
  std::shared_ptr<ButtonVexlo> musicDown, musicUp, soundDown, soundUp, muteButton, fullscreenButton,
      scaleDown, scaleUp, tutorialButton, backButton, keysButton;
  std::shared_ptr<engine::Layout> keysPlate;
  void buildBoardPlate(const std::string& box, const std::string& highlight, float bw, float bh);
  std::shared_ptr<engine::Layout> boardPlate;
  std::shared_ptr<engine::TextField> serverField, nameField;
  std::shared_ptr<TextVexlo> boardNote;
  std::shared_ptr<ButtonVexlo> boardButton, boardSave;
  std::shared_ptr<void> changedToken;
};

}  // namespace vexlo::plugin_Morvalen
