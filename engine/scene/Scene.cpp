/*
 * Sizes the scene once, at construction, from the director's current design size.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
  setName("Scene");
  setContentSize(Director::instance().designSize());
}

}  // namespace engine
