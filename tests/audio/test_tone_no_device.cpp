// Without an audio device the generator exists, reports that it is unavailable and plays
// nothing.

#include "audio/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bextor {
namespace {

// Without a working driver the generator reports gsUnavailable, and Start fails without changing
// that state; SetFrequency and Stop are still allowed, and Stop moves it to gsStopped although
// nothing ever played.
TEST(TestToneWithoutDevice, IsUnavailableAndHarmless) {
  TSignalGenerator generator;
  EXPECT_EQ(generator.State(), TSignalGenerator::gsUnavailable);
  EXPECT_FALSE(generator.Start());
  EXPECT_EQ(generator.State(), TSignalGenerator::gsUnavailable);
  generator.SetFrequency(440.0);
  generator.Stop();
  EXPECT_EQ(generator.State(), TSignalGenerator::gsStopped);
}

// Requests above 20000 Hz play at 20000, even ones as huge as 1e308, while values at or just below
// 20000 pass unchanged.
TEST(TestToneWithoutDevice, NeverPlaysAboveTheHighestTone) {
  TSignalGenerator generator;
  const struct {
    double wanted, played;
  } cases[] = {{19999.5, 19999.5}, {20000.0, 20000.0}, {24000.0, 20000.0}, {1e9, 20000.0}, {1e308, 20000.0}};
  for (const auto& c : cases) {
    generator.SetFrequency(c.wanted);
    EXPECT_EQ(generator.Frequency(), c.played) << c.wanted;
  }
}

}  // namespace
}  // namespace bextor

int main(int argc, char** argv) {
  // A backend name OpenAL Soft cannot find leaves the generator with no device to open.
  setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
