/*
 * Turns uniform reals into ranged integers. Play draws them from a 64-bit Mersenne Twister; tests
 * draw them from a queue of scripted draws. Random::uniform scales real() over the range.
 * ScriptedRandom records each request, takes its next draw and checks the draw's kind and range.
 */
#include "game/random.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "game/numbers.h"

namespace nerok {

std::int32_t Random::uniform(std::int32_t low, std::int32_t high) {
  // The span is taken in reals so that a wide range cannot overflow.
  double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
  // Example: low 1, high 6, r 0.5 gives span 6, floor(3.0) = 3, result 4.
  return floorInt(static_cast<double>(low) + std::floor(real() * span));
}

double SeededRandom::real() {
  // 53 random bits give every double in [0, 1) of that resolution.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::uint64_t clockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

ScriptedRandom::ScriptedRandom(std::initializer_list<std::int32_t> integers) {
  for (std::int32_t value : integers) then(value);
}

ScriptedRandom& ScriptedRandom::then(std::int32_t integer) {
  draws_.push_back({false, 0.0, integer});
  return *this;
}

ScriptedRandom& ScriptedRandom::thenReal(double r) {
  draws_.push_back({true, r, 0});
  return *this;
}

ScriptedRandom::Draw ScriptedRandom::take(const std::string& request) {
  // The request is recorded before the empty check, so the request that fails still shows in
  // requests().
  requests_.push_back(request);
  if (draws_.empty()) throw std::logic_error("no scripted draw left for " + request);
  Draw draw = draws_.front();
  draws_.pop_front();
  return draw;
}

double ScriptedRandom::real() {
  Draw draw = take("real");
  if (!draw.isReal) throw std::logic_error("scripted an integer where a real is drawn");
  return draw.real;
}

std::int32_t ScriptedRandom::uniform(std::int32_t low, std::int32_t high) {
  std::string request = std::to_string(low) + ".." + std::to_string(high);
  Draw draw = take(request);
  if (draw.isReal) {
    // A scripted real goes through the same formula as in play.
    draws_.push_front(draw);
    requests_.pop_back();
    return Random::uniform(low, high);
  }
  if (draw.integer < low || draw.integer > high)
    throw std::logic_error("scripted " + std::to_string(draw.integer) + " outside " + request);
  return draw.integer;
}

}  // namespace nerok
