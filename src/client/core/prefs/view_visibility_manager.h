#pragma once
// Server-driven visibility bits in words of 64 bits, and the hidden gift-package and cannon sets.
// The words may be read from any thread (the error upload tests one from the log callback); the sets
// and the writes belong to the main thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ViewVisibilityManager {
 public:
  static constexpr int32_t kWords = 10;
  static constexpr int64_t kAllVisible = std::numeric_limits<int64_t>::max();  // bits 0..62
  using Words = std::array<std::atomic<int64_t>, kWords>;

  enum class ViewType_0 : int32_t { HallGiftWin = 8, ERRORRECORD = 37, USERBEHAVIOUR = 38 };
  enum class ViewType_1 : int32_t { UserLostAnalysis = 30, Quorbin = 31 };

  static ViewVisibilityManager& Instance();

  Words visibilityBit;
  Words personalVisibilityBit;
  // The hidden sets; the record shared with the scripts (DataForLua) exposes these same two handles, so the
  // scripts read and may replace them.
  static inline std::shared_ptr<std::map<int32_t, bool>> hideGiftPackageVisible =
      std::make_shared<std::map<int32_t, bool>>();
  static inline std::shared_ptr<std::map<std::string, bool>> hideCannonVisible =
      std::make_shared<std::map<std::string, bool>>();

  // pos 0..9; another position throws std::out_of_range.
  void InitDataFromHttp(int32_t pos, int64_t value);
  void InitDataFromServer(int32_t pos, int64_t value);
  // Bit `type` (mod 64) of word `pos` is set, and the second platform host is in use or the game
  // server's own bit is set too.
  bool IsVisible(int32_t pos, int32_t type) const;
  bool IsVisible_0(int32_t type) const { return IsVisible(0, type); }
  bool IsVisible_1(int32_t type) const { return IsVisible(1, type); }
  bool IsVisibleMorVelGame(int32_t /*kindID*/) const { return IsVisible(1, 0); }
  int32_t GetMorvelEnumType(int32_t /*kindID*/) const { return 0; }

  // ","-separated decimal ids; a part that is no number throws std::invalid_argument.
  void InitGiftPackageVisible(const std::string& content);
  void InitHideCannoneVisible(const std::string& content);
  bool IsGiftPackageVisible(int32_t giftID) const;
  bool IsHideCannonVisible(const std::string& cannonkey) const;
  std::vector<int32_t> GetGiftPackageVisible() const;
  std::vector<std::string> GetHideCannonVisible() const;

  // The two word arrays themselves.
  void GetBitValue(Words*& visibility, Words*& personalVisibility);

  static void ResetStatics() {
    instance.reset();
    hideGiftPackageVisible = std::make_shared<std::map<int32_t, bool>>();
    hideCannonVisible = std::make_shared<std::map<std::string, bool>>();
  }

 private:
  ViewVisibilityManager();
  static size_t Index(int32_t pos);
  static inline std::unique_ptr<ViewVisibilityManager> instance;
};
