#pragma once
// The wave spawner: after a short wait spawns one copy of every creature template at random
// spawn points, waits until every creature of the wave has been removed, pauses, and goes on
// until the level's number of waves has been spawned. Keeps the "current/total" wave text
// and raises the wave signal at the start of each wave.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/template.hpp"

namespace engine {
class Object;
class Text;
}  // namespace engine

enum class SpawnState { SPAWNING = 0, WAITING = 1, COUNTING = 2 };

class WaveEnemyss : public engine::Component {
 public:
  SpawnState state = SpawnState::COUNTING;
  std::vector<engine::Template> enemy;  // creature templates; one copy of each per wave
  float timeBetweenWaves = 5.0f;        // [Units: s]
  float countDown = 2.0f;               // before the first wave [Units: s]
  int waveIndex = 0;                    // waves spawned so far
  int Totalwave = 2;                    // waves in the level
  engine::Handle<engine::Text> wave;    // the wave counter text
  std::vector<engine::Handle<engine::Object>> spawnPoint;

  engine::Sequence RunSpawner();
  engine::Sequence SpawnWave();
  void SpawnEnemy();
  // True while a creature of the current wave still exists; drops the handles of removed ones.
  bool EnemyisAlive();

  const std::vector<engine::Handle<engine::Object>>& enemies_for_tests() const { return enemies; }
  bool spawning_for_tests() const { return _bool; }

 protected:
  void start() override;
  void update() override;

 private:
  std::vector<engine::Handle<engine::Object>> enemies;  // this wave's creatures, not owned
  bool _bool = false;                                   // keep spawning
};
