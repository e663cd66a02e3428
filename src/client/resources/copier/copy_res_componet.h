#pragma once
// The first-launch copier: on a first launch (and on Android and iPhone when the package carries a newer
// build than the data folder's "version.config") it empties the data folder and fills it again with the
// files the package lists in "filelist.list", unpacking "Allcsv.dat" into single files. It signals its
// end once per run through overResponse. Frame-stepped tasks on the shared task host, main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/tasks/task.h"

class CopyResComponet final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "CopyResComponet"; }

  const std::function<void()>& overResponse() const { return overResponse_; }
  void set_overResponse(std::function<void()> action) { overResponse_ = std::move(action); }

  // The build version of the installed package (the entry's strBuildVersion, installed with the entry);
  // the application's version while it is unset.
  static inline std::function<std::string()> BuildVersion;
  static void ResetStatics() { BuildVersion = nullptr; }

  // Copies in flight at once; further files start as earlier ones finish, in list order.
  static constexpr int32_t kMaxCopiesInFlight = 32;

  // The files of a "filelist.list" text to copy, in order: its lines ended by a line feed alone, nothing
  // trimmed, without empty lines and without the dependency lists (DynamicExtension, ".dp").
  static std::vector<std::string> ListedFiles(std::string_view text);

 protected:
  void Start() override;

 private:
  using Self = std::shared_ptr<CopyResComponet>;
  static engine::Task StartCopy(Self self);
  static engine::Task CompareOldVersion(Self self);
  static void StartCopyConfig(const Self& self);
  static engine::Task StartCopyConfig_impl(Self self);
  static engine::Task CopyConfig_impl(std::string path, std::function<void()> done);
  static engine::Task CallBackAllOver(Self self);

  std::function<void()> overResponse_;
};
