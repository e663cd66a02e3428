/*
 * Tests how an event member of the handler singleton passes a result to its subscribers: in the
 * order they were added, with the arguments unchanged, and stopping at the first one that throws.
 * The tests share one process-wide instance, so the fixture resets it after each of them.
 */
#include "client/platform/sdk/sdk_util_handler.h"

#include <gtest/gtest.h>

#include <vector>

using Varlin::Utils::Sdk::Ostav::ResponseState;
using Varlin::Utils::Sdk::Ostav::ResultData;

namespace {

class SDKUtilHandlerTest : public ::testing::Test {
 protected:
  // The lambdas capture the test's locals by reference, so a subscription must not outlive its
  // test in the shared instance.
  void TearDown() override { SDKUtilHandler::ResetStatics(); }
  SDKUtilHandler& handler = SDKUtilHandler::Instance();
  std::vector<std::string> calls;
};

TEST_F(SDKUtilHandlerTest, SubscribersAreCalledInOrderWithTheSameArguments) {
  EXPECT_EQ(&SDKUtilHandler::Instance(), &handler);
  EXPECT_TRUE(handler.purchaseResultHandler.empty());
  auto data = std::make_shared<const nlohmann::json>(nlohmann::json{{"orderId", "A1"}});
  handler.purchaseResultHandler.Add([&](int32_t req, ResponseState state, int32_t type, ResultData d) {
    calls.push_back("first " + std::to_string(req) + " " + std::to_string(static_cast<int>(state)) + " " +
                    std::to_string(type) + " " + d->at("orderId").get<std::string>());
  });
  handler.purchaseResultHandler.Add([&](int32_t, ResponseState, int32_t, ResultData) { calls.push_back("second"); });
  handler.purchaseResultHandler.Raise(7, ResponseState::Success, 50, data);
  // The entry reads request 7, state 1, type 50, which also pins the number behind
  // ResponseState::Success to 1.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7 1 50 A1", "second"}));
}

TEST_F(SDKUtilHandlerTest, ASubscriberAddedTwiceRunsTwiceUntilRemoved) {
  int runs = 0;
  auto id = handler.getuuid.Add([&](int32_t, ResponseState, int32_t, ResultData) { ++runs; });
  handler.getuuid.Add([&](int32_t, ResponseState, int32_t, ResultData) { ++runs; });
  handler.getuuid.Raise(1, ResponseState::Success, 0, nullptr);
  EXPECT_EQ(runs, 2);
  handler.getuuid.Remove(id);
  handler.getuuid.Raise(1, ResponseState::Success, 0, nullptr);
  // Two runs from the first raise plus one from the subscription still held make 3: removal by id
  // leaves the other lambda in place.
  EXPECT_EQ(runs, 3);
}

TEST_F(SDKUtilHandlerTest, AFailingSubscriberEndsTheRaising) {
  handler.exitErrorHandler.Add([](int32_t, ResponseState, int32_t, ResultData) { throw std::runtime_error("script"); });
  handler.exitErrorHandler.Add([&](int32_t, ResponseState, int32_t, ResultData) { calls.push_back("later"); });
  EXPECT_THROW(handler.exitErrorHandler.Raise(1, ResponseState::Fail, 0, nullptr), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
