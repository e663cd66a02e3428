#pragma once
// Task record of one file read: the caller makes it, the read fills it.

#include "client/core/files/common_variable_files.h"  // ByteBuffer

class CoroutineParamBytes {
 public:
  // Null until the read succeeded.
  ByteBuffer buffer;
};
