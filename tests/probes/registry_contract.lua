-- The registry's contract with the scripts: per module the types bound at start
-- (in registration order), the delegate factories, and the members of the program's own types; the lazily
-- bound types in the order of their entries. registry_walk.lua checks the bound tree against it.
--
-- A type that is added goes into its module's `eager` list (or `preloads`) and, when it is the program's
-- own, into its module's `types`; one that is not built yet stays listed and is named in `notBuiltYet`.
local contract = {}

-- Names of entries the system does not have yet; each is still counted in the totals below.
contract.notBuiltYet = {
}

-- The binding layer's own types, registered before the registry binds anything (not counted).
contract.layerTypes = {"OstavEngine.Object"}

-- What the contract counts, not-built-yet entries included.
contract.totals = {eager = 113, factories = 71, preloads = 85}
contract.eagerCounts = {
  [""] = 78, OstavEngine = 13, CS = 3, ["TemplatePlugins.Utility"] = 2, Net = 6, ["Varlin.Q9"] = 3,
  ["Varlin.Utils.Sdk.Ostav"] = 1, Std = 3, ["Std.IO"] = 3, ["Std.Collections"] = 1,
}

contract.modules = {}
local function module(path, entry)
  entry.path = path
  entry.eager = entry.eager or {}
  entry.factories = entry.factories or {}
  entry.types = entry.types or {}
  contract.modules[#contract.modules + 1] = entry
end

module("", {
  eager = {
    "ScriptLogger", "OstavInput", "ResourceManager", "CoroutineParam", "CoroutineParamBytes",
    "CommonVariable", "GlivRoot", "GlivCamera", "GlivPanel", "GlivLabel", "GlivAnchor", "GlivAtlas",
    "GlivFont", "GlivTexture", "GlivSprite", "GlivGrid", "GlivTable", "GlivWrapContent", "GlivInput",
    "GlivScrollView", "GlivEventListener", "GlivScrollBar", "GlivCenterOnChild", "GlivButton",
    "GlivTextList", "GlivPlayTween", "GlivDragScrollView", "GlivSpriteAnimation", "UISimpleScrollView",
    "GlivTweenWidth", "GlivTweenAlpha", "GlivTweenColor", "GlivTweenRotation", "GlivTweenPosition",
    "GlivTweenScale", "GlivTweenHeight", "TweenValue", "GlivTypewriter", "GlivToggle", "Commons", "Common",
    "BaseConfig", "CustPlayerPrefs", "LuaUtilityFunction", "GlivEventDelegate", "HxGameEntry",
    "LuaByteDataBuffer", "UserLostAnalysis", "GlivTools", "Platform", "DataForKesp", "DataForLua",
    "GameConst", "FullScreenSprite", "DynamicDownload", "FloatMessageManager", "LuaWenkBehaviour",
    "LuaSerializeField", "ChannelBridge", "ZeltSpriteAnimator", "ZeltSpriteAnimationClip", "ZeltSprite",
    "CustomTable", "GlivSpringPanel", "SDKUtilHandler", "SerializedDataForLua", "LanguageManager",
    "eLANGUAGE_DOMAIN", "GlivRect", "GlivWidget", "GlivBasicSprite", "GlivWidgetContainer", "GlivSlider",
    "GlivProgressBar", "GlivButtonColor", "GlivTweener", "CachedWenkBehaviour", "ZeltBaseSprite",
  },
  types = {
    OstavInput = {shape = "static",
      functions = {
        "GetAccelerationEvent", "GetAxis", "GetAxisRaw", "GetButton", "GetButtonDown", "GetButtonUp",
        "GetJoystickNames", "GetKey", "GetKeyDown", "GetKeyUp", "GetMouseButton", "GetMouseButtonDown",
        "GetMouseButtonUp", "GetTouch", "IsJoystickPreconfigured", "ResetInputAxes",
      },
      readWrite = {
        "backButtonLeavesApp", "compensateSensors", "compositionCursorPos", "imeCompositionMode",
        "multiTouchEnabled", "simulateMouseWithTouches",
      },
      readOnly = {
        "acceleration", "accelerationEventCount", "accelerationEvents", "anyKey", "anyKeyDown", "compass",
        "compositionString", "deviceOrientation", "gyro", "imeIsSelected", "inputString", "location",
        "mousePosition", "mousePresent", "mouseScrollDelta", "stylusTouchSupported", "touchCount", "touches",
        "touchPressureSupported", "touchSupported",
      },
    },
    ResourceManager = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {
        "GetInstance", "Clear", "LoadFromCache", "GetResourcePath", "SetLoadingPriority", "LoadResource",
        "InitShader", "LoadFirstShader", "LoadResourceBrige", "RequestLabelChar", "GetIOSPathBlurPath",
        "IsSplitRes", "__eq", "__tostring",
      },
      readWrite = {"font_huakang", "MorvelResourcesNotIncluded", "MAXLOAD"},
    },
    CoroutineParam = {shape = "class",
      functions = {"New", "__tostring"},
      readWrite = {"param", "handle", "handleWithParam", "actionID", "restype", "fLoadBegin", "bOk"},
    },
    CoroutineParamBytes = {shape = "class",
      functions = {"New", "__tostring"},
      readWrite = {"buffer"},
    },
    CommonVariable = {shape = "static",
      functions = {
        "SET_HTTP_PLATFORM_DN", "SET_HTTP_PLATFORM_BAk_DN", "SET_HTTP_HEADER_API", "SET_HTTP_HEADER_M",
        "SET_HTTP_HEADER_STAT", "CSVExtension", "FormatPath", "GetMD5HashFromFile", "GetMD5FromFileStream",
        "GetMD5FromBytes", "DelFiles", "GetStackTrace", "DelFolderAllFiles", "DelFolderAllFilesCondition",
        "CopyFolder", "GetNormalBuffer", "SetDataPwd", "GetBuffer", "GetStringByFile", "GetStringByBuffer",
        "ReadString", "CreateFile", "Create", "GetFileMD5", "GetVersion", "CheckVersion", "GetNetworkSize",
        "GetNetworkPlatform", "AddLineText", "CreateDirectory",
      },
      readWrite = {
        "GameId", "ClientKind", "TableExtension", "LuaExtension", "DynamicExtension", "StaticExtension",
        "BreakPointExtension", "BreakPointVersion", "AddressFileName", "VersionFileName", "RevisionFileName",
        "IosPackTimeFileName", "FileConfigFileName", "FPartConfigFileName", "RandConfigFileName",
        "FileListFileName", "FileListFileNameTemp", "FileConfusedMapping", "FileSplitConfig",
        "FileListSplitDownloaded", "PlatformFileName", "UnpackFileName", "FileHeader", "LayerHide",
        "H5GameUrl", "IsSubmitEnvironment", "HttpDataDownLoadPath", "HttpApplicationDownLoadPath",
        "DataLevelPath", "DataResourcePath", "DataDependicesPath", "DataTablePath", "DataCurvePath",
        "DataSkillEffectPath", "DataNavPath", "DataLuaPath", "PersistentBuildPath", "UISound", "current",
        "length",
      },
      readOnly = {
        "DESFileKey", "DESStringKey", "abExt", "abOffset", "_activity", "HttpHeader", "HttpPlatformDN",
        "HttpPlatformDN_IP", "HttpPlatformUrlApi", "HttpPlatformUrlApi_IP", "HttpPlatformUrlStat",
        "HttpPlatformUrlM", "ApplicationName", "ApplactionDataPath", "AssetBundleLoadPath",
        "PersistentDataPath", "_PersistentLogBasePath", "PersistentLogPath", "PersistentDataLevelPath",
        "PersistentDataTablePath", "PersistentDataCurvePath", "PersistentDataCurvePath_QJV",
        "PersistentDataLuaPath", "Percent",
      },
    },
    Commons = {shape = "static",
      functions = {
        "LoadVersion", "BuglyLoadVersion", "SaveVersion", "CleanVersion", "StartCoroutine",
        "StartCoroutine_NotStop", "StopCoroutine", "StartPurchaseCoroutine", "StopPurchaseCoroutine",
      },
      readWrite = {"skinID", "localIpAddr", "nVersion", "Revision", "MainBehaviour", "version"},
      readOnly = {"CoroutineBehaviour", "CoroutineBehaviour1", "PurchaseBehaviour", "IntVersion", "MsgVersion"},
    },
    Common = {shape = "static",
      functions = {"ClearChildren", "RequestTokeId"},
      readOnly = {"GetTokeId", "IsTokeIdInit"},
    },
    BaseConfig = {shape = "class",
      functions = {"New", "__tostring"},
      readWrite = {
        "isFirstLaunch", "dynamicLoad", "showDelay", "showGizmoz", "showWebTest", "showMillesimal",
        "tableType", "defaultFont", "debugOutPut", "is64BitDevice", "firstOpenLoginView", "useHuaFei",
        "splitResources", "pathBlur", "guidebug",
      },
    },
    CustPlayerPrefs = {shape = "class",
      functions = {"GetGlobalGuidString", "GetUserLostAnalysisOpID", "New", "__tostring"},
      readWrite = {
        "_music_volume", "_effect_volume", "MemorySize", "isLowMemoryDevice", "isFirstLaunch",
        "isInstalling", "isFirstLogin", "LastDownApkVersion", "music", "effect", "music_volume",
        "effect_volume", "NoLoginMsg", "PlatformTypeUndealed",
      },
    },
    LuaUtilityFunction = {shape = "static",
      functions = {
        -- Scene objects, transforms, UI widgets and event listeners.
        "SetWorldPosition", "SetLocalPosition", "SetLocalScale", "SetParent", "SetLocalEulerAngles",
        "SetWorldEulerAngles", "SetLocalRotation", "SetWorldRotation", "SetLocalPositionAndRotation",
        "SetWorldPositionAndRotation", "GetLocalPositionAndRotation", "GetWorldPositionAndRotation",
        "GetLocalPosition", "GetWorldPosition", "GetLocalScale", "GetLossyScale", "GetLocalEulerAngles",
        "GetWorldEulerAngles", "GetLocalRotation", "Rotate", "GetWorldRotation", "AddEventLister_OnSubmit",
        "AddEventLister_OnClick", "AddEventLister_OnDoubleClick", "AddEventLister_OnHover", "AddEventLister_OnPress",
        "AddEventLister_OnSelect", "AddEventLister_OnScroll", "AddEventLister_OnDragStart",
        "AddEventLister_OnDragOver", "AddEventLister_OnDragOut", "AddEventLister_onDragEnd", "AddEventLister_OnDrag",
        "AddEventLister_OnDrop", "AddEventLister_OnTooltip", "FindChild", "FindChildAndGetComponent",
        "FindChildAndGetGameObject", "GetComponent", "GetComponentsInChildren", "AddChild", "SetObjectActive",
        "GetObjectActive", "SetEnabled", "GetEnabled", "SetColliderEnabled", "GetColliderEnabled", "SetGrey",
        "SetLabelColor", "SetSpriteColor", "SetLabelEffectColor", "SetLabelGradientColor", "SetLabelGradientActive",
        "SetLabelEffectStyle", "SetLabelValue", "SetButtonState", "GetButtonState", "SetButtonEnabled",
        "IsButtonEnabled", "SetButtonColors", "CopyObject", "FindChildToInstantiate", "WorldToGlivPoint",
        "LoadWebTexture", "IsOstavObjectNull", "ChangeLotteryLabel", "SetActiveRecursively", "Destroy",
        "GetTransformRight", "SetTransformRight", "GetTransformUp", "SetTransformUp", "GetTransformForward",
        "SetTransformForward", "ScreenToWorldPoint", "DestroyChildrenExcept", "GetChildByIndex", "GetChildCount",
        "InitTable", "SetSprite", "ChangeNumsTypes", "GetCurrentTouchPos",
        "LoadResource", "LoadFileBytes", "LoadFileString", "WriteAllBytes", "WriteAllText",
        "GetGOPoolGameObject", "GetPoolGameObject", "AddPoolGameObject", "SetUserFlag", "PoolIsUsing",
        "CleanGameObjectPool", "PlayAudio", "PlayAudios", "StopAudios", "PlayAudioLoop", "PlayAudioLoop2",
        "PlayAudioLoop3", "PlayFqzsAudioLoop2", "PlayLoopAudio", "StopPlayLoopAudio", "RePlayAudioLoop1",
        "StopCurrentAudioLoop", "StopCurrentAudioLoop2", "StopCurrentAudioLoop3", "PlayAudioInGameObject",
        "PlayQJVAudioInGameObject", "StopAudioInGameObject", "SetBgmVolume", "StringToUTF8Bytes",
        "UTF8BytesToString", "BytesToString", "StringToASCIIBytes", "ASCIIBytesToString", "EscapeURL",
        "UnEscapeURL", "UnescapeDataString", "NumberToX2String", "X2NumberAddBit", "Millesimal", "Round",
        "NumberToString", "GetEnvironmentTickCount", "GetCountDownTimeFormatStr", "GetUnixTime",
        "GetDateTimeByUnixTime", "GetDateStrByUnixTime", "SendNotification", "GetProductName", "GetType",
        "StringToEnum", "ConvertType", "CreateInstance", "InvokeStaticMethod_DefaultFlags",
        "InvokeStaticMethod", "InvokeMethod_DefaultFlags", "InvokeMethod", "SetObjectID", "SetLuaWenkBehaviour",
      },
    },
    HxGameEntry = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"PauseLogic", "SendErrorMessage", "StartNetWork", "ReAllocationLoginIP", "__eq", "__tostring"},
      readWrite = {
        "gameserverIp", "gameserverPort", "dui", "fPassTimeRecord", "globalConfig", "strBuildVersion",
        "reversion", "isOpenLoginRunned", "m_iServerIndex", "urlLServerAdressArr", "m_iServrIndexTemp",
        "urlLServerAdressArrTemp", "tempVersion", "Pause", "recvData",
      },
      readOnly = {"MyHxGameEntry", "urlLServer", "LServerPort", "urlLServerTemp", "LServerPortTemp"},
    },
    LuaByteDataBuffer = {shape = "class",
      functions = {"New", "__tostring"},
      readWrite = {"buffer"},
    },
    UserLostAnalysis = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"TriggerStep", "JavaTriggerStep", "TriggerStepSyn", "__eq", "__tostring"},
      readWrite = {"isActive", "machine_id_md5_raw", "ChannleID", "CurrentStep"},
      readOnly = {"Instance"},
    },
    Platform = {shape = "class",
      functions = {"New", "__tostring"},
      readWrite = {"PlatformIp", "PlatformPort", "DeviceRecord"},
    },
    DataForKesp = {shape = "static",
      readWrite = {
        "IsInGame", "IsInHall", "IsQJV", "UserID", "GameID", "UnlockCannonMultiple",
        "canPlayCameraAnimation", "purchasePostData", "purchaseCallBackInfo",
      },
    },
    DataForLua = {shape = "static",
      readWrite = {
        "LimitShowID", "ViewVisibleValue", "objectIDDelList", "hideGiftPackageVisible", "hideCannonVisible",
        "GiftOpenTotalCount", "NewAccountFromHttp", "loadingFiles", "currentWebView", "checkNullObject",
        "slowlyDownloadFileLength", "slowlyDownloadFileCurrent",
      },
    },
    ChannelBridge = {shape = "class",
      functions = {"GetDataFromNative", "GetPayType", "DoAction", "New", "__tostring"},
      readOnly = {
        "Instance", "Data", "ProductName", "ChannelName", "PublishedVersion", "ChannelID", "ChannelType",
        "NeedChannelAccountAutoLogin", "ChannelPlatformType", "NeedBindSDKAfterPurchase",
        "ChannelAccountIDPrefix", "PayType", "IsMain", "NeedUseChannelQuit", "NoQRBLabel", "LoadDetail",
        "NeedChannelAutoLogin", "Bugly",
      },
    },
    SDKUtilHandler = {shape = "class",
      functions = {
        "Start", "_Callback", "WrapTointPrefix", "IsSDKInstalled", "Authorize", "GetUserInfo", "Purchase",
        "PurchaseVerified", "ShareContent", "GetChannelID", "ActionNatively", "GetStartupParams",
        "GetRequestResult", "GetRequestResultAccountID", "New", "__tostring",
      },
      readWrite = {
        "authSuccessHandler", "showUserSuccessHandler", "purchaseResultHandler", "shareResultHandler",
        "backToGameEnterHandler", "exitErrorHandler", "getuuid", "sdkInitCallBack",
      },
      readOnly = {"Instance"},
    },
    SerializedDataForLua = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {
        "GetNumber", "GetString", "GetObject", "GetNumberList", "GetStringList", "GetObjectList", "__eq",
        "__tostring",
      },
    },
    LanguageManager = {shape = "class",
      functions = {"SetLanguage", "GetLanguageSuffix", "SetLanguageDomain", "GetLanguageDomain", "__tostring"},
      readWrite = {"LanguageType", "LanguageDomain"},
      readOnly = {"LanguageSuffix", "Instance"},
    },
    eLANGUAGE_DOMAIN = {shape = "enum",
      values = {"None", "INR", "IDR", "KRW", "THB", "USD", "TWD", "HKD", "MOP"},
    },
    CachedWenkBehaviour = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"CachedTransform", "CachedGameObject"},
    },
    DynamicDownload = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {
        "Instance", "StartDownload", "openUpdateObject", "SetMessage", "setRequestForceUpdateRet",
        "setRequestResourceUpdateRet", "UpdateState", "DebugPrint", "StartDownloadApp",
        "LoadPreparePrefabs2", "setForceUpdateRequest", "setResourceUpdateRequest", "__eq", "__tostring",
      },
      readWrite = {
        "copyResComponet", "dynamicDownload", "mBResourceUpdateOk", "mUpdateResCount", "needRestartGame",
        "dui", "eventReceiver", "functionNameOnLoadR1", "functionOnLoadR2", "burlTry", "prepareCount",
        "extractBytes", "pack",
      },
      constants = {"MAX_DOWNAPP_TRY", "MAX_DOWNRES_TRY"},
    },
    GameConst = {shape = "static",
      functions = {"InitGameConst"},
      readWrite = {
        "mainCamera", "uiRootCamera", "uiRootPopCamera", "uiRootUICamera", "uiRootPopUICamera", "uiRoot",
        "uiRootTransform", "FloatMessageRootUI",
      },
    },
    FullScreenSprite = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
    },
    FloatMessageManager = {shape = "class",
      functions = {
        "getInstance", "Init", "Clear", "LoadFloatMessage", "AddMessage", "clearFloatMessage", "New",
        "__tostring",
      },
      readWrite = {
        "FloatMessageObjFactory", "FloatMessageObjFactory_Type_2", "currentShowObj", "currentShowObj_type2",
        "arr_message", "arr_message_type2",
      },
      readOnly = {"CurrentShowObj"},
      constants = {"MaxMessage"},
    },
    CustomTable = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"Reposition", "__eq", "__tostring"},
      readWrite = {"Columns", "CellWidth", "CellHeight", "HideInactive"},
    },
    UISimpleScrollView = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {
        "AddCell", "InitScrollViewDateInfo", "Scroll", "Press", "GetCurGameobject_byIndex", "UpdateAllContentInfo",
        "OnScrollBar", "__eq", "__tostring", "UpdateIndexInfo",
      },
      readWrite = {
        "movement", "horizontalScrollBar", "verticalScrollBar", "showScrollBars", "scrollWheelFactor", "Cell_Size",
        "UpdateNextNum", "GameObject_Cell", "IsSizeEquel", "Speed", "MaxDragTime",
      },
      readOnly = {"Cur_Index"},
      writeOnly = {"All_Cell_Size_List"},
    },
    LuaWenkBehaviour = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"DoAwakeFunction", "__eq", "__tostring"},
      writeOnly = {
        "LuaFile", "StartFunctionName", "AwakeFunctionName", "OnDestroyFunctionName", "OnEnableFunctionName",
        "OnDisableFunctionName",
      },
    },
    LuaSerializeField = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"SerializeFiled_Double", "SerializeFiled_String", "SerializeFiled_Object"},
    },
    TweenValue = {shape = "class", base = "GlivTweener",
      functions = {"Begin", "SetStartToCurrentValue", "SetEndToCurrentValue", "__eq", "__tostring"},
      readWrite = {"from", "to"},
      readOnly = {"value"},
    },
  },
})

module("OstavEngine", {
  eager = {
    "Component", "Behaviour", "WenkBehaviour", "Application", "Physics", "Time", "Screen", "Resources",
    "SystemInfo", "PlayerPrefs", "AnimatorController", "ImageConversion", "Handheld",
  },
  types = {
    AnimationCurve = {shape = "class",
      functions = {"AddKey", "RemoveKey", "Evaluate", "New", "__tostring"},
      readWrite = {"keys"},
      readOnly = {"length"},
    },
    Keyframe = {shape = "class",
      functions = {"New", "__tostring"},
      readWrite = {"time", "value", "inTangent", "outTangent"},
    },
  },
})

module("OstavEngine.Events", {
  factories = {"EventCall"},
})

module("OstavEngine.Camera", {
  factories = {"CameraCallback"},
})

module("OstavEngine.Application", {
  factories = {"LowMemoryCallback", "AdvertisingIdentifierCallback", "LogCallback"},
})

module("OstavEngine.AudioClip", {
  factories = {"PCMReaderCallback", "PCMSetPositionCallback"},
})

module("CS", {
  eager = {"DownloadInGame", "DynamicImage", "LogicHelper"},
  types = {
    DownloadInGame = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"MissileInitial", "Initial", "CheckResource", "__eq", "__tostring", "finishCall"},
      readWrite = {"progressBar", "text_speed", "callFuncion", "missile_progressBar", "missile_text_speed", "runUpdate"},
    },
    DynamicImage = {shape = "static",
      functions = {"GetImage", "GetImageThenSet", "WrapPath", "Clean"},
      readOnly = {"CacheDir"},
    },
    LogicHelper = {shape = "static",
      functions = {"LoadNetEfxLogic1", "BulletHitFish", "ProcessFishRotXYZ"},
    },
    Fish = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"pathID", "length", "width", "scaleRatio", "radius", "pathIndex", "up", "right", "position"},
    },
    LuaPhysicsBehaviour = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"__eq", "__tostring"},
      writeOnly = {
        "OnTriggerEnterFunctionName", "OnTriggerExitFunctionName", "OnTriggerStayFunctionName",
        "OnCollisionEnterFunctionName", "OnCollisionExitFunctionName", "OnCollisionStayFunctionName",
      },
    },
    DeviceInterface = {shape = "class",
      functions = {
        "Init", "OpenDeviceApn", "getApnType", "showMessageBox", "installApplication", "CallPhone",
        "CopyTextToClipboard", "CopyClipboardToText", "GetLocalLanguage", "SendNotificationTest",
        "SendNotification", "CleanNotification", "GetDeviceID", "Restart", "GetMemoryInfo", "CanOpenUrl",
        "OpenUrl", "isIphoneX", "doGetForumUrl", "CheckInstallAPP", "SystemLog", "HideSysLuanchView",
        "getWifiMac", "getIMEI", "screenShot", "triggerStep", "getVersionName", "getLaunchCount",
        "startWebActivity", "InitX5", "UploadUserData", "RestartGame", "OpenMasterKey_CP",
        "SettingAvaterFormMobile", "New", "__tostring",
      },
    },
    WebViewUi = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"StartMoveEnd", "LoadURL", "SetActive", "__eq", "__tostring"},
      readWrite = {"WebBackground", "URLString", "unEnableShareTime", "delayShowTime", "OnJsCallBack"},
      readOnly = {"WebViewObject"},
      writeOnly = {"DelayLoadTime", "ShowWeb", "LoadLoadingView", "DelayShowWebTimes"},
    },
    SpriteRendererAnima = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"FPS", "splist", "PlayCount", "Delay"},
    },
    GlivTrackSceneObj = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"SetTrackParam", "SetTrackParamWithVector3", "__eq", "__tostring"},
    },
    BGCamera = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"ChangeColor", "Open", "Close", "__eq", "__tostring"},
      readWrite = {"m_instance", "mCamera"},
    },
    FlyObject = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"FlyTo", "_FlyTo", "__eq", "__tostring"},
    },
    SyncRendererQueue = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"SetRenderersFromCompArray", "RefreshRendererQ", "__eq", "__tostring"},
      readWrite = {"renderers", "target_widget", "offset", "isUpdate"},
    },
    FrameLerpTweener = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"ResetToBegin", "Play", "__eq", "__tostring"},
      readWrite = {"durationFrames", "onComplete", "delayFrames"},
    },
    FrameLerpAlpha = {shape = "class", base = "CS.FrameLerpTweener",
      functions = {"ResetToBegin", "Set", "__eq", "__tostring"},
      readWrite = {"from", "to"},
    },
    FrameLerpPosition = {shape = "class", base = "CS.FrameLerpTweener",
      functions = {"ResetToBegin", "Set", "__eq", "__tostring"},
      readWrite = {"from", "to", "isLocal"},
    },
    FrameLerpScale = {shape = "class", base = "CS.FrameLerpTweener",
      functions = {"ResetToBegin", "Set", "__eq", "__tostring"},
      readWrite = {"from", "to"},
    },
    BackGroundColorChange = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"StartColorChange", "__eq", "__tostring"},
    },
    GlivFollowSceneObj = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"isGameObjectPoolObj", "FollowOBJ", "Offset"},
    },
    IconMoveHandler = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"Init", "__eq", "__tostring"},
      readWrite = {"targetPosition"},
    },
    MoveEffect = {shape = "class", base = "CachedWenkBehaviour",
      functions = {"Init", "__eq", "__tostring"},
    },
    CameraGrabTexture = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"cameras", "renderers", "isPrivate"},
    },
    LOCAL_RES_TYPE = {shape = "enum",
      values = {
        "UNKNOWN", "AUDIO", "AUDIO_LOOP", "AUDIO_LOOP_INGO", "FISH", "EFFECT", "ATLAS", "FONT", "UI",
        "TEXTURE", "OTHERASSETS",
      },
    },
  },
})

module("CS.DownloadInGame", {
  factories = {"finishCall"},
})

module("TemplatePlugins.Utility", {
  eager = {"OstavEngineHelperFunc", "DESHelper"},
  types = {
    OstavEngineHelperFunc = {shape = "static",
      functions = {
        "GetColorByPercent", "GetMD5", "GetMD5Raw", "GetMD5Unicode", "GetMD5UnicodeRaw", "IsMobilePhone",
        "IsGTMobilePhone", "IsEmail", "IsAllDigit", "IsBirthday", "CheckPassword", "EncryptDES",
        "FilterEmoji", "IsIncludeEmoji", "GetVersionToUInt", "GetRankFlowerSprite", "DeCompressCSV",
        "CompressWithZip", "CompressWithZips", "ExtractStreamWithZip", "GetPayConfirmBtnContent",
        "ConvetTimeStr", "GetUnixDateTime", "ConvertTimeStamp", "GetTimeStamp", "GetOfflineTimeStr",
        "GetCRSkillEffectLevel", "Millesimal", "UseTelephoneCharge", "GetLotteryTxt", "ValidateIDCard",
        "ValidateCN", "ValidateInput", "IsHex", "GetTime", "GetTimeFormat", "Switch10Thd", "X2NumberAddBit",
        "GetAndValue", "NameInputChange", "GetTimeStampInNum", "GetTimeStampTotalMilliseconds",
        "GetTimeTicks", "GetCurrentTime", "GetRandomSequence", "IsNumeric", "GetAssetBundle", "GetFile",
        "AddChild", "AddChildNoChangeScale", "Destroy", "SetActive", "InitTransform", "VectorRotateY",
        "VectorRotateZ", "NormalizeAngle", "RotateAngleAxis", "EvaluatePointToLine", "DestroyChildren",
        "WorldToGlivPoint", "SynchLayer2Child", "SynchLayer2ChildInActive", "IsInScreen", "ScreenShot",
        "CaptureScreenTexture", "ChangeSprite", "ChangeBackSprite", "SetDefaltSprite", "LineCrossRect",
        "CheckCross", "CrossProduct", "IsContain", "Multiply", "GetFinalName", "CombineTextures",
        "GetHierarchyDir", "StopCommonsCoroutine", "Sixteen2RGB", "RollCard", "LimitPaoRotation",
        "isIphoneX", "GetStackTrace", "LoadWebTexture", "doGetForumUrl",
      },
      readWrite = {"angleLimit"},
    },
    DESHelper = {shape = "class",
      functions = {
        "EncryptFile", "DecryptFile2File", "DecryptFile2Stream", "EncryptFiles", "DecryptFiles",
        "EncodeString", "DecodeString", "EncodeBytes", "DecodeBytes", "New", "__tostring",
      },
    },
    LocalTag = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {"__eq", "__tostring"},
      readWrite = {"Local_tag_int", "Local_tag_uint", "Local_tag_name"},
    },
  },
})

module("TemplatePlugins.AudioMgr", {
  types = {
    AudioManager = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {
        "Init", "Clear", "PlaySound", "PlaySoundAlone", "StopAloneAndPlay", "StopSoundLoop",
        "StopPlayAudios", "StopCurrentSoundLoop", "StopCurrentSoundLoop2", "StopFqzsAudioLoop",
        "StopCurrentSoundLoop3", "PlayLoopSound", "PlayLoopSound2", "PlayLoopSound3", "PlayFqzsLoopSound2",
        "IsPlayingAudioLoop", "__eq", "__tostring",
      },
      readOnly = {"shareAudioManager", "goLoop", "goLoop2", "goLoop3", "goAlone"},
    },
    AudioPlay = {shape = "class", base = "OstavEngine.WenkBehaviour",
      functions = {
        "PlayAudio", "PlayAudios", "StopAudios", "PlayAudioLoop", "PlayAudioLoop2", "PlayAudioLoop3",
        "PlayFqzsAudioLoop2", "LoadAudio", "PlayLoopAudio", "StopPlayLoopAudio", "RePlayAudioLoop1",
        "StopCurrentAudioLoop", "StopCurrentAudioLoop2", "StopCurrentAudioLoop3", "PlayAudioInGameObject",
        "CloseLoopSoundEffect", "PlayQJVAudioInGameObject", "StopAudioInGameObject", "__eq", "__tostring",
        "recordCallback",
      },
      readWrite = {"pauseVoice"},
      readOnly = {"extension", "LoopMusicNamePath1", "LoopMusicNamePath2", "LoopMusicNamePath3", "shareAudioPlay"},
    },
  },
})

module("TemplatePlugins.AudioMgr.AudioPlay", {
  factories = {"recordCallback"},
})

module("Net", {
  eager = {
    "GTCPConnectionClient", "LuaMessageRecv", "GTCPConnection", "GTCPNetwork", "GMsgProcess",
    "GTCPMessage",
  },
  factories = {"OnMsgProcess"},
  types = {
    GTCPConnectionClient = {shape = "class", base = "Net.GTCPConnection",
      functions = {"connect", "disconnect", "forceDisconnect", "messageProcess", "update", "New", "__tostring"},
      readWrite = {"ip", "port"},
      readOnly = {"state"},
    },
    LuaMessageRecv = {shape = "class", base = "Net.GTCPMessage",
      functions = {"readFromStream", "writeToStream", "New", "__tostring"},
      readWrite = {"buffer"},
    },
    GTCPConnection = {shape = "class",
      functions = {
        "connect", "disconnect", "reconnect", "getReceivedMessage", "getAllReceivedMessages",
        "GetAllReceivedMessages", "getSendMessage", "getAllSendMessages", "GetAllSendMessages",
        "onReceiveMessage", "sendMessage", "New", "__tostring",
      },
      readWrite = {"messageFactory"},
    },
    GTCPNetwork = {shape = "class",
      functions = {
        "connect", "processMessage", "ProcessMessage", "clearAllReceivedMessages", "regMsgProcess",
        "regMsgcProcess", "unregMsgProcess", "unregMsgcProcess", "sendMessage", "setConnection",
        "getConnection", "ResetTotkenID", "stop", "__tostring",
      },
      readOnly = {"messageFactoryInterface", "messageProcessManager"},
    },
    GMsgProcess = {shape = "class",
      functions = {"init", "release", "New", "__tostring"},
    },
    GTCPMessage = {shape = "class",
      functions = {"readFromStream", "writeToStream", "isKeepAliveMessage", "__tostring"},
      readWrite = {"TokenID", "msgId", "msgcId", "msgKey"},
    },
    DISCONNECT_ACTION = {shape = "enum",
      values = {"LOCAL", "NETERROR", "APPEXIT"},
    },
    CONNECTION_STATE = {shape = "enum",
      values = {"NOTHING", "CONNECTING", "CONNECTED", "CONNECTFAIL", "DISCONNECTED"},
    },
  },
})

module("Varlin.Q9", {
  eager = {"GGameNetwork", "HxGame", "CChatServerNetwork"},
  types = {
    GGameNetwork = {shape = "class", base = "Net.GTCPNetwork",
      functions = {"GetInstance", "sendMessage", "__tostring"},
    },
    CChatServerNetwork = {shape = "class", base = "Net.GTCPNetwork",
      functions = {"GetInstance", "sendMessage", "__tostring"},
    },
    HxGame = {shape = "class", base = "Net.GMsgProcess",
      functions = {
        "startup", "Destroy", "update", "OnNetError", "OnConnectGameServerSucceed", "onGameTCPConnectError",
        "onLoginTCPConnectError", "onChatTCPConnectError", "IsServerConnecting", "IsGameServerConnect",
        "IsLoginServerConnect", "IsChatServerConnect", "New", "__tostring",
      },
      readWrite = {
        "_loginConnection", "_gameConnection", "_chatConnection", "_hintGameServerCodes",
        "_errorGameServerCodes", "_errorLoginServerCodes", "_errorChatServerCodes", "machine_Id_Raw",
        "machine_id_md5_raw", "machine_Id", "mainWenkBehaviour",
      },
      readOnly = {"_globalInstance"},
    },
  },
})

module("Varlin.Utils.Sdk.Ostav", {
  eager = {"SDKUtilRequestResults"},
  types = {
    SDKUtilRequestResults = {shape = "class",
      functions = {"Get", "New", "__tostring"},
      readOnly = {
        "ACCOUNT_ID", "FIGUREURL_1", "FIGUREURL_2", "NICKNAME", "CITY", "GENDER", "AUTHORIZED_EXTRA",
        "YSDK_OpenKey", "YSDK_Pf", "YSDK_PfKey", "OPPO_Channel", "OPPO_Adid", "MASTERKEY_EXDATA",
        "VIVO_Adid", "VIVO_orderNo", "RequestResults",
      },
    },
    SDKUtilCenter = {shape = "class",
      functions = {
        "Awake", "_Callback", "OnError", "OnComplete", "OnCancel", "IsSDKInstalled", "Authorize",
        "CancelAuthorize", "IsAuthorizedValid", "IsClientValid", "GetUserInfo", "ShareContent",
        "ShowShareMenu", "ShowShareView", "GetFriendList", "AddFriend", "GetAuthInfo",
        "CloseSSOWhenAuthorize", "Purchase", "PurchaseVerified", "GetChannelID", "ActionNatively",
        "GetStartupParams", "HashTableToDictionary", "New", "__tostring", "EventResultListener",
      },
      readWrite = {
        "authHandler", "shareHandler", "showUserHandler", "getFriendsHandler", "followFriendHandler",
        "purchaseResultHandler", "backToGameEnterHandler", "exitErrorHandler", "getuuid", "sdkInitHandler",
        "Results",
      },
    },
    PlatformAction = {shape = "enum",
      values = {
        "ACTION_NONE", "ACTION_AUTHORIZING", "ACTION_GETTING_FRIEND_LIST", "ACTION_FOLLOWING_USER",
        "ACTION_USER_INFOR", "ACTION_SHARE", "ACTION_PURCHASE", "ACTION_PURCHASE_VERIFIED",
        "ACTION_ENTER_GAME", "ACTION_LEAVE_GAME", "ACTION_BACKTOGAMEENTER", "ACTION_LEVELUP_ROLE",
        "ACTION_ENTERLOADING", "ACTION_CLOSELOADING", "ACTION_EXITERROR", "ACTION_USESDKEXIT",
        "ACTION_ONREGISTER", "ACTION_ONLOGIN", "ACTION_ONPAY", "ACTION_ONTALKAD_CUSTOMEVENT",
        "ACTION_GETUUID", "ACTION_SENDUUID", "ACTION_SDKINIT",
      },
    },
    TalkingAd_CustomeEvent = {shape = "enum",
      values = {
        "EVENT_ONAPP_START", "EVENT_ONOSTAV_AWAKE", "EVENT_ONHTTPREQUEST_OK", "EVENT_UPDATERES_BEGIN",
        "EVENT_UPDATERES_OK", "EVENT_ENTERLOGIN", "EVENT_ENTERHALL", "EVENT_CLICKVIP",
      },
    },
  },
})

module("Varlin.Utils.Sdk.Ostav.SDKUtilCenter", {
  factories = {"EventResultListener"},
})

module("GlivWidget", {
  factories = {"OnDimensionsChanged", "OnPostFillCallback", "HitCheck"},
})

module("Std", {
  eager = {"DateTime", "TimeSpan", "RemotingObject"},
  factories = {
    "Action", "Predicate_int", "Action_int", "Comparison_int", "Func_int_int", "Action_AsyncOperation",
    "Action_float", "Action_object", "Comparison_Transform", "Action_LuaByteDataBuffer", "Action_string",
    "AsyncCallback", "Action_ZeltSpriteAnimator_ZeltSpriteAnimationClip",
    "Action_ZeltSpriteAnimator_ZeltSpriteAnimationClip_int", "Action_ZeltBaseSprite",
  },
})

module("Std.IO", {
  eager = {"File", "Stream", "FileSystemInfo"},
})

module("Std.Text.RegularExpressions", {
  factories = {"MatchEvaluator"},
})

module("Std.Collections", {
  eager = {"Hashtable"},
})

module("DynamicDownload", {
  types = {
    DynamicUpdateInfo = {shape = "class",
      functions = {"ShareUrl", "New", "__tostring"},
      readWrite = {
        "version", "resurl", "sMainSiteResUrl", "appurl", "sMainSiteApkUrl", "apkmd5", "withoutFiles",
        "coolDown_Ostav", "coolDown_Other", "isTest", "gameID", "TrasStatus", "shareurl", "UpgradeDisabled",
        "updateAPKInside", "serverStatus", "updatem", "updateinstall", "getHttpF",
      },
    },
  },
})

module("GlivCamera", {
  factories = {
    "GetKeyStateFunc", "GetAxisFunc", "GetAnyKeyFunc", "GetMouseDelegate", "GetTouchDelegate",
    "RemoveTouchDelegate", "OnScreenResize", "OnCustomInput", "OnSchemeChange", "VoidDelegate",
    "BoolDelegate", "FloatDelegate", "VectorDelegate", "ObjectDelegate", "KeyCodeDelegate", "MoveDelegate",
    "GetTouchCountCallback", "GetTouchCallback",
  },
})

module("GlivLabel", {
  factories = {"ModifierFunc"},
})

module("GlivPanel", {
  factories = {"OnGeometryUpdated", "OnClippingMoved", "OnCreateMaterial"},
})

module("GlivDrawCall", {
  factories = {"OnCreateDrawCall", "OnRenderCallback"},
})

module("GlivGrid", {
  factories = {"OnReposition"},
})

module("GlivTable", {
  factories = {"OnReposition"},
})

module("GlivWrapContent", {
  factories = {"OnInitializeItem"},
})

module("GlivInput", {
  factories = {"OnValidate"},
})

module("GlivScrollView", {
  factories = {"OnDragNotification"},
})

module("GlivEventListener", {
  factories = {
    "VoidDelegate", "BoolDelegate", "FloatDelegate", "VectorDelegate", "ObjectDelegate", "KeyCodeDelegate",
  },
})

module("GlivProgressBar", {
  factories = {"OnDragFinished"},
})

module("GlivSpringPanel", {
  factories = {"OnFinished"},
})

module("GlivCenterOnChild", {
  factories = {"OnCenterCallback"},
})

module("UISimpleScrollView", {
  factories = {"UpdateIndexInfo"},
})

module("GlivEventDelegate", {
  factories = {"Callback"},
})

module("GlivToggle", {
  factories = {"Validate"},
})

contract.preloads = {
  "OstavEngine.MeshRenderer", "OstavEngine.Transform", "OstavEngine.GameObject", "OstavEngine.Material",
  "OstavEngine.BoxCollider", "OstavEngine.Animation", "OstavEngine.AnimationClip",
  "OstavEngine.AnimationState", "OstavEngine.RenderTexture", "OstavEngine.Rigidbody",
  "OstavEngine.Animator", "OstavEngine.KeyCode", "OstavEngine.SkinnedMeshRenderer", "OstavEngine.Space",
  "OstavEngine.SpriteRenderer", "OstavEngine.Light", "OstavEngine.Camera", "OstavEngine.AudioSource",
  "OstavEngine.LineRenderer", "OstavEngine.TrailRenderer", "OstavEngine.TrackedReference",
  "OstavEngine.Collider", "OstavEngine.Texture", "OstavEngine.Texture2D", "OstavEngine.Shader",
  "OstavEngine.Renderer", "OstavEngine.WebRequest", "OstavEngine.CameraClearFlags",
  "OstavEngine.AudioClip", "OstavEngine.AssetBundle", "OstavEngine.ParticleSystem",
  "CS.SpriteRendererAnima", "OstavEngine.AsyncOperation", "OstavEngine.LightType",
  "OstavEngine.SleepTimeout", "GlivTweener.Method", "GlivTweener.Style", "GlivWidget.Pivot",
  "Net.DISCONNECT_ACTION", "Varlin.Utils.Sdk.Ostav.PlatformType", "OstavEngine.AnimationBlendMode",
  "OstavEngine.QueueMode", "OstavEngine.PlayMode", "OstavEngine.WrapMode", "OstavEngine.ScreenOrientation",
  "OstavEngine.RuntimePlatform", "Varlin.Utils.Sdk.Ostav.TalkingAd_CustomeEvent",
  "Varlin.Utils.Sdk.Ostav.PlatformAction", "CS.LOCAL_RES_TYPE", "OstavEngine.NetworkReachability",
  "Net.CONNECTION_STATE", "GlivText.Alignment", "Std.IO.MemoryStream", "Std.IO.BinaryReader",
  "Std.IO.BinaryWriter", "Std.IO.FileInfo", "DynamicDownload.DynamicUpdateInfo",
  "Std.Text.RegularExpressions.Regex", "GlivBasicSprite.Flip", "TemplatePlugins.AudioMgr.AudioManager",
  "TemplatePlugins.Utility.LocalTag", "OstavEngine.AnimationCurve", "OstavEngine.Keyframe",
  "GlivCamera.MouseOrTouch", "OstavEngine.TextureFormat", "Varlin.Utils.Sdk.Ostav.SDKUtilCenter",
  "CS.Fish", "CS.GlivTrackSceneObj", "CS.BGCamera", "CS.FlyObject", "CS.SyncRendererQueue",
  "TemplatePlugins.AudioMgr.AudioPlay", "CS.DeviceInterface", "CS.FrameLerpAlpha", "CS.FrameLerpPosition",
  "CS.FrameLerpScale", "CS.FrameLerpTweener", "CS.WebViewUi", "CS.BackGroundColorChange",
  "CS.GlivFollowSceneObj", "CS.IconMoveHandler", "CS.MoveEffect", "GlivLabel.Overflow",
  "CS.CameraGrabTexture", "CS.LuaPhysicsBehaviour",
}

return contract
