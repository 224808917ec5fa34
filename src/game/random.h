#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace nerok {

// The game's source of chance.
class Random {
 public:
  virtual ~Random() = default;
  // A uniform real r with 0 <= r < 1.
  virtual double real() = 0;
  // A uniform integer from low to high: low + INT(r * (high - low + 1)).
  virtual std::int32_t uniform(std::int32_t low, std::int32_t high);
};

// The generator for play: seeded once, from the clock unless a seed is given.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double real() override;

 private:
  std::mt19937_64 engine_;
};

// A seed for play taken from the clock, for when none is given.
std::uint64_t clockSeed();

// Draws given in advance, for tests that must take an exact path. Each draw
// is checked against the range asked for; a draw out of range, a draw of the
// wrong kind, or running out throws std::logic_error naming the request.
class ScriptedRandom : public Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<std::int32_t> integers);
  ScriptedRandom& then(std::int32_t integer);
  ScriptedRandom& thenReal(double r);

  double real() override;
  std::int32_t uniform(std::int32_t low, std::int32_t high) override;

  bool done() const { return draws_.empty(); }
  // The ranges asked for so far, as "low..high" (reals as "real").
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  struct Draw {
    bool isReal;
    double real;
    std::int32_t integer;
  };
  Draw take(const std::string& request);

  std::deque<Draw> draws_;
  std::vector<std::string> requests_;
};

}  // namespace nerok
