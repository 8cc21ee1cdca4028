/*
 * Spawns waves of creatures from a sequence: after countDown it starts a wave, waits until the
 * creatures spawned are gone, pauses for timeBetweenWaves and goes round again. update() writes
 * the wave counter and ends the loop by clearing _bool.
 */
#include "game/WaveEnemyss.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "game/GamEPlaY.hpp"

void WaveEnemyss::start() {
  _bool = true;
  start_sequence(RunSpawner());
}

void WaveEnemyss::update() {
  if (engine::Text* t = wave.get()) t->text = std::to_string(waveIndex) + "/" + std::to_string(Totalwave);
  if (waveIndex == Totalwave) _bool = false;  // equality: a count that starts above goes on
}

engine::Sequence WaveEnemyss::RunSpawner() {
  co_await engine::wait_seconds(countDown);
  for (;;) {
    // Read only between waves: with Totalwave 2 the flag falls during wave 2, and the loop ends
    // once that wave is gone and the pause is over.
    if (!_bool) co_return;
    state = SpawnState::SPAWNING;
    co_await engine::wait_for(start_sequence(SpawnWave()));
    state = SpawnState::WAITING;
    co_await engine::wait_while([this] { return EnemyisAlive(); });
    state = SpawnState::COUNTING;
    co_await engine::wait_seconds(timeBetweenWaves);
  }
}

engine::Sequence WaveEnemyss::SpawnWave() {
  ++waveIndex;
  GamEPlaY::wave_bool = true;
  SpawnEnemy();
  co_await engine::wait_seconds(0.5);
}

void WaveEnemyss::SpawnEnemy() {
  for (const engine::Template& t : enemy) {
    // Drawn anew for each template, so two creatures of a wave can share a point.
    const int a = engine().random().range_int(0, static_cast<int>(spawnPoint.size()));
    const engine::Object* point = a < static_cast<int>(spawnPoint.size()) ? spawnPoint[static_cast<std::size_t>(a)].get()
                                                                          : nullptr;
    if (point == nullptr || !t) continue;  // a spawner needs spawn points for its templates
    engine::Object& copy = scene().instantiate(t, point->position(), point->rotation());
    enemies.push_back(copy.handle());
  }
}

// Drops the handles that no longer resolve, so a killed creature counts as alive until its object
// is destroyed, 2 s after its death.
bool WaveEnemyss::EnemyisAlive() {
  std::vector<engine::Handle<engine::Object>> still;
  for (const auto& h : enemies) {
    if (h) still.push_back(h);
  }
  enemies = std::move(still);
  return !enemies.empty();
}
