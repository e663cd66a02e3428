/*
 * Restores the listed fields together and empties the two shared lists in place, so existing
 * handles stay valid.
 */
#include "client/scripting/records/data_for_lua.h"

const hx::StaticDefaults DataForLua::defaults_(&LimitShowID, &ViewVisibleValue, &GiftOpenTotalCount,
    &NewAccountFromHttp, &currentWebView, &checkNullObject, &slowlyDownloadFileLength, &slowlyDownloadFileCurrent);

void DataForLua::ResetStatics() {
  defaults_.Restore();
  objectIDDelList->clear();
  loadingFiles->clear();
}
