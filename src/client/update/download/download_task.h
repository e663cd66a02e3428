#pragma once
// One queued file of the download pool.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DownloadFileEx;
// Called on the main thread when an attempt of the worker has ended.
using DownloadCallback = std::function<void(const std::shared_ptr<DownloadFileEx>& downloader)>;

struct DownloadTask {
  std::string m_sUrl;
  std::string m_sMainSiteUrl;  // for the second and later attempts; empty: none
  std::string m_sFilePath;
  int64_t m_nLength = 0;       // expected size in bytes
  std::string m_sWantMd5;      // the worker checks what it wrote against it before the file is replaced
  bool m_bStage = false;       // the verified file waits as m_sFilePath + ".down" for the rest of its set
  DownloadCallback m_Callback;
};
