// The per-frame collision work of a floor (a slash segment or an attack
// circle against the player and the zombies, the pair-tracking pass of the
// test scene) and the cost of reading and writing a stored entry.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "game/collision/CollisionManagerObject.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"
#include "game/objects/GameObject.h"
#include "game/persistence/SaveKey.h"
#include "game/persistence/StoredForm.h"

namespace {

using namespace vexlo;

// Each collision benchmark builds one Floor before its loop and reuses it for every pass, so the
// setup is never timed. The constructor gives each actor a 16 x 16 box, hands the box to the
// manager, binds it to the actor and then places the actor. The benchmarks move nothing between
// passes, so each pass puts the same question to the manager. The last benchmark needs no Floor:
// it turns an inventory text into its stored form and back with one key.
struct Floor {
  std::shared_ptr<CollisionManagerObject> manager = CollisionManagerObject::create();
  std::vector<std::shared_ptr<GameObject>> actors;

  explicit Floor(int count) {
    for (int i = 0; i < count; ++i) {
      auto actor = GameObject::create();
      auto* shape = new CollisionShapeRectangle(Vec2f(-8, -8), Vec2f(16, 16));
      shape->tag = i == 0 ? "player" : "zombie";
      manager->addCollisionShape(shape);
      actor->bindCollisionShape(shape);
      // Eight actors to a row, 25 units apart, starting at (30, 30): actor 9 is in column 1 of row
      // 1, at (55, 55).
      actor->setPosition(Vec2f(static_cast<float>(30 + (i % 8) * 25), static_cast<float>(30 + (i / 8) * 25)));
      manager->addChild(actor);
      actors.push_back(actor);
    }
  }
};

void BM_SlashQuery(benchmark::State& state) {
  Floor floor(static_cast<int>(state.range(0)));
  // The slash stays between y = 40 and y = 60, while 160 actors fill 20 rows up to y = 505, so
  // larger counts mostly add actors far away from it.
  CollisionShapeLineSegment slash(Vec2f(10, 40), Vec2f(200, 60));
  std::vector<CollisionInfo> hits;
  for (auto _ : state) {
    hits.clear();
    benchmark::DoNotOptimize(floor.manager->checkCollision(&slash, &hits));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SlashQuery)->Arg(10)->Arg(40)->Arg(160);

void BM_AttackCircleQuery(benchmark::State& state) {
  Floor floor(static_cast<int>(state.range(0)));
  CollisionShapeCircle attack(Vec2f(80, 60), 20);
  std::vector<CollisionInfo> hits;
  for (auto _ : state) {
    hits.clear();
    benchmark::DoNotOptimize(floor.manager->checkCollision(&attack, &hits));
  }
  // Counts each actor once per pass, hit or not, so the rates of different floor sizes can be
  // compared.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AttackCircleQuery)->Arg(10)->Arg(40)->Arg(160);

void BM_PairTrackingPass(benchmark::State& state) {
  Floor floor(static_cast<int>(state.range(0)));
  for (auto _ : state) floor.manager->checkCollisions();
}
BENCHMARK(BM_PairTrackingPass)->Arg(10)->Arg(40);

void BM_StoredFormRoundTrip(benchmark::State& state) {
  const XxteaKey key = *saveKeyFromText("0123456789abcdef");
  const std::string inventory =
      "<Inventory><Items><Item>MedKit</Item><Item>School Burger</Item></Items><ItemsLocker>"
      "<Item>Cold Soft Drink</Item></ItemsLocker></Inventory>";
  for (auto _ : state) benchmark::DoNotOptimize(fromStoredForm(toStoredForm(inventory, key), key));
  // The text's length counts once per round trip, although it is converted twice.
  state.SetBytesProcessed(state.iterations() * static_cast<long>(inventory.size()));
}
BENCHMARK(BM_StoredFormRoundTrip);

}  // namespace

BENCHMARK_MAIN();
