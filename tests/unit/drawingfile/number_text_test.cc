// Numbers are saved in the shortest form that reads back to the same double:
// the quick way for integers gives std::to_chars's text exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "json/text_form.h"

namespace {

std::string quick(double d) {
  char buf[32];
  return std::string(buf, hjson::numberText(d, buf));
}

std::string shortest(double d) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
}

TEST(NumberText, IsTheShortestFormOfEveryKindOfNumber) {
  std::vector<double> numbers = {0.0, -0.0, 1, -1, 0.1, 1.5, -2.5e-7, 1e21, 1e-300, 123456789.125};
  // Integers where digits and the exponent form meet, and about 2^53.
  for (double base : {1.0, 7.0, 12.0, 123.0, 1234567.0})
    for (double p = 1; p < 1e17; p *= 10) numbers.insert(numbers.end(), {base * p, -base * p});
  for (int64_t i = -4; i <= 4; i += 1) {
    double d = static_cast<double>((int64_t{1} << 53) + i);
    numbers.insert(numbers.end(), {d, -d});
  }
  for (int i = -100000; i <= 100000; ++i) numbers.push_back(i);
  std::mt19937_64 random(8);
  for (int i = 0; i < 100000; ++i) {
    numbers.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 20));
    numbers.push_back(std::round(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 53))));
  }
  for (double d : numbers) ASSERT_EQ(quick(d), shortest(d)) << shortest(d);
}

TEST(NumberText, ANumberJsonCannotHoldIsNull) {
  for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(quick(d), "null");
}

}  // namespace
