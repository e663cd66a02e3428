#include "client/platform/sdk/sdk_util_handler.h"

namespace {
std::unique_ptr<SDKUtilHandler> m_instance;
}

SDKUtilHandler& SDKUtilHandler::Instance() {
  if (!m_instance) m_instance = std::make_unique<SDKUtilHandler>();
  return *m_instance;
}

void SDKUtilHandler::ResetStatics() { m_instance.reset(); }
