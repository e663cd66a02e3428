#pragma once
// In-game fetch of optional content: the files of one content folder that the lists name but the data
// folder lacks are downloaded two at a time, each checked against its MD5 and length before it is written,
// with progress on one or two bars and labels and the end reported to the scripts. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/core/files/common_variable_files.h"
#include "client/update/filelist/ordered_file_map.h"
#include "client/update/optional/download_file.h"
#include "engine/core/component.h"

namespace CS {

class DownloadInGame final : public engine::WenkBehaviour {
 public:
  using finishCall = std::function<void(bool error, const std::string& message)>;
  static constexpr size_t kParallelDownloads = 2;

  const char* TypeName() const override { return "DownloadInGame"; }

  void Initial(const std::string& feildName, const std::shared_ptr<engine::Component>& pb,
               const std::shared_ptr<engine::Component>& label);
  void MissileInitial(const std::shared_ptr<engine::Component>& pb, const std::shared_ptr<engine::Component>& label);
  // False for no list, or when a listed file of the folder is missing from the data folder.
  static bool CheckResource(const std::string& feildName, const std::optional<std::vector<std::string>>& fileConfigList);

  bool runUpdate() const { return runUpdate_; }
  void set_runUpdate(bool value) { runUpdate_ = value; }

  // The UI toolkit's progress bar and label (driven through the toolkit's hooks).
  std::shared_ptr<engine::Component> progressBar;
  std::shared_ptr<engine::Component> text_speed;
  finishCall callFuncion;
  std::shared_ptr<engine::Component> missile_progressBar;
  std::shared_ptr<engine::Component> missile_text_speed;

  OrderedFileMap fileMD5;
  std::vector<std::string> downFileList;
  // Path → its running downloader, in the order they were started.
  std::vector<std::pair<std::string, std::shared_ptr<DownloadFile>>> downloadList;
  bool error = false;
  std::string errorMessage;
  float robackSpeed = 0;
  float LastTime = 0;
  int64_t LastLength = 0;
  int64_t CurrentLength = 0;
  float Speed = 0;
  int64_t lengthTotal = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateDownloadFiles();
  void OnDownloadOstavFileFinshed(bool succeed, const std::string& fileName, const ByteBuffer& buffer,
                                  const std::string& errorText);
  void Show(float value, const std::string& text);
  void Finish();

  bool runUpdate_ = false;
  bool finished_ = false;
  std::mutex downloadListLock_;  // taken before downFileListLock_, never the other way round
  std::mutex downFileListLock_;
};

}  // namespace CS
