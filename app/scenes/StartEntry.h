#pragma once
// The native start entry: the platform layer calls it once, before anything
// else of the game runs.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
}

// Scenes the game can start in, the first being the default: the normal
// start, then the test scenes that no run reaches.
std::vector<std::string> morvalenSceneNames();

// The start name of the scene running now ("game" for a run, which starts
// from "menu"); empty before any scene runs.
std::string morvalenRunningSceneName();

// Creates the engine singleton, sets its launch callback to build the scene
// named `sceneName` (the default when empty or unknown) and creates the
// application object, which the caller runs and owns.
std::unique_ptr<engine::Application> morvalenStart(const std::string& sceneName = {});
