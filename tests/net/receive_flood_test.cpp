// A server that sends 14-byte frames as fast as it can to a client whose main thread spends 2 µs on each
// message, for 10 s: the client's memory stays bounded (the receive queue holds its readers back, so the
// server's window fills) and every frame arrives, in order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>

#include "client/net/flood_test_server.h"
#include "client/net/gtcp_connection_client.h"
#include "client/net/lua_messages.h"
#include "client/testing/client_test_env.h"

namespace {

using Net::testing::FloodServer;

// Under the address sanitizer freed memory waits in its quarantine, so the process's size says little of
// what the client holds; there the queue's own count is the measure.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeIsTheMeasure = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSizeIsTheMeasure = false;
#else
constexpr bool kResidentSizeIsTheMeasure = true;
#endif
#else
constexpr bool kResidentSizeIsTheMeasure = true;
#endif

// The process's resident memory, from the kernel's own count.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

void Spin(std::chrono::nanoseconds cost) {
  const auto until = std::chrono::steady_clock::now() + cost;
  while (std::chrono::steady_clock::now() < until) {
  }
}

class ReceiveFloodTest : public hx::testing::ShellTest {};

TEST_F(ReceiveFloodTest, ASlowMainThreadKeepsTheClientSmallAndGetsEveryFrameInOrder) {
  constexpr size_t kMemoryBound = size_t{64} << 20;
  constexpr auto kRun = std::chrono::seconds(10);
  constexpr auto kPerMessage = std::chrono::microseconds(2);

  FloodServer server(4, 0);  // 10 + 4 bytes a frame, no end
  Net::GTCPConnectionClient client;
  const Net::ReceiveLimits limits = client.receiveLimits();
  // At most one read of frames past the limits.
  const size_t heldBound = limits.messages + Net::kFrameBufferSize / (Net::kFrameHeadSize + 4) + 1;
  const size_t baseline = ResidentBytes();
  ASSERT_TRUE(client.connect("127.0.0.1", server.port()));

  uint32_t next = 0;
  uint64_t received = 0, outOfOrder = 0;
  size_t peakGrowth = 0, peakHeld = 0;
  Net::MessageList list;
  auto take = [&](bool slow) {
    peakHeld = std::max(peakHeld, client.receivedBacklog().messages);
    client.GetAllReceivedMessages(list);
    for (const Net::MessagePtr& message : list) {
      const auto& body = *std::static_pointer_cast<Net::LuaMessageRecv>(message)->buffer;
      const uint32_t number = body[0] | body[1] << 8 | body[2] << 16 | static_cast<uint32_t>(body[3]) << 24;
      outOfOrder += body.size() != 4 || number != next;
      ++next;
      ++received;
      if (slow) Spin(kPerMessage);
    }
    list.clear();
    const size_t resident = ResidentBytes();
    peakGrowth = std::max(peakGrowth, resident > baseline ? resident - baseline : 0);
  };
  const auto end = std::chrono::steady_clock::now() + kRun;
  while (std::chrono::steady_clock::now() < end && (peakGrowth < kMemoryBound || !kResidentSizeIsTheMeasure)) take(true);
  server.Stop();
  // What the server wrote before it stopped is on its way: taken at full speed to the last frame.
  const auto drainLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(server.finished() && received == server.sent()) && std::chrono::steady_clock::now() < drainLimit) {
    take(false);
  }

  if (kResidentSizeIsTheMeasure) {
    EXPECT_LT(peakGrowth, kMemoryBound) << "resident memory grew by " << (peakGrowth >> 20) << " MiB";
  }
  EXPECT_LE(peakHeld, heldBound);
  EXPECT_EQ(outOfOrder, 0u);
  EXPECT_EQ(received, server.sent()) << "every frame the server wrote";
  EXPECT_GT(received, uint64_t{limits.messages}) << "the flood outran the queue's limit";
  EXPECT_EQ(client.state(), Net::CONNECTION_STATE::CONNECTED);
  RecordProperty("frames", std::to_string(received));
  RecordProperty("peakResidentGrowthKiB", std::to_string(peakGrowth >> 10));
}

}  // namespace
