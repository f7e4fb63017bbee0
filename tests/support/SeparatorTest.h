#pragma once
// Tests of number text that run once per decimal separator: parametrise the suite with
// ::testing::Values('.', ','). The separator is set for each test, the core's messages are
// recorded, and Local writes an expected text with the separator under test.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace bextor::test {

class TSeparatorTest : public ::testing::TestWithParam<char> {
protected:
  std::string Local(std::string text) const {
    for (char& c : text)
      if (c == '.') c = GetParam();
    return text;
  }
  TDecimalSeparatorScope separator_{GetParam()};
  TRecordingSink sink_;
};

}  // namespace bextor::test
