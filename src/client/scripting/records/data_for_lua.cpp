#include "client/scripting/records/data_for_lua.h"

void DataForLua::ResetStatics() {
  LimitShowID = 0;
  ViewVisibleValue.reset();
  objectIDDelList->clear();
  GiftOpenTotalCount = 0;
  NewAccountFromHttp.reset();
  loadingFiles->clear();
  currentWebView.reset();
  checkNullObject = 0;
  slowlyDownloadFileLength = 0;
  slowlyDownloadFileCurrent = 0;
}
