#pragma once
// The application morvalen runs, and the scenes --scene can start in.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

// Names accepted by --scene; the first one is the default.
std::vector<std::string> startSceneNames();
std::unique_ptr<engine::Application> makeApplication(const std::string& scene);
