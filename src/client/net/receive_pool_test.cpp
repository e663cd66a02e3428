/*
 * Checks that a pool hands back the same objects when nothing else refers to them, leaves alone
 * what is still referenced, and stays within its limits. Reuse is observed by comparing raw
 * addresses, so the order in which references are dropped before the next Make decides each
 * result.
 */
#include "client/net/receive_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Net {
namespace {

using Bytes = std::vector<uint8_t>;

std::span<const uint8_t> View(const Bytes& bytes) { return bytes; }

TEST(ReceivePoolTest, AMessageNobodyHoldsIsMadeAgainAsIfNew) {
  ReceivePool pool;
  const Bytes first{1, 2, 3}, second{9, 8};
  auto message = pool.Make(7, View(first));
  EXPECT_EQ(message->msgKey(), 7);
  EXPECT_EQ(*message->buffer, first);
  message->set_TokenID(44);  // a script may change what it was given
  const auto* address = message.get();
  // Raw pointers are kept because a copied shared_ptr would count as a holder and prevent the
  // reuse under test.
  const auto* array = message->buffer.get();
  message.reset();

  auto again = pool.Make(8, View(second));
  EXPECT_EQ(again.get(), address) << "reused";
  EXPECT_EQ(again->buffer.get(), array) << "its body array too";
  EXPECT_EQ(again->msgKey(), 8);
  // The 44 stored through the first handle must not leak into the reused message.
  EXPECT_EQ(again->TokenID(), 0);
  EXPECT_EQ(*again->buffer, second);
}

TEST(ReceivePoolTest, WhatTheScriptsStillHoldIsNeverWritten) {
  ReceivePool pool;
  const Bytes first{1, 2, 3}, second{4};
  auto held = pool.Make(1, View(first));
  auto next = pool.Make(2, View(second));
  EXPECT_NE(next.get(), held.get());
  EXPECT_EQ(*held->buffer, first);

  // The message is let go but its body array is kept: the message is reused with a new array.
  ByteArray kept = held->buffer;
  held.reset();
  auto third = pool.Make(3, View(second));
  EXPECT_NE(third->buffer.get(), kept.get());
  EXPECT_EQ(*kept, first);
  EXPECT_EQ(*third->buffer, second);
}

TEST(ReceivePoolTest, ItKeepsNoMoreThanItsBounds) {
  ReceivePool pool;
  std::vector<std::shared_ptr<LuaMessageRecv>> held;
  const Bytes body(16, 0x5A);
  // Each message stays in `held`, so none can be reused: 4106 are made and the pool keeps 4096.
  for (size_t i = 0; i < ReceivePool::kMaxMessages + 10; ++i) held.push_back(pool.Make(1, View(body)));
  EXPECT_EQ(pool.size(), ReceivePool::kMaxMessages);
  // Each body is 4194305 bytes; two together exceed the 8388608-byte limit by 2.
  const Bytes large(ReceivePool::kMaxBodyBytes / 2 + 1, 1);
  held.push_back(pool.Make(1, View(large)));
  held.push_back(pool.Make(1, View(large)));
  EXPECT_LE(pool.size(), ReceivePool::kMaxMessages);
  EXPECT_EQ(*held.back()->buffer, large) << "messages beyond the bounds are still whole";
}

}  // namespace
}  // namespace Net
