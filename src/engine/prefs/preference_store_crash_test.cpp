// A save killed at any moment leaves the previous save or the new one on disk, never a torn file.
// A child process saves in a loop and is killed with SIGKILL at pseudo-random moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "engine/app/app_test_util.h"
#include "engine/prefs/preference_store.h"

namespace engine {
namespace {

// Large enough that a kill often lands in the middle of writing it.
std::string Payload(int32_t generation) {
  return std::string(256 * 1024, static_cast<char>('a' + generation % 26)) + std::to_string(generation);
}

void WriteGeneration(PreferenceStore& store, int32_t generation) {
  store.SetString("payload", Payload(generation));
  store.SetInt("generation", generation);
  store.SetFloat("half", static_cast<float>(generation) / 2.0f);
}

// The child: tells the parent once its first save is on disk, then saves until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int readyFd) {
  try {
    PreferenceStore store(file);
    int32_t generation = store.GetInt("generation", -1);
    bool told = false;
    for (;;) {
      WriteGeneration(store, ++generation);
      store.Save();
      if (!told) {
        told = ::write(readyFd, "r", 1) == 1;
        if (!told) ::_exit(3);
      }
    }
  } catch (...) {
    ::_exit(2);
  }
}

TEST(PreferenceStoreCrashTest, AKillDuringSaveLeavesTheOldOrTheNewContent) {
  testing::TempFolder temp;
  const auto file = temp / "prefs.json";
  {
    PreferenceStore store(file);
    WriteGeneration(store, 0);
    store.Save();
  }

  std::mt19937 random(20240611);  // fixed seed: the same kill moments on every run
  std::uniform_int_distribution<int> delayMicros(0, 5000);
  int32_t previous = 0;
  for (int round = 0; round < 30; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveForever(file, ready[1]);
    }
    ::close(ready[1]);
    char signal = 0;
    const bool childSaved = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    if (childSaved) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(childSaved) << "the child failed before its first save, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ", status " << status;

    const std::string text = testing::ReadText(file);
    ASSERT_TRUE(nlohmann::json::accept(text)) << "round " << round << ": torn file of " << text.size() << " bytes";
    const PreferenceStore store(file);
    const int32_t generation = store.GetInt("generation", -1);
    // At least the save the child reported is there, and every value is from one and the same save.
    ASSERT_GT(generation, previous) << "round " << round;
    ASSERT_EQ(store.GetString("payload"), Payload(generation)) << "round " << round;
    ASSERT_EQ(store.GetFloat("half"), static_cast<float>(generation) / 2.0f) << "round " << round;
    previous = generation;
  }
}

}  // namespace
}  // namespace engine
