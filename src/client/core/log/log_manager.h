#pragma once
// The one levelled logger of the system. Every line goes to the engine log; no file of its own.
// A call below the threshold costs one relaxed load and a comparison: nothing is formatted.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "client/core/text/composite_format.h"

namespace TemplatePlugins::Log {

namespace detail {
// A lone span/vector of FormatArg goes to the span overloads, not into the variadic ones as one value.
template <typename... A>
concept VariadicArgs = !(sizeof...(A) == 1 && (std::is_convertible_v<const A&, std::span<const hx::FormatArg>> && ...));
}  // namespace detail

class LogManager {
 public:
  enum class LOGLEVEL : int32_t { NONE = -1, ERROR = 0, WARNING = 1, PRINT = 2, INFO = 3 };

  // Created on first use (thread-safe); lives to the end of the process.
  static LogManager& GetInstance();
  // Level back to ERROR (tests start from a fresh process state).
  static void ResetStatics();

  // Written by the entry on the main thread, read by every call on any thread without a lock.
  std::atomic<LOGLEVEL> loglevel{LOGLEVEL::ERROR};

  void setLogLevel(LOGLEVEL level) { loglevel.store(level, std::memory_order_relaxed); }

  bool IsEnabled(LOGLEVEL level) const {
    return static_cast<int32_t>(loglevel.load(std::memory_order_relaxed)) >= static_cast<int32_t>(level);
  }

  template <typename... A>
    requires detail::VariadicArgs<A...>
  void error(std::string_view msg, const A&... args) {
    if (IsEnabled(LOGLEVEL::ERROR)) Emit<Op::Error>(msg, args...);
  }
  template <typename... A>
    requires detail::VariadicArgs<A...>
  void warning(std::string_view msg, const A&... args) {
    if (IsEnabled(LOGLEVEL::WARNING)) Emit<Op::Warning>(msg, args...);
  }
  template <typename... A>
    requires detail::VariadicArgs<A...>
  void print(std::string_view msg, const A&... args) {
    if (IsEnabled(LOGLEVEL::PRINT)) Emit<Op::Print>(msg, args...);
  }
  template <typename... A>
    requires detail::VariadicArgs<A...>
  void info(std::string_view msg, const A&... args) {
    if (IsEnabled(LOGLEVEL::INFO)) Emit<Op::Info>(msg, args...);
  }

  // For callers that build their arguments at run time.
  void error(std::string_view msg, std::span<const hx::FormatArg> args) {
    if (IsEnabled(LOGLEVEL::ERROR)) Write(Op::Error, msg, args);
  }
  void warning(std::string_view msg, std::span<const hx::FormatArg> args) {
    if (IsEnabled(LOGLEVEL::WARNING)) Write(Op::Warning, msg, args);
  }
  void print(std::string_view msg, std::span<const hx::FormatArg> args) {
    if (IsEnabled(LOGLEVEL::PRINT)) Write(Op::Print, msg, args);
  }
  void info(std::string_view msg, std::span<const hx::FormatArg> args) {
    if (IsEnabled(LOGLEVEL::INFO)) Write(Op::Info, msg, args);
  }

 private:
  enum class Op { Error, Warning, Print, Info };

  LogManager() = default;

  template <Op op, typename... A>
  void Emit(std::string_view msg, const A&... args) {
    // Arguments become FormatArgs only here, above the threshold; a thrown conversion counts as a format failure.
    try {
      const hx::FormatArg list[sizeof...(A) + 1] = {hx::FormatArg(args)..., hx::FormatArg()};
      Write(op, msg, std::span<const hx::FormatArg>(list, sizeof...(A)));
    } catch (...) {
      WriteFailure(op, msg);
    }
  }

  // Formats and writes one line of the operation's type; never throws.
  static void Write(Op op, std::string_view msg, std::span<const hx::FormatArg> args) noexcept;
  static void WriteFailure(Op op, std::string_view msg) noexcept;
};

}  // namespace TemplatePlugins::Log
