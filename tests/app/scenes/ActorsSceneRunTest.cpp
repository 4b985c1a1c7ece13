// The actors test scene, run by the program itself: one slash after another
// cuts the table and the zombie apart, and the zombie's pieces go black.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string run(const std::string& args) {
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " MORVALEN_BUILD_DIR
                              "/app/morvalen --headless --scene actors --data-dir " +
                              (std::filesystem::temp_directory_path() / "morvalen-actors-data").string() +
                              " " + args + " 2>&1";
  return test_support::runCommand(command).output;
}

// Nearly black pixels in the zombie's part of the picture (the right half,
// around the figures' height).
int darkPixelsNearTheZombie(int frames) {
  const auto shot = std::filesystem::temp_directory_path() /
                    ("morvalen-actors-" + std::to_string(getpid()) + "-" + std::to_string(frames) + ".png");
  const std::string output = run("--frames " + std::to_string(frames) + " --screenshot " + shot.string());
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  EXPECT_NE(loaded, nullptr) << output;
  if (!loaded) return -1;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int dark = 0;
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 100; y < 250 && y < rgba->h; ++y)
    for (int x = 130; x < rgba->w; ++x) {
      const std::uint8_t* p = pixels + y * rgba->pitch + x * 4;
      if (p[0] < 16 && p[1] < 16 && p[2] < 16) ++dark;
    }
  SDL_FreeSurface(rgba);
  std::filesystem::remove(shot);
  return dark;
}

TEST(ActorsScene, RoundsFollowOneAnotherWhileTheEffectsEnd) {
  const std::string output = run("--frames 400");
  EXPECT_NE(output.find("ran 400 frames headless"), std::string::npos) << output;
  // A round lasts the cut, the longest effect and a pause: about two seconds.
  EXPECT_NE(output.find("round 3"), std::string::npos) << output;
  EXPECT_EQ(output.find("Frame error"), std::string::npos) << output;
}

TEST(ActorsScene, TheSlainZombieGoesBlackAndBursts) {
  const int before = darkPixelsNearTheZombie(40);   // the slash shows, nothing cut yet
  const int sliding = darkPixelsNearTheZombie(58);  // black pieces and the first burst
  ASSERT_GE(before, 0);
  EXPECT_GT(sliding, before + 200);
}

}  // namespace
