/*
 * Returns all four debug texts to absent rather than to empty strings.
 */
#include "client/core/log/debug_info_str.h"

void DebugInfoStr::ResetStatics() {
  httpRequestURL.reset();
  httpRequestTxT.reset();
  purchasePostData.reset();
  purchaseCallBackInfo.reset();
}
