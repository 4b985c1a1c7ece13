#include "game/core/services/GameSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "game/core/services/GameSoundManagerData.h"

namespace vexlo {

namespace {
std::string withExtension(const std::string& name) {
  return name + ".ogg";
}
}  // namespace

GameSoundManager::GameSoundManager() : data(new GameSoundManagerData()) {}

GameSoundManager::GameSoundManager(engine::AudioEngine& audio) : data(new GameSoundManagerData()) {
  data->audio = &audio;
}

GameSoundManager::~GameSoundManager() {
  delete data;
}

engine::AudioEngine& GameSoundManager::audio() {
  if (!data->audio) data->audio = &engine::AudioEngine::shared();
  return *data->audio;
}

// Stores the request without touching the audio engine. getCurrentBGM() therefore gives the new
// name at once, while the old track may still be heard.
void GameSoundManager::fadeIn_BGM(const std::string& name, float fadeOutTime, float fadeInTime, bool loop,
                                  float volume) {
  data->currentBGM = name;
  data->pendingFile = name.empty() ? std::string() : withExtension(name);
  data->fadeOutTime = fadeOutTime;
  data->fadeInTime = fadeInTime;
  data->loop = loop;
  data->targetVolume = volume;
  data->requestPending = true;
}

void GameSoundManager::startPending() {
  engine::logDebug("sound", "music " + data->pendingFile);
  audio().playMusic(data->pendingFile, data->loop);
  data->timer = data->fadeInTime;
  data->state = GameSoundManagerData::kFadingIn;
}

// The timer goes down before the volume is computed, so the step that
// crosses zero may overshoot the fade's end a little; the next step sets the
// exact end value (intended: callers' timings rely on this step count).
void GameSoundManager::update(float dt) {
  // A paused world's fades wait, as its timers do.
  if (data->worldHeld) return;
  switch (data->state) {
    case GameSoundManagerData::kSilent:
      if (!data->requestPending) break;
      data->requestPending = false;
      if (data->pendingFile.empty()) break;
      startPending();
      audio().setMusicVolume(0.0f);
      break;
    case GameSoundManagerData::kPlaying:
      if (!data->requestPending) break;
      data->requestPending = false;
      data->timer = data->fadeOutTime;
      data->state = GameSoundManagerData::kFadingOut;
      break;
    case GameSoundManagerData::kFadingOut:
      if (data->timer > 0.0f && data->currentVolume > 0.0f) {
        data->timer -= dt;
        audio().setMusicVolume(data->currentVolume * data->timer / data->fadeOutTime);
        break;
      }
      audio().stopMusic();
      if (data->pendingFile.empty()) engine::logDebug("sound", "music stopped");
      data->requestPending = false;  // a request made during the fade-out is taken up here
      if (data->pendingFile.empty())
        data->state = GameSoundManagerData::kSilent;
      else
        startPending();
      break;
    case GameSoundManagerData::kFadingIn:
      if (data->timer > 0.0f) {
        data->timer -= dt;
        audio().setMusicVolume((1.0f - data->timer / data->fadeInTime) * data->targetVolume);
        break;
      }
      audio().setMusicVolume(data->targetVolume);
      data->currentVolume = data->targetVolume;
      data->state = GameSoundManagerData::kPlaying;
      break;
  }
}

unsigned GameSoundManager::playSfx(const std::string& name, bool loop, float pitch, float pan, float gain) {
  if (name.empty()) return 0;
  auto file = data->effectFiles.find(name);
  if (file == data->effectFiles.end()) file = data->effectFiles.emplace(name, withExtension(name)).first;
  return audio().playEffect(file->second, loop, pitch, pan, gain);
}

void GameSoundManager::stopSfx(unsigned id) {
  // Id 0 is what playSfx() returns for an empty name, so callers may pass its result on unchecked.
  if (id != 0) audio().stopEffect(id);
}

const std::string& GameSoundManager::getCurrentBGM() const {
  return data->currentBGM;
}

float GameSoundManager::getCurrentBGM_volume() const {
  return data->currentVolume;
}

int GameSoundManager::getState() const {
  return data->state;
}

void GameSoundManager::end() {
  audio().shutdown();
}

void GameSoundManager::setLevels(int musicPercent, int soundPercent, bool muted) {
  auto level = [muted](int percent) {
    if (muted) return 0.0f;
    return static_cast<float>(percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100.0f;
  };
  audio().setMusicLevel(level(musicPercent));
  audio().setEffectsLevel(level(soundPercent));
}

void GameSoundManager::applyDucks() {
  audio().duckMusic(data->worldHeld || data->unfocused ? 0.0f : 1.0f, kDuckSeconds);
  audio().duckEffects(data->unfocused ? 0.0f : 1.0f, kDuckSeconds);
}

void GameSoundManager::setWorldHeld(bool held) {
  if (held == data->worldHeld) return;
  data->worldHeld = held;
  if (held)
    audio().holdEffects();
  else
    audio().releaseEffects();
  applyDucks();
}

bool GameSoundManager::isWorldHeld() const {
  return data->worldHeld;
}

void GameSoundManager::setUnfocused(bool unfocused) {
  if (unfocused == data->unfocused) return;
  data->unfocused = unfocused;
  applyDucks();
}

bool GameSoundManager::isUnfocused() const {
  return data->unfocused;
}

}  // namespace vexlo
