/*
 * Checks the scrambler in two layers. The first calls it directly, with vectors worked out by hand
 * and then with long random ranges compared to a plain byte-by-byte version of the rule. The
 * second goes through CommonVariable::SetDataPwd, which decides by platform and flag whether a
 * part of a shared buffer is scrambled. Because scrambling is an XOR with a stream that depends on
 * the length, applying it twice must restore the data in both layers.
 */
#include "client/core/crypto/data_scrambler.h"

#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "client/testing/client_test_env.h"

namespace hx {
namespace {

// The rule written out byte by byte, to check the periodic fast path against.
std::vector<uint8_t> Reference(std::vector<uint8_t> data, const ScramblerConstants& c) {
  const uint64_t len = data.size();
  uint32_t k = static_cast<uint32_t>(len * static_cast<uint32_t>(c.multiplier)) & 0xFF;
  for (uint64_t i = 0; i < len; ++i) {
    // n runs from len down to 1 and never reaches 0, so for length 4 and divisor 5 the remainders
    // are 4, 3, 2, 1.
    uint64_t n = len - i;
    data[i] ^= static_cast<uint8_t>((k + n % c.divisor) & 0xFF);
    k = (k + c.step) & 0xFF;
  }
  return data;
}

std::vector<uint8_t> Random(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(gen());
  return v;
}

TEST(DataScramblerTest, HandComputedGoldenVectors) {
  // multiplier 7, divisor 5, step 3, length 4: k = 28, 31, 34, 37 and n mod 5 = 4, 3, 2, 1.
  std::vector<uint8_t> text = {0x41, 0x42, 0x43, 0x44};
  DataScrambler::Apply(text, {7, 5, 3});
  // The key bytes are the sums 28 + 4, 31 + 3, 34 + 2 and 37 + 1, that is 0x20, 0x22, 0x24 and
  // 0x26.
  EXPECT_EQ(text, (std::vector<uint8_t>{0x41 ^ 0x20, 0x42 ^ 0x22, 0x43 ^ 0x24, 0x44 ^ 0x26}));

  // Only the low 8 bits of the multiplier count (-1 -> 0xFF) and k wraps: k = 253, 197, 141.
  std::vector<uint8_t> zeros(3, 0);
  DataScrambler::Apply(zeros, {-1, 255, 200});
  // Zero input exposes the key stream itself: 253 + 3 wraps to 0x00, 197 + 2 is 0xC7 and 141 + 1
  // is 0x8E.
  EXPECT_EQ(zeros, (std::vector<uint8_t>{0x00, 0xC7, 0x8E}));
}

TEST(DataScramblerTest, LongRangesMatchTheRuleAndUndoThemselves) {
  const ScramblerConstants constants[] = {
      {7, 5, 3}, {1103515245, 13, 29}, {-559038737, 255, 0}, {0, 1, 128}, {255, 254, 255}, {2, 128, 64}};
  for (const auto& c : constants) {
    // The lengths reach both paths. A length of 1 is below two periods for every constant set,
    // while the two long ones exceed two periods even for divisor 254 with step 255, whose period
    // is 32512. They also end in a partial pass over the prepared stream.
    for (size_t length : {size_t{1}, size_t{255}, size_t{65280 * 2 + 17}, size_t{300001}}) {
      // The seed comes from the case itself, so a failing combination repeats with the same data.
      std::vector<uint8_t> original = Random(length, static_cast<uint32_t>(length + c.divisor));
      std::vector<uint8_t> data = original;
      DataScrambler::Apply(data, c);
      ASSERT_EQ(data, Reference(original, c)) << "divisor " << c.divisor << " step " << int(c.step) << " len " << length;
      DataScrambler::Apply(data, c);
      ASSERT_EQ(data, original);
    }
  }
  std::vector<uint8_t> one(1);
  EXPECT_THROW(DataScrambler::Apply(one, {1, 0, 1}), std::invalid_argument);
}

class SetDataPwdTest : public testing::ShellTest {};

TEST_F(SetDataPwdTest, ScramblesTheRangeOnPhonesOrForAssets) {
  // The nines at both ends guard the borders of the range, and the zeros between them show the key
  // stream directly.
  const std::vector<uint8_t> original = {9, 0, 0, 0, 0, 9};
  auto buffer = std::make_shared<std::vector<uint8_t>>(original);

  // Linux player, no makeAssets: nothing changes; iLen 0 changes nothing anywhere.
  EXPECT_EQ(CommonVariable::SetDataPwd(buffer, 1, 4, false), buffer);
  EXPECT_EQ(*buffer, original);
  app().set_platform(engine::RuntimePlatform::Android);
  CommonVariable::SetDataPwd(buffer, 1, 0, false);
  EXPECT_EQ(*buffer, original);

  // The settings' constants (7, 5, 3) over bytes 1..4 only; the same call restores them.
  CommonVariable::SetDataPwd(buffer, 1, 4, false);
  EXPECT_EQ(*buffer, (std::vector<uint8_t>{9, 0x20, 0x22, 0x24, 0x26, 9}));
  CommonVariable::SetDataPwd(buffer, 1, 4, false);
  EXPECT_EQ(*buffer, original);

  app().set_platform(engine::RuntimePlatform::LinuxPlayer);
  // The buffer holds its original bytes again here, so on this platform the flag alone must cause
  // the change.
  CommonVariable::SetDataPwd(buffer, 1, 4, true);
  EXPECT_EQ((*buffer)[1], 0x20);
}

TEST_F(SetDataPwdTest, RangeOutsideTheBufferChangesNothing) {
  const std::vector<uint8_t> original = {1, 2, 3, 4};
  auto buffer = std::make_shared<std::vector<uint8_t>>(original);
  // The flag is true so that scrambling is wanted and the range matters: 2 + 3 passes the end of
  // four bytes, and the next call starts before the buffer.
  EXPECT_THROW(CommonVariable::SetDataPwd(buffer, 2, 3, true), std::out_of_range);
  EXPECT_THROW(CommonVariable::SetDataPwd(buffer, -1, 2, true), std::out_of_range);
  // Both refusals must come before the first byte is altered.
  EXPECT_EQ(*buffer, original);
}

}  // namespace
}  // namespace hx
