#include "client/scripting/binder/lua_binder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/net/game_networks.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/shell/game/hx_game.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/core/common_variable.h"
#include "client/testing/client_test_env.h"
#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "luabind/class_registry.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"
#include "widgets/core/panel.h"
#include "widgets/input/event_listener.h"
#include "widgets/sprites/sprite.h"

namespace {

// What one registered type exposes, names sorted: the script contract in comparable form.
struct TypeRow {
  std::string path;
  std::string kind;  // "class", "static", "enum"
  std::string base;  // script path of the linked base ("" for none)
  std::string functions, readWrite, readOnly, writeOnly, constants;  // space-separated
};

std::string Sorted(const std::string& words) {
  std::istringstream in(words);
  std::vector<std::string> list{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
  std::sort(list.begin(), list.end());
  std::string out;
  for (const auto& w : list) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string Describe(const TypeRow& row) {
  return row.kind + " " + row.path + (row.base.empty() ? "" : " : " + row.base) + "\n  functions: " +
         Sorted(row.functions) + "\n  read-write: " + Sorted(row.readWrite) + "\n  read-only: " +
         Sorted(row.readOnly) + "\n  write-only: " + Sorted(row.writeOnly) + "\n  constants: " +
         Sorted(row.constants);
}

// The contract: own types with the members that exist in the system today, and the engine's types.
// Members of the contract that have no native counterpart yet are absent here on purpose.
const std::vector<TypeRow> kExpected = {
    {"OstavInput", "static", "",
     "GetAccelerationEvent GetAxis GetAxisRaw GetButton GetButtonDown GetButtonUp GetJoystickNames GetKey GetKeyDown "
     "GetKeyUp GetMouseButton GetMouseButtonDown GetMouseButtonUp GetTouch IsJoystickPreconfigured ResetInputAxes",
     "backButtonLeavesApp compensateSensors compositionCursorPos imeCompositionMode multiTouchEnabled "
     "simulateMouseWithTouches",
     "acceleration accelerationEventCount accelerationEvents anyKey anyKeyDown compass compositionString "
     "deviceOrientation gyro imeIsSelected inputString location mousePosition mousePresent mouseScrollDelta "
     "stylusTouchSupported touchCount touches touchPressureSupported touchSupported",
     "", ""},
    {"ResourceManager", "class", "OstavEngine.WenkBehaviour",
     "GetInstance Clear LoadFromCache GetResourcePath SetLoadingPriority LoadResource InitShader LoadFirstShader "
     "LoadResourceBrige RequestLabelChar GetIOSPathBlurPath IsSplitRes __eq __tostring",
     "font_huakang MorvelResourcesNotIncluded MAXLOAD", "", "", ""},
    {"CoroutineParam", "class", "", "New __tostring", "param handle handleWithParam actionID restype fLoadBegin bOk", "",
     "", ""},
    {"CoroutineParamBytes", "class", "", "New __tostring", "buffer", "", "", ""},
    {"CommonVariable", "static", "",
     "SET_HTTP_PLATFORM_DN SET_HTTP_PLATFORM_BAk_DN SET_HTTP_HEADER_API SET_HTTP_HEADER_M SET_HTTP_HEADER_STAT "
     "CSVExtension FormatPath GetMD5HashFromFile GetMD5FromFileStream GetMD5FromBytes DelFiles GetStackTrace "
     "DelFolderAllFiles DelFolderAllFilesCondition CopyFolder GetNormalBuffer SetDataPwd GetBuffer GetStringByFile "
     "GetStringByBuffer ReadString CreateFile Create GetFileMD5 GetVersion CheckVersion GetNetworkSize "
     "GetNetworkPlatform AddLineText CreateDirectory",
     "GameId ClientKind TableExtension LuaExtension DynamicExtension StaticExtension BreakPointExtension "
     "BreakPointVersion AddressFileName VersionFileName RevisionFileName IosPackTimeFileName FileConfigFileName "
     "FPartConfigFileName RandConfigFileName FileListFileName FileListFileNameTemp FileConfusedMapping "
     "FileSplitConfig FileListSplitDownloaded PlatformFileName UnpackFileName FileHeader LayerHide H5GameUrl "
     "IsSubmitEnvironment HttpDataDownLoadPath HttpApplicationDownLoadPath DataLevelPath DataResourcePath "
     "DataDependicesPath DataTablePath DataCurvePath DataSkillEffectPath DataNavPath DataLuaPath "
     "PersistentBuildPath UISound current length",
     "DESFileKey DESStringKey abExt abOffset _activity HttpHeader HttpPlatformDN HttpPlatformDN_IP "
     "HttpPlatformUrlApi HttpPlatformUrlApi_IP HttpPlatformUrlStat HttpPlatformUrlM ApplicationName "
     "ApplactionDataPath AssetBundleLoadPath PersistentDataPath _PersistentLogBasePath PersistentLogPath "
     "PersistentDataLevelPath PersistentDataTablePath PersistentDataCurvePath PersistentDataCurvePath_QJV "
     "PersistentDataLuaPath Percent",
     "", ""},
    {"Commons", "static", "",
     "LoadVersion BuglyLoadVersion SaveVersion CleanVersion StartCoroutine StartCoroutine_NotStop StopCoroutine "
     "StartPurchaseCoroutine StopPurchaseCoroutine",
     "skinID localIpAddr nVersion Revision MainBehaviour version",
     "CoroutineBehaviour CoroutineBehaviour1 PurchaseBehaviour IntVersion MsgVersion", "", ""},
    {"Extension", "static", "", "", "", "mp3 ogg perfab sprite animation sceneconfig lua", "", ""},
    {"Common", "static", "", "ClearChildren RequestTokeId", "", "GetTokeId IsTokeIdInit", "", ""},
    {"BaseConfig", "class", "", "New __tostring",
     "isFirstLaunch dynamicLoad showDelay showGizmoz showWebTest showMillesimal tableType defaultFont debugOutPut "
     "is64BitDevice firstOpenLoginView useHuaFei splitResources pathBlur guidebug",
     "", "", ""},
    {"CustPlayerPrefs", "class", "", "GetGlobalGuidString GetUserLostAnalysisOpID New __tostring",
     "_music_volume _effect_volume MemorySize isLowMemoryDevice isFirstLaunch isInstalling isFirstLogin "
     "LastDownApkVersion music effect music_volume effect_volume NoLoginMsg PlatformTypeUndealed",
     "", "", ""},
    {"LuaUtilityFunction", "static", "", "LoadResource", "", "", "", ""},
    {"HxGameEntry", "class", "OstavEngine.WenkBehaviour",
     "PauseLogic SendErrorMessage StartNetWork ReAllocationLoginIP __eq __tostring",
     "gameserverIp gameserverPort dui fPassTimeRecord globalConfig strBuildVersion reversion isOpenLoginRunned "
     "m_iServerIndex urlLServerAdressArr m_iServrIndexTemp urlLServerAdressArrTemp tempVersion Pause recvData",
     "MyHxGameEntry urlLServer LServerPort urlLServerTemp LServerPortTemp", "", ""},
    {"LuaByteDataBuffer", "class", "", "New __tostring", "buffer", "", "", ""},
    {"UserLostAnalysis", "class", "OstavEngine.WenkBehaviour", "TriggerStep JavaTriggerStep TriggerStepSyn __eq __tostring",
     "isActive machine_id_md5_raw ChannleID CurrentStep", "Instance", "", ""},
    {"Platform", "class", "", "New __tostring", "PlatformIp PlatformPort DeviceRecord", "", "", ""},
    {"DataForKesp", "static", "", "",
     "IsInGame IsInHall IsQJV UserID GameID UnlockCannonMultiple canPlayCameraAnimation purchasePostData "
     "purchaseCallBackInfo",
     "", "", ""},
    {"DataForLua", "static", "", "",
     "LimitShowID ViewVisibleValue objectIDDelList hideGiftPackageVisible hideCannonVisible GiftOpenTotalCount NewAccountFromHttp "
     "loadingFiles currentWebView checkNullObject slowlyDownloadFileLength slowlyDownloadFileCurrent",
     "", "", ""},
    {"ChannelBridge", "class", "", "GetDataFromNative GetPayType DoAction New __tostring", "",
     "Instance Data ProductName ChannelName PublishedVersion ChannelID ChannelType NeedChannelAccountAutoLogin "
     "ChannelPlatformType NeedBindSDKAfterPurchase ChannelAccountIDPrefix PayType IsMain NeedUseChannelQuit NoQRBLabel "
     "LoadDetail NeedChannelAutoLogin Bugly",
     "", ""},
    // The events: read, a handle with Add and Remove; assigned, the one subscriber.
    {"SDKUtilHandler", "class", "",
     "Start _Callback WrapTointPrefix IsSDKInstalled Authorize GetUserInfo Purchase PurchaseVerified ShareContent "
     "GetChannelID ActionNatively GetStartupParams GetRequestResult GetRequestResultAccountID New __tostring",
     "authSuccessHandler showUserSuccessHandler purchaseResultHandler shareResultHandler backToGameEnterHandler "
     "exitErrorHandler getuuid sdkInitCallBack",
     "Instance", "", ""},
    {"SerializedDataForLua", "class", "OstavEngine.WenkBehaviour",
     "GetNumber GetString GetObject GetNumberList GetStringList GetObjectList __eq __tostring", "", "", "", ""},
    {"LanguageManager", "class", "",
     "SetLanguage GetLanguageSuffix SetLanguageDomain GetLanguageDomain __tostring", "LanguageType LanguageDomain",
     "LanguageSuffix Instance", "", ""},
    {"eLANGUAGE_DOMAIN", "enum", "", "IntToEnum", "", "None INR IDR KRW THB USD TWD HKD MOP", "", ""},
    {"CachedWenkBehaviour", "class", "OstavEngine.WenkBehaviour", "__eq __tostring",
     "CachedTransform CachedGameObject", "", "", ""},
    {"DynamicDownload", "class", "OstavEngine.WenkBehaviour",
     "Instance StartDownload openUpdateObject SetMessage setRequestForceUpdateRet setRequestResourceUpdateRet "
     "UpdateState DebugPrint StartDownloadApp LoadPreparePrefabs2 setForceUpdateRequest setResourceUpdateRequest "
     "__eq __tostring",
     "copyResComponet dynamicDownload mBResourceUpdateOk mUpdateResCount needRestartGame dui eventReceiver "
     "functionNameOnLoadR1 functionOnLoadR2 burlTry prepareCount extractBytes pack",
     "", "", "MAX_DOWNAPP_TRY MAX_DOWNRES_TRY"},
    {"CS.DownloadInGame", "class", "OstavEngine.WenkBehaviour",
     "MissileInitial Initial CheckResource __eq __tostring finishCall",
     "progressBar text_speed callFuncion missile_progressBar missile_text_speed runUpdate", "", "", ""},
    {"OstavEngine.Object", "class", "", "GetInstanceID __eq __tostring", "name", "", "", ""},
    {"OstavEngine.Component", "class", "OstavEngine.Object", "__eq __tostring", "", "gameObject transform", "", ""},
    {"OstavEngine.Behaviour", "class", "OstavEngine.Component", "__eq __tostring", "enabled", "isActiveAndEnabled",
     "", ""},
    {"OstavEngine.WenkBehaviour", "class", "OstavEngine.Behaviour",
     "StopAllCoroutines Invoke InvokeRepeating CancelInvoke IsInvoking __eq __tostring", "", "", "", ""},
    {"OstavEngine.Application", "static", "", "Quit OpenURL", "targetFrameRate backgroundLoadingPriority runInBackground",
     "platform isMobilePlatform isEditor persistentDataPath temporaryCachePath streamingAssetsPath dataPath version "
     "isFocused",
     "", ""},
    {"OstavEngine.Time", "static", "", "", "fixedDeltaTime maximumDeltaTime timeScale",
     "deltaTime unscaledDeltaTime time unscaledTime fixedTime realtimeSinceStartup frameCount", "", ""},
    {"OstavEngine.Screen", "static", "", "",
     "orientation autorotateToPortrait autorotateToPortraitUpsideDown autorotateToLandscapeLeft "
     "autorotateToLandscapeRight sleepTimeout fullScreen",
     "width height dpi", "", ""},
    {"OstavEngine.SystemInfo", "class", "", "__tostring", "",
     "deviceUniqueIdentifier deviceModel systemMemorySize graphicsMemorySize operatingSystem", "", ""},
    {"OstavEngine.PlayerPrefs", "class", "",
     "GetInt GetFloat GetString SetInt SetFloat SetString HasKey DeleteKey DeleteAll Save __tostring", "", "", "", ""},
    {"TemplatePlugins.Utility.OstavEngineHelperFunc", "static", "",
     "GetColorByPercent GetMD5 GetMD5Raw GetMD5Unicode GetMD5UnicodeRaw IsMobilePhone IsGTMobilePhone IsEmail "
     "IsAllDigit IsBirthday CheckPassword EncryptDES FilterEmoji IsIncludeEmoji GetVersionToUInt GetRankFlowerSprite "
     "DeCompressCSV CompressWithZip CompressWithZips ExtractStreamWithZip GetPayConfirmBtnContent ConvetTimeStr GetUnixDateTime "
     "ConvertTimeStamp GetTimeStamp "
     "GetOfflineTimeStr GetCRSkillEffectLevel Millesimal UseTelephoneCharge GetLotteryTxt ValidateIDCard ValidateCN "
     "ValidateInput IsHex GetTime GetTimeFormat Switch10Thd X2NumberAddBit GetAndValue NameInputChange "
     "GetTimeStampInNum GetTimeStampTotalMilliseconds GetTimeTicks GetCurrentTime GetRandomSequence IsNumeric "
     "GetAssetBundle GetFile AddChild AddChildNoChangeScale Destroy SetActive InitTransform VectorRotateY "
     "VectorRotateZ NormalizeAngle RotateAngleAxis EvaluatePointToLine DestroyChildren WorldToGlivPoint "
     "SynchLayer2Child SynchLayer2ChildInActive IsInScreen ScreenShot CaptureScreenTexture ChangeSprite "
     "ChangeBackSprite SetDefaltSprite LineCrossRect CheckCross CrossProduct IsContain Multiply GetFinalName "
     "CombineTextures GetHierarchyDir StopCommonsCoroutine Sixteen2RGB RollCard LimitPaoRotation isIphoneX "
     "GetStackTrace LoadWebTexture doGetForumUrl",
     "angleLimit", "", "", ""},
    // The UI constants, the floating messages, the screen-fit types and the image cache.
    {"GameConst", "static", "", "InitGameConst",
     "mainCamera uiRootCamera uiRootPopCamera uiRootUICamera uiRootPopUICamera uiRoot uiRootTransform "
     "FloatMessageRootUI",
     "", "", ""},
    {"FullScreenSprite", "class", "OstavEngine.WenkBehaviour", "__eq __tostring", "", "", "", ""},
    {"FloatMessageManager", "class", "",
     "getInstance Init Clear LoadFloatMessage AddMessage clearFloatMessage New __tostring",
     "FloatMessageObjFactory FloatMessageObjFactory_Type_2 currentShowObj currentShowObj_type2 arr_message "
     "arr_message_type2",
     "CurrentShowObj", "", "MaxMessage"},
    {"CustomTable", "class", "CachedWenkBehaviour", "Reposition __eq __tostring",
     "Columns CellWidth CellHeight HideInactive", "", "", ""},
    {"CS.DynamicImage", "static", "", "GetImage GetImageThenSet WrapPath Clean", "", "CacheDir", "", ""},
    {"TemplatePlugins.Utility.DESHelper", "class", "",
     "EncryptFile DecryptFile2File DecryptFile2Stream EncryptFiles DecryptFiles EncodeString DecodeString "
     "EncodeBytes DecodeBytes New __tostring",
     "", "", "", ""},
    {"Net.GTCPConnectionClient", "class", "Net.GTCPConnection",
     "connect disconnect forceDisconnect messageProcess update New __tostring", "ip port", "state", "", ""},
    {"Net.LuaMessageRecv", "class", "Net.GTCPMessage", "readFromStream writeToStream New __tostring", "buffer", "", "",
     ""},
    {"Net.GTCPConnection", "class", "",
     "connect disconnect reconnect getReceivedMessage getAllReceivedMessages GetAllReceivedMessages getSendMessage "
     "getAllSendMessages GetAllSendMessages onReceiveMessage sendMessage New __tostring",
     "messageFactory", "", "", ""},
    {"Net.GTCPNetwork", "class", "",
     "connect processMessage ProcessMessage clearAllReceivedMessages regMsgProcess regMsgcProcess unregMsgProcess "
     "unregMsgcProcess sendMessage setConnection getConnection ResetTotkenID stop __tostring",
     "", "messageFactoryInterface messageProcessManager", "", ""},
    {"Net.GMsgProcess", "class", "", "init release New __tostring", "", "", "", ""},
    {"Net.GTCPMessage", "class", "", "readFromStream writeToStream isKeepAliveMessage __tostring",
     "TokenID msgId msgcId msgKey", "", "", ""},
    {"Varlin.Q9.GGameNetwork", "class", "Net.GTCPNetwork", "GetInstance sendMessage __tostring", "", "", "", ""},
    {"Varlin.Q9.CChatServerNetwork", "class", "Net.GTCPNetwork", "GetInstance sendMessage __tostring", "", "", "",
     ""},
    {"Varlin.Utils.Sdk.Ostav.SDKUtilRequestResults", "class", "", "Get New __tostring", "",
     "ACCOUNT_ID FIGUREURL_1 FIGUREURL_2 NICKNAME CITY GENDER AUTHORIZED_EXTRA YSDK_OpenKey YSDK_Pf YSDK_PfKey "
     "OPPO_Channel OPPO_Adid MASTERKEY_EXDATA VIVO_Adid VIVO_orderNo RequestResults",
     "", ""},
    // The widget toolkit, the 2D sprite toolkit and the engine's animator controller.
    {"GlivAtlas", "class", "OstavEngine.Object", "GetListOfSprites __eq __tostring", "pixelSize", "texture", "", ""},
    {"GlivBasicSprite", "class", "GlivWidget", "__eq __tostring", "fillAmount fillCenter flip invert", "", "", ""},
    {"GlivButton", "class", "GlivButtonColor", "AddOnClick __eq __tostring", "isEnabled", "current", "", ""},
    {"GlivButtonColor", "class", "OstavEngine.WenkBehaviour", "SetState __eq __tostring", "defaultColor disabledColor duration hover pressed state tweenTarget", "", "", ""},
    {"GlivCamera", "class", "OstavEngine.WenkBehaviour", "__eq __tostring", "currentCamera eventReceiverMask mouseClickThreshold mouseDragThreshold touchClickThreshold touchDragThreshold useMouse useTouch", "currentTouchID currentTouchPosition hoveredObject selectedObject", "", ""},
    {"GlivCenterOnChild", "class", "OstavEngine.WenkBehaviour", "Recenter __eq __tostring", "onCenter springStrength", "centeredObject", "", ""},
    {"GlivDragScrollView", "class", "OstavEngine.WenkBehaviour", "__eq __tostring", "scrollView", "", "", ""},
    {"GlivEventDelegate", "class", "", "__tostring", "callback oneShot", "", "", ""},
    {"GlivEventListener", "class", "OstavEngine.WenkBehaviour", "Get __eq __tostring", "onClick onDoubleClick onDrag onDragEnd onDragOut onDragOver onDragStart onDrop onHover onKey onPress onScroll onSelect onSubmit onTooltip", "", "", ""},
    {"GlivFont", "class", "", "CalculateWidth __tostring", "", "name", "", ""},
    {"GlivGrid", "class", "GlivWidgetContainer", "Reposition __eq __tostring", "cellHeight cellWidth hideInactive maxPerLine onReposition repositionNow", "", "", ""},
    {"GlivInput", "class", "OstavEngine.WenkBehaviour", "Insert Submit __eq __tostring", "characterLimit defaultText label value", "isSelected", "", ""},
    {"GlivLabel", "class", "GlivWidget", "__eq __tostring", "alignment applyGradient effectColor effectDistance effectStyle fontSize gradientBottom gradientTop maxLineCount overflowMethod spacingX spacingY supportEncoding text", "printedSize processedText", "", ""},
    {"GlivPanel", "class", "GlivRect", "GetViewSize __eq __tostring", "clipOffset clipSoftness depth sortingOrder startingRenderQueue", "drawCallCount hasClipping", "", ""},
    {"GlivPlayTween", "class", "OstavEngine.WenkBehaviour", "Play __eq __tostring", "includeChildren resetOnPlay tweenGroup tweenTarget", "", "", ""},
    {"GlivProgressBar", "class", "OstavEngine.WenkBehaviour", "AddOnChange ForceUpdate __eq __tostring", "alpha backgroundWidget foregroundWidget numberOfSteps onDragFinished thumb value", "current", "", ""},
    {"GlivRect", "class", "OstavEngine.WenkBehaviour", "UpdateAnchors __eq __tostring", "alpha", "isAnchored", "", ""},
    {"GlivRoot", "class", "OstavEngine.WenkBehaviour", "UpdateScale __eq __tostring", "manualHeight manualWidth", "activeHeight pixelSizeAdjustment", "", ""},
    {"GlivScrollBar", "class", "GlivProgressBar", "__eq __tostring", "barSize", "", "", ""},
    {"GlivScrollView", "class", "OstavEngine.WenkBehaviour", "Drag MoveRelative Press ResetPosition RestrictWithinBounds Scroll SetDragAmount UpdateScrollbars __eq __tostring", "disableDragIfFits horizontalScrollBar momentumAmount onDragFinished onDragStarted onStoppedMoving restrictWithinPanel scrollWheelFactor verticalScrollBar", "isDragging", "", ""},
    {"GlivSlider", "class", "GlivProgressBar", "__eq __tostring", "", "", "", ""},
    {"GlivSpringPanel", "class", "OstavEngine.WenkBehaviour", "Begin __eq __tostring", "onFinished strength target", "current", "", ""},
    {"GlivSprite", "class", "GlivBasicSprite", "__eq __tostring", "atlas spriteName", "isValid", "", ""},
    {"GlivSpriteAnimation", "class", "OstavEngine.WenkBehaviour", "Pause Play ResetToBeginning __eq __tostring", "framesPerSecond loop namePrefix", "isPlaying", "", ""},
    {"GlivTable", "class", "GlivWidgetContainer", "Reposition __eq __tostring", "columns hideInactive onReposition padding repositionNow", "", "", ""},
    {"GlivTextList", "class", "OstavEngine.WenkBehaviour", "Add Clear __eq __tostring", "paragraphHistory textLabel", "", "", ""},
    {"GlivTexture", "class", "GlivBasicSprite", "__eq __tostring", "mainTexture", "", "", ""},
    {"GlivToggle", "class", "OstavEngine.WenkBehaviour", "AddOnChange Set __eq __tostring", "activeSprite group optionCanBeNone startsActive validator value", "current", "", ""},
    {"GlivTools", "static", "", "AddChild CalculateNextDepth GetRoot MarkParentAsChanged SetActive", "", "", "", ""},
    {"GlivTweenAlpha", "class", "GlivTweener", "Begin __eq __tostring", "from to value", "", "", ""},
    {"GlivTweenColor", "class", "GlivTweener", "Begin __eq __tostring", "from to value", "", "", ""},
    {"GlivTweenHeight", "class", "GlivTweener", "Begin __eq __tostring", "from to value", "", "", ""},
    {"GlivTweenPosition", "class", "GlivTweener", "Begin __eq __tostring", "from to value worldSpace", "", "", ""},
    {"GlivTweenRotation", "class", "GlivTweener", "Begin __eq __tostring", "from to value", "", "", ""},
    {"GlivTweenScale", "class", "GlivTweener", "Begin __eq __tostring", "from to value", "", "", ""},
    {"GlivTweenWidth", "class", "GlivTweener", "Begin __eq __tostring", "from to value", "", "", ""},
    {"GlivTweener", "class", "OstavEngine.WenkBehaviour", "AddOnFinished ClearOnFinished Play PlayForward PlayReverse ResetToBeginning Sample SetOnFinished Toggle __eq __tostring", "delay duration ignoreTimeScale method steeperCurves style tweenFactor tweenGroup", "current", "", ""},
    {"GlivTypewriter", "class", "OstavEngine.WenkBehaviour", "Finish ResetToBeginning __eq __tostring", "charsPerSecond", "isActive", "", ""},
    {"GlivWidget", "class", "GlivRect", "MakePixelPerfect MarkAsChanged SetDimensions __eq __tostring", "color depth height onChange pivot width", "isVisible raycastDepth renderQueue", "", ""},
    {"GlivWidgetContainer", "class", "OstavEngine.WenkBehaviour", "__eq __tostring", "", "", "", ""},
    {"GlivWrapContent", "class", "GlivWidgetContainer", "SortBasedOnScrollMovement WrapContent __eq __tostring", "itemSize maxIndex minIndex onInitializeItem", "", "", ""},
    {"OstavEngine.AnimatorController", "class", "OstavEngine.Object", "__eq __tostring", "", "", "", ""},
    {"ZeltBaseSprite", "class", "OstavEngine.WenkBehaviour", "SetSprite __eq __tostring", "collection color scale spriteId", "spriteName", "", ""},
    {"ZeltSprite", "class", "ZeltBaseSprite", "__eq __tostring", "", "", "", ""},
    {"ZeltSpriteAnimationClip", "class", "OstavEngine.Object", "__eq __tostring", "fps", "frameCount", "", ""},
    {"ZeltSpriteAnimator", "class", "OstavEngine.WenkBehaviour", "GetClipByName IsPlaying Pause Play Resume Stop __eq __tostring", "defaultClipId playAutomatically", "ClipFps CurrentClip CurrentFrame Playing", "", ""},
    {"Varlin.Q9.HxGame", "class", "Net.GMsgProcess",
     "startup Destroy update OnNetError OnConnectGameServerSucceed onGameTCPConnectError onLoginTCPConnectError "
     "onChatTCPConnectError IsServerConnecting IsGameServerConnect IsLoginServerConnect IsChatServerConnect New "
     "__tostring",
     "_loginConnection _gameConnection _chatConnection _hintGameServerCodes _errorGameServerCodes "
     "_errorLoginServerCodes _errorChatServerCodes machine_Id_Raw machine_id_md5_raw machine_Id mainWenkBehaviour",
     "_globalInstance", "", ""},
    // The class library: the date-time value and the stream base.
    {"Std.DateTime", "class", "", "New AddDays AddSeconds __eq __lt __le __tostring", "",
     "Now Ticks Year Month Day Hour Minute Second Date", "", ""},
    {"Std.IO.Stream", "class", "", "__tostring", "Position", "Length", "", ""},
};

// The lazily bound types once required.
const std::vector<TypeRow> kLazyExpected = {
    {"DynamicDownload.DynamicUpdateInfo", "class", "", "ShareUrl New __tostring",
     "version resurl sMainSiteResUrl appurl sMainSiteApkUrl apkmd5 withoutFiles coolDown_Ostav coolDown_Other isTest "
     "gameID TrasStatus shareurl UpgradeDisabled updateAPKInside serverStatus updatem updateinstall getHttpF",
     "", "", ""},
    {"Varlin.Utils.Sdk.Ostav.SDKUtilCenter", "class", "",
     "Awake _Callback OnError OnComplete OnCancel IsSDKInstalled Authorize CancelAuthorize IsAuthorizedValid "
     "IsClientValid GetUserInfo ShareContent ShowShareMenu ShowShareView GetFriendList AddFriend GetAuthInfo "
     "CloseSSOWhenAuthorize Purchase PurchaseVerified GetChannelID ActionNatively GetStartupParams "
     "HashTableToDictionary New __tostring EventResultListener",
     "authHandler shareHandler showUserHandler getFriendsHandler followFriendHandler purchaseResultHandler "
     "backToGameEnterHandler exitErrorHandler getuuid sdkInitHandler Results",
     "", "", ""},
    {"Varlin.Utils.Sdk.Ostav.PlatformAction", "enum", "", "IntToEnum", "",
     "ACTION_NONE ACTION_AUTHORIZING ACTION_GETTING_FRIEND_LIST ACTION_FOLLOWING_USER ACTION_USER_INFOR ACTION_SHARE "
     "ACTION_PURCHASE ACTION_PURCHASE_VERIFIED ACTION_ENTER_GAME ACTION_LEAVE_GAME ACTION_BACKTOGAMEENTER "
     "ACTION_LEVELUP_ROLE ACTION_ENTERLOADING ACTION_CLOSELOADING ACTION_EXITERROR ACTION_USESDKEXIT "
     "ACTION_ONREGISTER ACTION_ONLOGIN ACTION_ONPAY ACTION_ONTALKAD_CUSTOMEVENT ACTION_GETUUID ACTION_SENDUUID "
     "ACTION_SDKINIT",
     "", ""},
    {"Varlin.Utils.Sdk.Ostav.TalkingAd_CustomeEvent", "enum", "", "IntToEnum", "",
     "EVENT_ONAPP_START EVENT_ONOSTAV_AWAKE EVENT_ONHTTPREQUEST_OK EVENT_UPDATERES_BEGIN EVENT_UPDATERES_OK "
     "EVENT_ENTERLOGIN EVENT_ENTERHALL EVENT_CLICKVIP",
     "", ""},
    {"CS.DeviceInterface", "class", "",
     "Init OpenDeviceApn getApnType showMessageBox installApplication CallPhone CopyTextToClipboard "
     "CopyClipboardToText GetLocalLanguage SendNotificationTest SendNotification CleanNotification GetDeviceID Restart "
     "GetMemoryInfo CanOpenUrl OpenUrl isIphoneX doGetForumUrl CheckInstallAPP SystemLog HideSysLuanchView getWifiMac "
     "getIMEI screenShot triggerStep getVersionName getLaunchCount startWebActivity InitX5 UploadUserData RestartGame "
     "OpenMasterKey_CP SettingAvaterFormMobile New __tostring",
     "", "", "", ""},
    {"CS.WebViewUi", "class", "OstavEngine.WenkBehaviour", "StartMoveEnd LoadURL SetActive __eq __tostring",
     "WebBackground URLString unEnableShareTime delayShowTime OnJsCallBack", "WebViewObject",
     "DelayLoadTime ShowWeb LoadLoadingView DelayShowWebTimes", ""},
    {"Net.DISCONNECT_ACTION", "enum", "", "IntToEnum", "", "LOCAL NETERROR APPEXIT", "", ""},
    {"Net.CONNECTION_STATE", "enum", "", "IntToEnum", "", "NOTHING CONNECTING CONNECTED CONNECTFAIL DISCONNECTED", "",
     ""},
    {"TemplatePlugins.Utility.LocalTag", "class", "OstavEngine.WenkBehaviour", "__eq __tostring",
     "Local_tag_int Local_tag_uint Local_tag_name", "", "", ""},
    {"Std.IO.MemoryStream", "class", "Std.IO.Stream", "New ToArray __tostring", "", "", "", ""},
    {"Std.IO.BinaryReader", "class", "", "New __tostring", "", "BaseStream", "", ""},
    {"OstavEngine.Transform", "class", "OstavEngine.Component",
     "Find GetChild GetSiblingIndex InverseTransformPoint SetAsFirstSibling SetAsLastSibling SetParent "
     "SetSiblingIndex TransformPoint __eq __tostring",
     "localEulerAngles localPosition localRotation localScale position rotation",
     "childCount eulerAngles lossyScale parent root", "", ""},
    {"OstavEngine.GameObject", "class", "OstavEngine.Object", "AddComponent FindChild GetComponent SetActive __eq __tostring",
     "layer tag", "activeInHierarchy activeSelf transform", "", ""},
    {"OstavEngine.AssetBundle", "class", "OstavEngine.Object", "Contains GetAllAssetNames LoadAsset Unload __eq __tostring",
     "", "", "", ""},
    {"OstavEngine.AsyncOperation", "class", "", "__tostring", "", "isDone progress", "", ""},
    {"OstavEngine.SleepTimeout", "static", "", "", "", "", "", "NeverSleep SystemSetting"},
    {"OstavEngine.ScreenOrientation", "enum", "", "IntToEnum", "",
     "AutoRotation LandscapeLeft LandscapeRight Portrait PortraitUpsideDown Unknown", "", ""},
    {"OstavEngine.RuntimePlatform", "enum", "", "IntToEnum", "",
     "Android IPhonePlayer LinuxEditor LinuxPlayer OSXEditor OSXPlayer WindowsEditor WindowsPlayer", "", ""},
};

// Delegate factories in modules and class tables.
const std::vector<std::string> kFactories = {"Net.OnMsgProcess",
                                             "Varlin.Utils.Sdk.Ostav.SDKUtilCenter.EventResultListener",
                                             "TemplatePlugins.AudioMgr.AudioPlay.recordCallback",
                                             "Std.Action_LuaByteDataBuffer"};

const std::vector<std::string> kPreloads = {
    "OstavEngine.Transform",        "OstavEngine.GameObject",      "OstavEngine.AssetBundle",
    "OstavEngine.AsyncOperation",   "OstavEngine.SleepTimeout",    "Net.DISCONNECT_ACTION",
    "OstavEngine.ScreenOrientation", "OstavEngine.RuntimePlatform", "Net.CONNECTION_STATE",
    "DynamicDownload.DynamicUpdateInfo", "TemplatePlugins.Utility.LocalTag", "CS.DeviceInterface",
    "Varlin.Utils.Sdk.Ostav.PlatformType",
    "Varlin.Utils.Sdk.Ostav.TalkingAd_CustomeEvent", "Varlin.Utils.Sdk.Ostav.PlatformAction",
    "Varlin.Utils.Sdk.Ostav.SDKUtilCenter", "CS.WebViewUi",
    // The engine's render, physics, particle and animation types and the toolkit's nested types.
    "OstavEngine.MeshRenderer", "OstavEngine.Material", "OstavEngine.BoxCollider", "OstavEngine.Animation",
    "OstavEngine.AnimationClip", "OstavEngine.AnimationState", "OstavEngine.RenderTexture", "OstavEngine.Animator",
    "OstavEngine.SpriteRenderer", "OstavEngine.Camera", "OstavEngine.Collider", "OstavEngine.Texture2D",
    "OstavEngine.Renderer", "OstavEngine.CameraClearFlags", "OstavEngine.ParticleSystem", "GlivTweener.Method",
    "GlivTweener.Style", "GlivWidget.Pivot", "GlivText.Alignment", "GlivBasicSprite.Flip", "GlivCamera.MouseOrTouch",
    "GlivLabel.Overflow",
    "OstavEngine.AudioSource", "OstavEngine.AudioClip", "CS.LOCAL_RES_TYPE",
    "TemplatePlugins.AudioMgr.AudioManager", "TemplatePlugins.AudioMgr.AudioPlay", "Std.IO.MemoryStream",
    "Std.IO.BinaryReader", "DynamicDownload.DynamicUpdateInfo"};

// Lazily bound own types of the resources and sound, as they are once bound.
const std::vector<TypeRow> kResourceLazyExpected = {
    {"CS.LOCAL_RES_TYPE", "enum", "", "IntToEnum", "",
     "UNKNOWN AUDIO AUDIO_LOOP AUDIO_LOOP_INGO FISH EFFECT ATLAS FONT UI TEXTURE OTHERASSETS", "", ""},
    {"TemplatePlugins.AudioMgr.AudioManager", "class", "OstavEngine.WenkBehaviour",
     "Init Clear PlaySound PlaySoundAlone StopAloneAndPlay StopSoundLoop StopPlayAudios StopCurrentSoundLoop "
     "StopCurrentSoundLoop2 StopFqzsAudioLoop StopCurrentSoundLoop3 PlayLoopSound PlayLoopSound2 PlayLoopSound3 "
     "PlayFqzsLoopSound2 IsPlayingAudioLoop __eq __tostring",
     "", "shareAudioManager goLoop goLoop2 goLoop3 goAlone", "", ""},
    {"TemplatePlugins.AudioMgr.AudioPlay", "class", "OstavEngine.WenkBehaviour",
     "PlayAudio PlayAudios StopAudios PlayAudioLoop PlayAudioLoop2 PlayAudioLoop3 PlayFqzsAudioLoop2 LoadAudio "
     "PlayLoopAudio StopPlayLoopAudio RePlayAudioLoop1 StopCurrentAudioLoop StopCurrentAudioLoop2 "
     "StopCurrentAudioLoop3 PlayAudioInGameObject CloseLoopSoundEffect PlayQJVAudioInGameObject "
     "StopAudioInGameObject __eq __tostring recordCallback",
     "pauseVoice", "extension LoopMusicNamePath1 LoopMusicNamePath2 LoopMusicNamePath3 shareAudioPlay", "", ""},
};

// Names of the keys of a registry table: getter or setter entries (false marks a one-way variable).
std::map<std::string, bool> RefEntries(lua_State* L, int ref) {
  std::map<std::string, bool> out;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING) out[lua_tostring(L, -2)] = lua_toboolean(L, -1) != 0 || lua_islightuserdata(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

class ModuleTreeReader {
 public:
  explicit ModuleTreeReader(lua_State* L) : L_(L) {}

  // Walks the global table; class, static and enum tables become rows, module functions factories.
  void Read() {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    seen_.insert(lua_topointer(L_, -1));
    Walk("");
    lua_pop(L_, 1);
  }
  std::map<std::string, TypeRow> rows;
  std::set<std::string> factories;

 private:
  static bool Skipped(const std::string& name) {
    static const std::set<std::string> kLibraries = {"_G",  "package", "string", "table", "math", "io",
                                                     "os",  "debug",   "coroutine", "jit", "bit", "ffi"};
    return kLibraries.contains(name);
  }

  void Walk(const std::string& path) {
    const int table = lua_gettop(L_);
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) {
        const std::string key = lua_tostring(L_, -2);
        const std::string full = path.empty() ? key : path + "." + key;
        if (lua_istable(L_, -1) && !(path.empty() && Skipped(key)) && seen_.insert(lua_topointer(L_, -1)).second) {
          Visit(full);
        } else if (lua_iscfunction(L_, -1) && !path.empty() && !InClass()) {
          factories.insert(full);
        }
      }
      lua_pop(L_, 1);
    }
  }
  bool InClass() {
    lua_getfield(L_, -3, "__class");
    const bool cls = lua_islightuserdata(L_, -1);
    lua_pop(L_, 1);
    return cls;
  }

  void Visit(const std::string& path) {
    const int t = lua_gettop(L_);
    lua_getfield(L_, t, "__class");
    if (lua_islightuserdata(L_, -1)) {
      auto* cls = static_cast<luabind::ClassInfo*>(lua_touserdata(L_, -1));
      lua_pop(L_, 1);
      rows[path] = ClassRow(path, *cls, t);
      Walk(path);  // nested types
      return;
    }
    lua_pop(L_, 1);
    if (lua_getmetatable(L_, t)) {
      lua_getfield(L_, -1, "__index");
      if (lua_istable(L_, -1)) {
        lua_getfield(L_, -1, "IntToEnum");
        const bool isEnum = lua_isfunction(L_, -1);
        lua_pop(L_, 1);
        if (isEnum) {
          rows[path] = EnumRow(path, lua_gettop(L_));
          lua_pop(L_, 2);
          return;
        }
      }
      lua_pop(L_, 2);
    }
    Walk(path);
  }

  TypeRow ClassRow(const std::string& path, const luabind::ClassInfo& cls, int table) {
    TypeRow row{path, cls.type ? "class" : "static", cls.base != nullptr ? cls.base->path : "", "", "", "", "", ""};
    std::set<std::string> functions, constants;
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) {
        const std::string key = lua_tostring(L_, -2);
        if (lua_isfunction(L_, -1) && key != "__index" && key != "__newindex" && key != "__gc") functions.insert(key);
        if (lua_type(L_, -1) == LUA_TNUMBER) constants.insert(key);
      }
      lua_pop(L_, 1);
    }
    std::map<std::string, bool> getters = RefEntries(L_, cls.gettersRef);
    for (auto& [k, v] : RefEntries(L_, cls.staticGettersRef)) getters[k] = v;
    std::map<std::string, bool> setters = RefEntries(L_, cls.settersRef);
    for (auto& [k, v] : RefEntries(L_, cls.staticSettersRef)) setters[k] = v;
    std::set<std::string> rw, ro, wo;
    for (const auto& [name, readable] : getters) {
      const bool writable = setters.contains(name) && setters[name];
      if (readable && writable) rw.insert(name);
      else if (readable) ro.insert(name);
      else if (writable) wo.insert(name);
    }
    row.functions = Join(functions);
    row.readWrite = Join(rw);
    row.readOnly = Join(ro);
    row.writeOnly = Join(wo);
    row.constants = Join(constants);
    return row;
  }

  TypeRow EnumRow(const std::string& path, int values) {
    std::set<std::string> functions, names;
    lua_pushnil(L_);
    while (lua_next(L_, values) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) (lua_isfunction(L_, -1) ? functions : names).insert(lua_tostring(L_, -2));
      lua_pop(L_, 1);
    }
    return TypeRow{path, "enum", "", Join(functions), "", Join(names), "", ""};
  }

  lua_State* L_;
  std::set<const void*> seen_;
};

std::set<std::string> Preloads(lua_State* L) {
  std::set<std::string> names;
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    names.insert(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  return names;
}

class LuaBinderTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    state_ = std::make_unique<luabind::LuaState>();
    state_->FinishOnMainThread();
    state_->Start();
    auto lock = state_->Lock();
    LuaBinder::Bind(*state_);
  }
  void TearDown() override {
    state_->Dispose();
    state_.reset();
    ShellTest::TearDown();
  }

  std::string Eval(const std::string& expr) {
    state_->DoString("__r = tostring(" + expr + ")");
    lua_getglobal(state_->L(), "__r");
    std::string value = lua_tostring(state_->L(), -1);
    lua_pop(state_->L(), 1);
    return value;
  }
  std::string ErrorOf(const std::string& chunk) {
    try {
      state_->DoString(chunk);
    } catch (const luabind::LuaError& e) {
      return e.what();
    }
    return "no error";
  }

  std::unique_ptr<luabind::LuaState> state_;
};

// Every row of `rows` is one of `expected`, member for member, and every expected row is there.
void ExpectRows(const std::map<std::string, TypeRow>& rows, const std::vector<TypeRow>& expected) {
  std::set<std::string> expectedPaths;
  for (const TypeRow& want : expected) {
    expectedPaths.insert(want.path);
    auto found = rows.find(want.path);
    if (found == rows.end()) {
      ADD_FAILURE() << "not registered: " << want.path;
      continue;
    }
    EXPECT_EQ(Describe(found->second), Describe(want));
  }
  for (const auto& [path, row] : rows) {
    EXPECT_TRUE(expectedPaths.contains(path)) << "registered but not in the contract:\n" << Describe(row);
  }
}

TEST_F(LuaBinderTest, RegisteredModuleTreeIsTheContract) {
  ModuleTreeReader tree(state_->L());
  tree.Read();
  ExpectRows(tree.rows, kExpected);
  // Functions of the binding layer's own libraries ("bytes.new", ...) are not the registry's.
  std::erase_if(tree.factories, [](const std::string& path) {
    static const std::set<std::string> kRoots = {"OstavEngine", "CS", "TemplatePlugins", "Net", "Varlin", "Std"};
    return !kRoots.contains(path.substr(0, path.find('.')));
  });
  EXPECT_EQ(tree.factories, std::set<std::string>(kFactories.begin(), kFactories.end()));

  // The preloads Bind adds: those of a started state without Bind are the layer's own.
  luabind::LuaState plain;
  plain.FinishOnMainThread();
  plain.Start();
  std::set<std::string> added = Preloads(state_->L());
  for (const auto& own : Preloads(plain.L())) added.erase(own);
  plain.Dispose();
  EXPECT_EQ(added, std::set<std::string>(kPreloads.begin(), kPreloads.end()));

}

TEST_F(LuaBinderTest, LazyTypesBindOnFirstRequireWithTheirMembers) {
  EXPECT_EQ(Eval("rawget(CS or {}, 'DeviceInterface')"), "nil");
  EXPECT_EQ(Eval("rawequal(require('CS.DeviceInterface'), CS.DeviceInterface)"), "true");
  EXPECT_EQ(Eval("type(CS.DeviceInterface.GetDeviceID)"), "function");
  EXPECT_EQ(Eval("require('Net.CONNECTION_STATE').IntToEnum(2)"), "CONNECTED");
  EXPECT_EQ(Eval("Net.DISCONNECT_ACTION == nil"), "true");
  EXPECT_EQ(Eval("require('Net.DISCONNECT_ACTION').APPEXIT:ToInt()"), "2");
  EXPECT_EQ(Eval("require('TemplatePlugins.Utility.LocalTag').__class ~= nil"), "true");
  EXPECT_EQ(Eval("DynamicDownload.MAX_DOWNRES_TRY .. ' ' .. DynamicDownload.MAX_DOWNAPP_TRY"), "2147483647 2");
  EXPECT_EQ(Eval("(function() local I = require('DynamicDownload.DynamicUpdateInfo'); local i = I.New(); "
                 "i.shareurl = 'a;b;c'; return i:ShareUrl(1) .. i.serverStatus .. tostring(i.resurl) .. i.coolDown_Ostav end)()"),
            "b0nil300");
  // A transform handed to the scripts binds its class first, so it arrives with its members.
  auto behaviour = world().CreateObject("holder")->AddComponent<CachedWenkBehaviour>();
  luabind::Stack<std::shared_ptr<CachedWenkBehaviour>>::Push(state_->L(), behaviour);
  lua_setglobal(state_->L(), "cached");
  EXPECT_EQ(Eval("rawget(OstavEngine, 'Transform')"), "nil");
  EXPECT_EQ(Eval("cached.CachedTransform.childCount .. cached.CachedGameObject.name"), "0holder");
  EXPECT_EQ(Eval("rawequal(rawget(OstavEngine, 'Transform'), require('OstavEngine.Transform'))"), "true");
}

TEST_F(LuaBinderTest, LazyPlatformTypesCarryTheirContractOnceRequired) {
  for (const TypeRow& row : kLazyExpected) state_->DoString("require('" + row.path + "')");
  state_->DoString("require('Varlin.Utils.Sdk.Ostav.PlatformType')");
  ModuleTreeReader tree(state_->L());
  tree.Read();
  for (const TypeRow& want : kLazyExpected) {
    auto found = tree.rows.find(want.path);
    ASSERT_NE(found, tree.rows.end()) << want.path;
    EXPECT_EQ(Describe(found->second), Describe(want));
  }
  // 100 platforms, by number; the names are the native module's.
  const auto& platforms = tree.rows.at("Varlin.Utils.Sdk.Ostav.PlatformType");
  EXPECT_EQ(std::count(platforms.readOnly.begin(), platforms.readOnly.end(), ' ') + 1, 100);
  EXPECT_EQ(Eval("Varlin.Utils.Sdk.Ostav.PlatformType.IntToEnum(997)"), "WechatPlatform");
  EXPECT_EQ(Eval("Varlin.Utils.Sdk.Ostav.PlatformType.YSDK:ToInt()"), "61");
  EXPECT_EQ(Eval("Varlin.Utils.Sdk.Ostav.PlatformAction.ACTION_SDKINIT:ToInt()"), "26");
}

TEST_F(LuaBinderTest, ScriptTablesReachTheNativeSideAsJson) {
  auto host = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
  state_->DoString("CS = CS or {} require('CS.DeviceInterface').Init() CS.DeviceInterface.UploadUserData({uid = 12})");
  const auto uploads = host.deviceUtil->script().CallsOf("UploadUserData");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].args[0], engine::java::JavaValue(std::string(R"({"uid":12})")));
  EXPECT_EQ(Eval("require('Varlin.Utils.Sdk.Ostav.SDKUtilCenter').HashTableToDictionary({'a', k = 2}).k"), "2");
  EXPECT_EQ(Eval("SDKUtilHandler.Instance:GetRequestResult(24, 1) == nil"), "true");
  EXPECT_EQ(Eval("SDKUtilHandler.WrapTointPrefix(57, 'abc')"), "57_abc");
}

TEST_F(LuaBinderTest, ResourceAndSoundTypesBindLazilyWithTheirContract) {
  EXPECT_EQ(Eval("type(TemplatePlugins.AudioMgr.AudioPlay.recordCallback(nil))"), "userdata");
  state_->DoString("require('CS.LOCAL_RES_TYPE') require('TemplatePlugins.AudioMgr.AudioManager') "
                   "require('TemplatePlugins.AudioMgr.AudioPlay')");
  ModuleTreeReader tree(state_->L());
  tree.Read();
  for (const TypeRow& want : kResourceLazyExpected) {
    ASSERT_TRUE(tree.rows.contains(want.path)) << want.path;
    EXPECT_EQ(Describe(tree.rows.at(want.path)), Describe(want));
  }
  EXPECT_EQ(Eval("CS.LOCAL_RES_TYPE.IntToEnum(10)"), "OTHERASSETS");
  EXPECT_EQ(Eval("CS.LOCAL_RES_TYPE.AUDIO_LOOP_INGO:ToInt()"), "3");
  state_->DoString("AudioPlay = TemplatePlugins.AudioMgr.AudioPlay");
  EXPECT_EQ(Eval("AudioPlay.extension .. tostring(AudioPlay.shareAudioPlay.pauseVoice)"), ".oggfalse");
  EXPECT_EQ(Eval("ResourceManager.MAXLOAD"), "100");
  state_->DoString("ResourceManager.MAXLOAD = 7");
  EXPECT_EQ(ResourceManager::MAXLOAD, 7);
}

TEST_F(LuaBinderTest, ContractEdgeCases) {
  // Fixed keys can be read, never assigned; the game id can.
  EXPECT_EQ(Eval("CommonVariable.DESStringKey"), CommonVariable::DESStringKey());
  EXPECT_EQ(Eval("CommonVariable.DESFileKey"), CommonVariable::DESFileKey());
  EXPECT_EQ(ErrorOf("CommonVariable.DESStringKey = 'x'"), "CommonVariable.DESStringKey is read-only");
  EXPECT_EQ(ErrorOf("CommonVariable.DESFileKey = 'x'"), "CommonVariable.DESFileKey is read-only");
  state_->DoString("CommonVariable.GameId = 31");
  EXPECT_EQ(CommonVariable::GameId, 31u);
  EXPECT_EQ(Eval("CommonVariable.abOffset"), "711");

  struct EnumCase {
    int value;
    const char* name;
  };
  for (const EnumCase& c : std::vector<EnumCase>{{0, "None"}, {3, "KRW"}, {8, "MOP"}}) {
    const std::string n = std::to_string(c.value);
    EXPECT_EQ(Eval("eLANGUAGE_DOMAIN.IntToEnum(" + n + ")"), c.name);
    EXPECT_EQ(Eval("rawequal(eLANGUAGE_DOMAIN.IntToEnum(" + n + "), eLANGUAGE_DOMAIN." + c.name + ")"), "true");
  }
  state_->DoString("LanguageManager.Instance:SetLanguageDomain(eLANGUAGE_DOMAIN.MOP)");
  EXPECT_EQ(Eval("LanguageManager.Instance:GetLanguageDomain()"), "mop");
  EXPECT_EQ(Eval("LanguageManager.Instance.LanguageDomain"), "MOP");

  // The records are variables only, and their lists and maps are the native containers.
  state_->DoString("DataForKesp.UserID = 77 DataForKesp.purchasePostData = 'post'");
  EXPECT_EQ(DataForKesp::UserID, 77);
  EXPECT_EQ(DataForKesp::purchasePostData(), std::optional<std::string>("post"));
  DataForLua::objectIDDelList->push_back(5);
  state_->DoString("DataForLua.objectIDDelList:Add(9) DataForLua.hideCannonVisible['gun'] = true");
  EXPECT_EQ(*DataForLua::objectIDDelList, (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(DataForLua::hideCannonVisible->at("gun"), true);
  EXPECT_EQ(Eval("DataForLua.objectIDDelList.Count"), "2");
}

TEST_F(LuaBinderTest, FactoriesAndEventsReachScriptFunctions) {
  // A handler made from nil does nothing; an SDK result arrives with its data as a table.
  EXPECT_EQ(Eval("Net.OnMsgProcess(nil) ~= nil"), "true");
  EXPECT_EQ(ErrorOf("Net.OnMsgProcess(5)"), "bad argument #1 to 'OnMsgProcess' (function expected, got number)");
  state_->DoString(R"(
    seen = {}
    function onAuth(id, state, kind, data) seen[#seen + 1] = id .. ':' .. tostring(state) .. ':' .. data.name end
    SDKUtilHandler.Instance.authSuccessHandler:Add(onAuth)
  )");
  auto data = std::make_shared<const nlohmann::json>(nlohmann::json{{"name", "ann"}});
  SDKUtilHandler::Instance().authSuccessHandler.Raise(4, Varlin::Utils::Sdk::Ostav::ResponseState::Success, 1, data);
  state_->DoString("SDKUtilHandler.Instance.authSuccessHandler:Remove(onAuth)");
  SDKUtilHandler::Instance().authSuccessHandler.Raise(5, Varlin::Utils::Sdk::Ostav::ResponseState::Fail, 1, data);
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "4:1:ann");

  // A listener made by the registered factory is added and removed like the function it wraps.
  state_->DoString(R"(
    listener = Varlin.Utils.Sdk.Ostav.SDKUtilCenter.EventResultListener(function(id) seen[#seen + 1] = 'l' .. id end)
    SDKUtilHandler.Instance.purchaseResultHandler:Add(listener)
    SDKUtilHandler.Instance.purchaseResultHandler:Add(onAuth)
  )");
  SDKUtilHandler::Instance().purchaseResultHandler.Raise(6, Varlin::Utils::Sdk::Ostav::ResponseState::Success, 1, data);
  state_->DoString("SDKUtilHandler.Instance.purchaseResultHandler:Remove(listener)");
  SDKUtilHandler::Instance().purchaseResultHandler.Raise(7, Varlin::Utils::Sdk::Ostav::ResponseState::Success, 1, data);
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "4:1:ann,l6,6:1:ann,7:1:ann");
}

TEST_F(LuaBinderTest, NewMembersReachTheirNativeOperations) {
  native::HostProfile profile;
  profile.channelConfig = R"({"channelID": 12})";
  profile.launchCount = 7;
  native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  app().set_platform(engine::RuntimePlatform::Android);
  CS::DeviceInterface::Init();

  // The channel id comes from the channel configuration; the launch count from the device services.
  EXPECT_EQ(Eval("(function() Common.RequestTokeId() return Common.GetTokeId end)()"), "12");
  EXPECT_EQ(Eval("CustPlayerPrefs.GetUserLostAnalysisOpID()"), "7");

  // The game object's connections, its entry and the base it is linked to.
  Varlin::Q9::HxGame::ResetStatics();
  auto game = Varlin::Q9::HxGame::_globalInstance();
  EXPECT_EQ(Eval("Varlin.Q9.HxGame._globalInstance._loginConnection.port"), "0");
  state_->DoString(R"(
    local game = Varlin.Q9.HxGame._globalInstance
    game._chatConnection = game._gameConnection
    chatIsGame = rawequal(game._chatConnection, game._gameConnection)
    hasInit = type(game.init) == 'function'
  )");
  EXPECT_EQ(Eval("chatIsGame and hasInit"), "true");
  EXPECT_EQ(game->_chatConnection, game->_gameConnection);
  // The network's factory reaches a connection's factory as the same native object.
  state_->DoString(R"(
    local network = Varlin.Q9.GGameNetwork.GetInstance()
    local connection = Net.GTCPConnection.New()
    connection.messageFactory = network.messageFactoryInterface
    sameFactory = rawequal(connection.messageFactory, network.messageFactoryInterface)
    hasRegistry = network.messageProcessManager ~= nil
  )");
  EXPECT_EQ(Eval("sameFactory and hasRegistry"), "true");

  // The visibility words as a live list; the extensions by loading mode.
  DataForLua::ViewVisibleValue = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"0101"});
  EXPECT_EQ(Eval("DataForLua.ViewVisibleValue[0] .. DataForLua.ViewVisibleValue.Count"), "01011");
  BaseConfig::dynamicLoad = false;
  EXPECT_EQ(Eval("Extension.mp3 .. Extension.lua"), ".mp3.lua");
}

TEST_F(LuaBinderTest, TimeValuesStreamsAndRoutines) {
  // Date-time values from and to Unix seconds; the daily window across midnight.
  EXPECT_EQ(Eval("TemplatePlugins.Utility.OstavEngineHelperFunc.GetTimeStamp("
                 "TemplatePlugins.Utility.OstavEngineHelperFunc.GetUnixDateTime(1234567))"),
            "1234567");
  state_->DoString(R"(
    local H = TemplatePlugins.Utility.OstavEngineHelperFunc
    local now = Std.DateTime.New(2026, 3, 10, 23, 0, 0)
    local ok, startTime, endTime = pcall(H.ConvetTimeStr, '22:00', '02:00', now, false, nil, nil)
    window = ok and (tostring(endTime.Day - startTime.Day) .. ' ' .. startTime.Hour .. ' ' .. endTime.Hour) or startTime
    ordered = Std.DateTime.New(2026, 1, 1) < Std.DateTime.New(2026, 1, 2) and Std.DateTime.New(5) == Std.DateTime.New(5)
  )");
  EXPECT_EQ(Eval("window"), "1 22 2");
  EXPECT_EQ(Eval("ordered"), "true");

  // The class library's streams for the digest and the text reader.
  EXPECT_EQ(Eval("CommonVariable.GetMD5FromFileStream(require('Std.IO.MemoryStream').New('abc'))"),
            "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Eval("CommonVariable.ReadString(require('Std.IO.BinaryReader').New(Std.IO.MemoryStream.New('ab\\0cd')))"),
            "ab");

  // A native task in its script form: started on the shared host, stopped through its handle or routine.
  hx::testing::WriteText(Data() / "probe.txt", "fetched");
  state_->DoString(R"(
    param = CoroutineParamBytes.New()
    handle = Commons.StartCoroutine(TemplatePlugins.Utility.OstavEngineHelperFunc.GetFile('Probe.txt', param))
    purchase = TemplatePlugins.Utility.OstavEngineHelperFunc.GetFile('probe.txt', CoroutineParamBytes.New())
    Commons.StartPurchaseCoroutine(purchase)
    Commons.StopPurchaseCoroutine(purchase)
    again = select(2, pcall(Commons.StartCoroutine, purchase))
  )");
  EXPECT_EQ(Eval("again"), "the routine has been started already");
  // An operation already under way (a web request, a bundle load) is waited for by the handle.
  luabind::Stack<std::shared_ptr<engine::AsyncOperation>>::Push(state_->L(), std::make_shared<engine::AsyncOperation>());
  lua_setglobal(state_->L(), "running");
  EXPECT_EQ(Eval("Commons.StartCoroutine(running) ~= nil"), "true");
  // The file request completes on the engine's I/O thread: frames run until it has (bounded in time).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Eval("param.buffer ~= nil") == "false" && std::chrono::steady_clock::now() < deadline) {
    world().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Eval("param.buffer and param.buffer:ToString()"), "fetched");
  EXPECT_EQ(Eval("pcall(Commons.StopCoroutine, handle)"), "true");
}

TEST_F(LuaBinderTest, WidgetsAndTheirEventsReachTheScripts) {
  auto rootObject = world().CreateObject("UIRoot");
  rootObject->AddComponent<widgets::Panel>();
  auto sprite = world().CreateObject("button", rootObject)->AddComponent<widgets::Sprite>();
  luabind::Stack<std::shared_ptr<widgets::Sprite>>::Push(state_->L(), sprite);
  lua_setglobal(state_->L(), "sprite");
  state_->DoString(R"(
    clicked = {}
    sprite.width = 120
    sprite.pivot = require('GlivWidget.Pivot').TopLeft
    GlivEventListener.Get(sprite.gameObject).onClick = function(go) clicked[#clicked + 1] = go.name end
    tween = GlivTweenAlpha.Begin(sprite.gameObject, 0, 0.25)
  )");
  EXPECT_EQ(sprite->width(), 120);
  EXPECT_EQ(sprite->pivot(), widgets::Pivot::TopLeft);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.25f);
  widgets::EventListener::Get(sprite->gameObject())->OnClick();
  EXPECT_EQ(Eval("table.concat(clicked, ',')"), "button");
  EXPECT_EQ(Eval("require('GlivLabel.Overflow').IntToEnum(2)"), "ResizeFreely");
  EXPECT_EQ(Eval("require('OstavEngine.Camera') ~= nil"), "true");
}

TEST_F(LuaBinderTest, ASecondFreshStateGetsTheSameTree) {
  luabind::LuaState second;
  second.FinishOnMainThread();
  second.Start();
  {
    auto lock = second.Lock();
    LuaBinder::Bind(second);
  }
  ModuleTreeReader a(state_->L()), b(second.L());
  a.Read();
  b.Read();
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (const auto& [path, row] : a.rows) EXPECT_EQ(Describe(row), Describe(b.rows.at(path)));
  second.Dispose();
}

}  // namespace
