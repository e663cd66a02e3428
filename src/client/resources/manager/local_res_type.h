#pragma once
// The resource types that decide how an idle cache entry is released.

#include <cstdint>

namespace CS {

enum class LOCAL_RES_TYPE : int32_t {
  UNKNOWN = 0,
  AUDIO = 1,
  AUDIO_LOOP = 2,
  AUDIO_LOOP_INGO = 3,
  FISH = 4,
  EFFECT = 5,
  ATLAS = 6,
  FONT = 7,
  UI = 8,
  TEXTURE = 9,
  OTHERASSETS = 10,
};

}  // namespace CS
