#pragma once
// One attempt of one download, run on the attempt's own thread: an HTTP GET into memory or into a file,
// plain or resuming a partial file. Only a complete body with a 2xx status succeeds, and a plain file
// download checks what it wrote against the expected MD5 before it renames it over the target, so a bad
// download never replaces a good file.

#include <atomic>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

class DownloadAttempt {
 public:
  struct Request {
    std::string url;
    std::string filePath;  // empty: into memory
    std::string wantMd5;   // checked (any letter case) when not empty; plain file downloads only
    bool stageOnly = false;  // plain file downloads: a verified file stays as filePath + ".down"
    std::stop_token stop;
    std::atomic<int64_t>* length = nullptr;   // announced total, written when the head is in
    std::atomic<int64_t>* current = nullptr;  // bytes so far (a resumed file's part on disk included)
  };

  struct Result {
    bool ok = false;
    std::string error;
    std::vector<uint8_t> memory;  // a memory download's body
    std::string md5;              // lower-case digest of what a plain file download wrote
  };

  // Memory, or the file through filePath + ".down" (renamed over filePath unless it is to stay staged).
  static Result Plain(const Request& request);
  // filePath + ".temp", appended to with a range request: 206 with a matching Content-Range appends, 200
  // starts again, 416 drops the partial file and fails, any other status fails and keeps it.
  static Result Resumable(const Request& request);

  static constexpr const char* kPlainSuffix = ".down";
};
